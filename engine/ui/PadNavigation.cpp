/*
 * Turns pad input into focus moves, slider steps and clicks, once per frame. frameBegin settles
 * the layout, has collect rebuild the list of reachable controls, picks or keeps the focus from
 * that list, then applies the direction and the buttons. The list holds raw pointers and screen
 * rectangles taken at that moment, and find, move, focus, click and the frame drawing all look
 * controls up in it until the next rebuild. The focus itself is a weak reference, checked against
 * the list again each frame.
 */
#include "engine/ui/PadNavigation.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr std::int64_t toNs(double seconds) { return static_cast<std::int64_t>(seconds * 1e9); }

// An object counts as within itself, so a control's own graphic passes this test as its children
// do.
bool isWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Only a Canvas on the topmost ancestor is asked; a root without one counts as navigable.
bool onNavigableCanvas(const GameObject& o) {
    const GameObject* root = &o;
    while (root->parent()) root = root->parent();
    const Canvas* c = root->getComponent<Canvas>();
    return !c || c->padNavigable;
}

// A stick pushed past half way points along its larger axis.
glm::ivec2 stickDirection(glm::vec2 s) {
    if (glm::length(s) < 0.5f) return {0, 0};
    // A tie goes to the horizontal axis: (0.6, 0.6) gives (1, 0).
    if (std::fabs(s.x) >= std::fabs(s.y)) return {s.x > 0 ? 1 : -1, 0};
    return {0, s.y > 0 ? 1 : -1};
}

} // namespace

PadNavigation::PadNavigation(Engine& engine) : CurrentSubsystem(engine, SubsystemOrder::PadNavigation), engine_(engine) {}

// Works in two passes, since what covers a control comes later in the walk. The first lists
// candidate controls and blockers, the second keeps the uncovered controls in their order.
void PadNavigation::collect() {
    controls_.clear();
    std::vector<Blocker>& blockers = blockers_;
    blockers.clear();
    walkUi(engine_, [&](const UiNode& n) {
        if (!n.rect) return;
        UiRect screen = n.rect->screenRect();
        forEachComponent<Selectable>(*n.object, [&](Selectable& s) {
            if (!s.isActiveAndEnabled() || !s.isInteractable()) return;
            // A control scrolled so far that its centre is outside the clip is left out, even if
            // an edge still shows.
            if (n.clipped && !n.clip.contains(screen.center())) return;
            controls_.push_back({&s, screen, onNavigableCanvas(*n.object)});
        });
        if (!n.blocksRaycasts) return;
        bool target = false;
        forEachComponent<Graphic>(*n.object, [&](Graphic& g) { target = target || (g.raycastTarget && g.isActiveAndEnabled()); });
        // The number of controls met so far stands for the drawing position. A blocker met before
        // control 0 has after = 0 and cannot cover it; control 0's own graphic has after = 1 and
        // is let off only by the isWithin test below.
        if (target) blockers.push_back({n.object, n.clipped ? screen.intersect(n.clip) : screen, controls_.size()});
    });
    // A control is covered when something drawn after it, not part of it, takes touches at its
    // centre.
    std::vector<Control>& reachable = reachable_;
    reachable.clear();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = controls_[i];
        GameObject* own = &c.selectable->gameObject();
        bool covered = std::any_of(blockers.begin(), blockers.end(), [&](const Blocker& b) {
            return b.after > i && !isWithin(b.object, own) && b.rect.contains(c.rect.center());
        });
        if (!covered) reachable.push_back(c);
    }
    controls_.swap(reachable);
}

const PadNavigation::Control* PadNavigation::find(const Selectable* s) const {
    if (!s) return nullptr;
    for (const Control& c : controls_)
        if (c.selectable == s) return &c;
    return nullptr;
}

// Updates the held direction and repeat time, so it is meant for one call per frame. Opposite
// d-pad buttons cancel out, and a d-pad diagonal becomes horizontal.
glm::ivec2 PadNavigation::direction() {
    glm::ivec2 dir{0, 0};
    if (Gamepad::getButton(PadButton::DpadRight)) dir.x += 1;
    if (Gamepad::getButton(PadButton::DpadLeft)) dir.x -= 1;
    if (Gamepad::getButton(PadButton::DpadUp)) dir.y += 1;
    if (Gamepad::getButton(PadButton::DpadDown)) dir.y -= 1;
    if (dir.x != 0 && dir.y != 0) dir.y = 0;
    if (dir == glm::ivec2(0)) dir = stickDirection(Gamepad::leftStick());
    const std::int64_t now = engine_.time().unscaledNs;
    // Any change acts at once and restarts the delay; a release also lands here and returns (0,
    // 0). Held from 0 s, a direction steps at 0 s, then about 0.4, 0.55 and 0.7 s.
    if (dir != held_) {
        held_ = dir;
        nextRepeatNs_ = now + toNs(kRepeatDelay);
        return dir;
    }
    if (dir == glm::ivec2(0) || now < nextRepeatNs_) return {0, 0};
    nextRepeatNs_ += toNs(kRepeatInterval);
    return dir;
}

void PadNavigation::move(glm::ivec2 dir) {
    const Control* from = find(focus_.get());
    if (!from) return;
    const glm::vec2 d(dir), origin = from->rect.center();
    const Control* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Control& c : controls_) {
        if (!c.navigable || &c == from) continue;
        glm::vec2 to = c.rect.center() - origin;
        // With d a unit axis, along is the distance in the asked direction and aside the distance
        // across it. Going right, an offset of (100, 30) scores 100 + 2 * 30 = 160 and loses to
        // (150, 0) with 150.
        float along = glm::dot(to, d), aside = std::fabs(to.x * d.y - to.y * d.x);
        // Within 45 degrees of the way asked, or level with the control across it (a panel's
        // close button above the end of a row): up from a column's top goes nowhere, not across.
        const int across = dir.x != 0 ? 1 : 0;
        bool level = c.rect.min[across] < from->rect.max[across] && c.rect.max[across] > from->rect.min[across];
        if (along <= 1.0f || (aside > along && !level)) continue;
        // Nearest that way, a step aside counting double.
        float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (best) focus_ = best->selectable;
    // Set even when no control was found: a press at the edge also stops the focus from returning
    // to the starting place.
    autoFocus_ = false;
}

// Checks the list of the latest collect, so a control that became reachable since then is refused
// until the next one.
void PadNavigation::focus(Selectable* s) {
    if (const Control* c = find(s); c && c->navigable) {
        focus_ = s;
        autoFocus_ = false;
    }
}

void PadNavigation::click(Selectable& s) const {
    GameObject& o = s.gameObject();
    glm::vec2 at(0.0f);
    if (const Control* c = find(&s)) at = c->rect.center();
    PointerEventData e{kPadPointerId, at, glm::vec2(0.0f), at};
    // The list is copied first: a handler may add components or objects.
    std::vector<Weak<Component>> comps;
    for (const auto& c : o.components()) comps.emplace_back(c.get());
    // A handler may destroy or disable components further down the list, so each is looked up and
    // tested just before its turn.
    for (const Weak<Component>& w : comps) {
        Component* c = w.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = c->as<IPointerClickHandler>()) h->onPointerClick(e);
    }
}

void PadNavigation::frameBegin() {
    Gamepad* pad = Gamepad::current();
    if (!pad || !Gamepad::connected()) {
        focus_ = nullptr;
        shown_ = false;
        held_ = {0, 0};
        if (pad) pad->setHeldByUi(false);
        return;
    }
    // The layout must come before collect, which reads the screen rectangles.
    updateUiLayout(engine_);
    collect();
    const Control* f = find(focus_.get());
    // While autoFocus_ holds, the choice is made afresh each frame. A focus that is no longer
    // reachable turns autoFocus_ back on.
    if (!f || !f->navigable || autoFocus_) {
        focus_ = nullptr;
        autoFocus_ = true;
        for (const Control& c : controls_)
            if (c.navigable && c.selectable->padShortcut == PadButton::None) {
                focus_ = c.selectable;
                break;
            }
        if (!focus_)
            for (const Control& c : controls_)
                if (c.navigable) {
                    focus_ = c.selectable;
                    break;
                }
    }
    pad->setHeldByUi(focus_.get() != nullptr);

    const glm::ivec2 dir = direction();
    // A direction already held as the focus shows (the stick still pushed from walking) waits
    // for a new press.
    if (!shown_) nextRepeatNs_ = std::numeric_limits<std::int64_t>::max();
    bool clicked = false;
    if (Selectable* s = focus_.get(); s && shown_) {
        auto* slider = s->as<Slider>();
        bool vertical = slider && (slider->direction == SliderDirection::BottomToTop ||
                                   slider->direction == SliderDirection::TopToBottom);
        // Only presses along the slider's own axis change its value; those across it fall through
        // to move.
        int along = vertical ? dir.y : dir.x;
        if (slider && along != 0) {
            bool reversed = slider->direction == SliderDirection::RightToLeft ||
                            slider->direction == SliderDirection::TopToBottom;
            float step = (slider->maxValue() - slider->minValue()) * kSliderStep;
            // A whole-number range of 0 to 3 gives 0.3, which rounds to 0 and would never move, so
            // the step is raised to 1.
            if (slider->wholeNumbers()) step = std::max(1.0f, std::round(step));
            slider->setValue(slider->value() + static_cast<float>(reversed ? -along : along) * step);
            autoFocus_ = false;
        } else if (dir != glm::ivec2(0)) {
            move(dir);
        }
        if (Gamepad::getButtonDown(PadButton::A)) {
            click(*s);
            clicked = true;
        }
    }
    if (!clicked)
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            auto button = static_cast<PadButton>(b);
            // A is withheld from shortcuts even while the focus is not shown yet, so the press
            // that reveals it clicks nothing.
            if (!Gamepad::getButtonDown(button) || (button == PadButton::A && focus_)) continue;
            // The top-most control with that shortcut: drawn last.
            for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
                if (it->selectable->padShortcut == button && (it->navigable || !focus_)) {
                    // Tested again because a click earlier in this loop may have turned the
                    // control off.
                    if (it->selectable->isActiveAndEnabled()) click(*it->selectable);
                    break;
                }
        }
    // Set last, so that the press which brings the frame up is acted on only from the next frame.
    shown_ = Gamepad::inUse() && focus_;
}

UiRect PadNavigation::focusFrame() const {
    const Selectable* s = focus_.get();
    const Control* c = find(s);
    if (!shown_ || !c) return {};
    float scale = std::fabs(s->transform().lossyScale().x);
    // The rectangle is in pixels and the frame sizes in canvas units: at scale 2 it grows by (4 +
    // 8) * 2 = 24 pixels a side.
    float grow = (kFrameGap + kFrameWidth) * scale;
    UiRect r{c->rect.min - glm::vec2(grow), c->rect.max + glm::vec2(grow)};
    UiRect screen{{0.0f, 0.0f},
                  {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())}};
    return r.intersect(screen);
}

void PadNavigation::drawFocus(DrawList2D& out) const {
    UiRect r = focusFrame();
    if (r.empty()) return;
    const Selectable* s = focus_.get();
    float scale = std::fabs(s->transform().lossyScale().x);
    // Half the shorter side gives fully rounded ends, kept for circles, rings and controls without
    // an image.
    float radius = 0.5f * std::min(r.width(), r.height());
    if (auto* img = s->targetGraphic ? s->targetGraphic.get()->as<Image>() : nullptr) {
        if (img->shape == ImageShape::Rect) radius = (kFrameGap + kFrameWidth) * scale;
        else if (img->shape == ImageShape::RoundedRect) radius = (img->cornerRadius + kFrameGap + kFrameWidth) * scale;
    }
    // Limited again, because a corner radius from the image may exceed half of a small frame or
    // one cut by the screen.
    radius = std::min(radius, 0.5f * std::min(r.width(), r.height()));
    // A dark band next to the control under a white one outside it: clear on light and dark.
    Quad2D dark{r.min, r.max, {0.05f, 0.05f, 0.05f, 0.85f}};
    dark.cornerRadius = radius;
    dark.ringThickness = (kFrameGap + kFrameWidth) * scale;
    out.add(dark);
    Quad2D light{r.min, r.max, {1.0f, 1.0f, 1.0f, 1.0f}};
    light.cornerRadius = radius;
    // Both rings start at the same outer edge. The white one, 8 units wide, is added later and
    // covers all but the inner 4 of the dark one's 12.
    light.ringThickness = kFrameWidth * scale;
    out.add(light);
}

} // namespace engine
