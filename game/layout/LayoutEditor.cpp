/*
 * Turns pointer events into a trial place for one control and stores it only when the rules accept
 * it. A press picks the control and starts a stroke, a drag recomputes now_ from that stroke's
 * base, and a release either starts a new stroke for the fingers left or ends the gesture. The
 * wheel skips the gesture and goes straight from judging to storing. Pieces are drawn from
 * layouts_, which a trial never touches, so drawing them again is enough to undo a refused move.
 */
#include "game/layout/LayoutEditor.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/layout/StoredLayouts.h"
#include "platform/localization/Localization.h"

#include <algorithm>
#include <cmath>

namespace {

const glm::vec4 kFrame{1.0f, 1.0f, 1.0f, 0.35f};
// Alpha 0 keeps a zone's frame unseen until showVerdict paints it as the part being overlapped.
const glm::vec4 kZoneFrame{1.0f, 1.0f, 1.0f, 0.0f};
const glm::vec4 kSelected{0.95f, 0.70f, 0.30f, 1.0f};
const glm::vec4 kRefused{0.95f, 0.22f, 0.18f, 1.0f};
const glm::vec4 kTabOn{0.86f, 0.55f, 0.22f, 1.0f};
const glm::vec4 kTabOff{0.22f, 0.20f, 0.18f, 0.92f};
// Each wheel notch resizes by a tenth.
constexpr float kNotchScale = 1.1f;

void tint(const LayoutEditor::Piece& p, glm::vec4 color) {
    for (const engine::Weak<engine::Image>& edge : p.frame)
        if (engine::Image* img = edge.get()) img->color = color;
}

const char* faultTerm(PlaceFault f) {
    switch (f) {
    case PlaceFault::TooSmall: return "LayoutTooSmall";
    case PlaceFault::OutsideSafeArea: return "LayoutOutside";
    case PlaceFault::Overlaps: return "LayoutOverlaps";
    case PlaceFault::None: break;
    }
    // An accepted place ends here, so a good move also replaces an earlier fault on the status
    // line with the hint.
    return "LayoutHint";
}

} // namespace

bool LayoutEditor::isOpen() const { return view && view->activeSelf(); }

void LayoutEditor::open() {
    if (view) view->setActive(true);
    if (hidden) hidden->setActive(false);
    // The layouts must be read before showMode, which draws the pieces from them.
    load();
    showMode(mode_);
}

void LayoutEditor::close() {
    // A move still under way is dropped without being stored. Its piece stays where it was drawn
    // until open places the pieces again.
    cancelGesture();
    if (view) view->setActive(false);
    if (hidden) hidden->setActive(true);
}

void LayoutEditor::showMode(HudMode mode) {
    cancelGesture();
    mode_ = mode;
    // The index counts in the shown mode's plan, so carried over it would point at an unrelated
    // control or past the end.
    selected_ = -1;
    for (HudMode each : kHudModes) {
        int i = static_cast<int>(each);
        if (modeViews[i]) modeViews[i]->setActive(each == mode);
        if (engine::Image* tab = modeTabs[i].get()) tab->color = each == mode ? kTabOn : kTabOff;
    }
    placePieces();
    say("LayoutHint");
}

void LayoutEditor::resetMode() {
    cancelGesture();
    layouts_[m()].clear();
    // Writing the emptied layout removes this shape's entry from the store; the other shapes and
    // the other mode keep theirs.
    StoredLayouts::write(mode_, *shape_, layouts_[m()]);
    placePieces();
    say("LayoutResetDone");
}

void LayoutEditor::update() {
    if (!isOpen()) return;
    // A phone's back key closes it, as Done does.
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) {
        close();
        return;
    }
    glm::ivec2 screen(engine::Application::screenWidth(), engine::Application::screenHeight());
    if (screen == screen_) return;
    // Another screen, perhaps of another shape: its layouts.
    cancelGesture();
    // load also records the new size in screen_, so this runs once per change and not on each
    // frame.
    load();
    placePieces();
}

void LayoutEditor::load() {
    screen_ = {engine::Application::screenWidth(), engine::Application::screenHeight()};
    shape_ = &screenShapeOf(screen_.x, screen_.y);
    for (HudMode mode : kHudModes) layouts_[static_cast<int>(mode)] = StoredLayouts::read(mode, *shape_);
    if (engine::Text* t = title.get())
        t->text = platform::Localization::term("TouchLayout") + " · " + shape_->label;
}

glm::vec2 LayoutEditor::safeSize() const {
    engine::Canvas* c = canvas.get();
    if (!c) return glm::vec2(1.0f);
    c->refresh();
    // At least one unit each way, because follow and ControlPlace::of divide by this size.
    return glm::max(c->safeArea()->rect().size(), glm::vec2(1.0f));
}

float LayoutEditor::pixelsPerUnit() const {
    engine::Canvas* c = canvas.get();
    return c ? c->scaleFactor() : 1.0f;
}

// A control without a stored place gets its home rectangle expressed as a centre and scale, so a
// gesture can start from home and from a moved place in the same way.
ControlPlace LayoutEditor::placeOf(int control) const {
    const LayoutControl& c = plans[m()].controls[static_cast<std::size_t>(control)];
    if (const ControlPlace* moved = layouts_[m()].find(c.name)) return *moved;
    return ControlPlace::of(c.home.rectIn(safeSize()), safeSize(), c.home.size);
}

engine::UiRect LayoutEditor::rectOf(int control, const ControlPlace& place) const {
    return place.rectIn(safeSize(), plans[m()].controls[static_cast<std::size_t>(control)].home.size);
}

void LayoutEditor::placePieces() {
    for (HudMode mode : kHudModes) {
        int i = static_cast<int>(mode);
        // The plan and the pieces are separate public lists, so the loop stops at the shorter one.
        for (std::size_t c = 0; c < plans[i].controls.size() && c < pieces[i].size(); ++c) {
            const LayoutControl& control = plans[i].controls[c];
            if (engine::RectTransform* rt = pieces[i][c].rect.get())
                putAt(*rt, control.home, layouts_[i].find(control.name));
            tint(pieces[i][c], mode == mode_ && static_cast<int>(c) == selected_ ? kSelected : kFrame);
        }
        for (const Piece& z : zones[i]) tint(z, kZoneFrame);
    }
}

void LayoutEditor::press(int control, const engine::PointerEventData& e) {
    if (control >= static_cast<int>(plans[m()].controls.size())) return;
    // Every finger is recorded, even one that starts nothing: a first finger on the backdrop waits
    // here until a second makes a pinch.
    fingers_.push_back({e.pointerId, e.position});
    if (!moving_) {
        // The first finger on a control selects it. Otherwise a stroke starts only when a backdrop
        // touch makes at least two fingers and something is already selected. Once moving, a
        // further finger skips this and only rebases.
        if (control >= 0 && fingers_.size() == 1) selected_ = control;
        else if (control >= 0 || fingers_.size() < 2 || selected_ < 0) return;
        moving_ = true;
        now_ = placeOf(selected_);
        placePieces();
    }
    rebase();
}

void LayoutEditor::drag(const engine::PointerEventData& e) {
    for (Finger& f : fingers_)
        if (f.id == e.pointerId) f.at = e.position;
    if (moving_) follow();
}

void LayoutEditor::release(const engine::PointerEventData& e) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.pointerId; });
    if (!moving_) return;
    if (fingers_.empty()) finish();
    else rebase();
}

void LayoutEditor::scroll(int control, const engine::PointerEventData& e) {
    if (moving_ || control >= static_cast<int>(plans[m()].controls.size())) return;
    if (control >= 0) selected_ = control;
    if (selected_ < 0 || e.scrollDelta.y == 0.0f) return;
    // The wheel works from the place in force and leaves the centre alone. Two notches up multiply
    // the scale by 1.21, one down divides it by 1.1, and the clamp keeps the result within what a
    // stored place may have.
    ControlPlace place = placeOf(selected_);
    place.scale = std::clamp(place.scale * std::pow(kNotchScale, e.scrollDelta.y), kMinControlScale, kMaxControlScale);
    PlaceVerdict v = judge(place);
    if (v.accepted()) keep(place);
    placePieces();
    say(faultTerm(v.fault));
}

// The present stroke starts from here: one finger drags, two pinch about their midpoint.
void LayoutEditor::rebase() {
    // Starting again from the present place keeps the control still when a finger joins or leaves;
    // measured against the old start, the new midpoint would make it jump.
    base_ = now_;
    if (fingers_.size() >= 2) {
        baseAt_ = (fingers_[0].at + fingers_[1].at) * 0.5f;
        baseSpan_ = glm::length(fingers_[1].at - fingers_[0].at);
    } else if (!fingers_.empty()) {
        baseAt_ = fingers_[0].at;
        baseSpan_ = 0.0f;
    }
}

void LayoutEditor::follow() {
    if (fingers_.empty() || selected_ < 0) return;
    const glm::vec2 safe = safeSize();
    const float ppu = pixelsPerUnit();
    glm::vec2 at = fingers_[0].at;
    now_.scale = base_.scale;
    // A starting span of a pixel or less gives no usable ratio, and zero could not be divided by,
    // so the scale then stays at the base.
    if (fingers_.size() >= 2 && baseSpan_ > 1.0f) {
        at = (fingers_[0].at + fingers_[1].at) * 0.5f;
        const float span = glm::length(fingers_[1].at - fingers_[0].at);
        // Fingers going from 200 to 300 pixels apart take a control from scale 1 to 1.5.
        now_.scale = std::clamp(base_.scale * span / baseSpan_, kMinControlScale, kMaxControlScale);
    }
    // Pixels become canvas units, then shares of the safe area: 240 pixels right at 1 pixel per
    // unit on a width of 2400 adds 0.1. The centre is not clamped, so the control can follow the
    // finger outside and be shown as refused.
    now_.centre = base_.centre + (at - baseAt_) / ppu / safe;
    const LayoutControl& c = plans[m()].controls[static_cast<std::size_t>(selected_)];
    if (engine::RectTransform* rt = pieces[m()][static_cast<std::size_t>(selected_)].rect.get())
        putAt(*rt, c.home, &now_);
    showVerdict(judge(now_));
}

PlaceVerdict LayoutEditor::judge(const ControlPlace& place) const {
    const glm::vec2 safe = safeSize();
    // The rectangles come from the stored layout, so the selected control's own entry is out of
    // date during a move; judgePlace skips that index.
    return judgePlace(plans[m()], static_cast<std::size_t>(selected_), rectOf(selected_, place),
                      controlRects(plans[m()], layouts_[m()], safe), safe);
}

void LayoutEditor::showVerdict(const PlaceVerdict& v) {
    for (std::size_t c = 0; c < pieces[m()].size(); ++c) {
        const bool self = static_cast<int>(c) == selected_;
        // The verdict names only the first thing overlapped, so a control lying across two
        // neighbours marks one of them.
        const bool hit = !self && v.fault == PlaceFault::Overlaps && plans[m()].controls[c].name == v.other;
        tint(pieces[m()][c], self ? (v.accepted() ? kSelected : kRefused) : hit ? kRefused : kFrame);
    }
    for (std::size_t z = 0; z < zones[m()].size() && z < plans[m()].zones.size(); ++z) {
        const bool hit = v.fault == PlaceFault::Overlaps && plans[m()].zones[z].name == v.other;
        tint(zones[m()][z], hit ? kRefused : kZoneFrame);
    }
}

void LayoutEditor::finish() {
    moving_ = false;
    PlaceVerdict v = judge(now_);
    // A tap leaves the control where it was (at home, when it was there).
    if (v.accepted() && !(now_ == placeOf(selected_))) keep(now_);
    placePieces();
    say(faultTerm(v.fault));
}

void LayoutEditor::keep(const ControlPlace& place) {
    layouts_[m()].set(plans[m()].controls[static_cast<std::size_t>(selected_)].name, place);
    StoredLayouts::write(mode_, *shape_, layouts_[m()]);
    // As the store holds it (its numbers rounded to 7 digits): what the game will lay out.
    layouts_[m()] = StoredLayouts::read(mode_, *shape_);
}

void LayoutEditor::cancelGesture() {
    // Forgetting the fingers too makes later drags and releases of those still down do nothing, as
    // their ids are no longer found.
    fingers_.clear();
    moving_ = false;
}

void LayoutEditor::say(const std::string& term) {
    if (engine::Text* t = status.get()) t->text = platform::Localization::term(term);
}
