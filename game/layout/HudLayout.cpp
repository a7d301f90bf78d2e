/*
 * Places the touch controls of both HUD modes where the stored layout for the screen's shape puts
 * them, or at home. start looks the planned controls up by name once, and apply then works from
 * those lists. lateUpdate applies again only when the screen size or the shown mode has changed.
 */
#include "game/layout/HudLayout.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/layout/ScreenShape.h"
#include "game/layout/StoredLayouts.h"
#include "game/player/Joystick.h"

namespace {

// Depth first, starting with the object itself; of several objects with the same name the first
// one met wins.
engine::GameObject* findUnder(engine::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = findUnder(*child, name)) return found;
    return nullptr;
}

const char* modeName(HudMode m) { return m == HudMode::OnFoot ? "on foot" : "at the wheel"; }

} // namespace

engine::RectTransform* HudLayout::findControl(const std::string& name) const {
    for (const engine::Weak<engine::GameObject>& root : roots)
        if (root)
            if (engine::GameObject* o = findUnder(root->transform(), name))
                return o->getComponent<engine::RectTransform>();
    return nullptr;
}

void HudLayout::start() {
    for (HudMode mode : kHudModes) {
        int m = static_cast<int>(mode);
        elements_[m].clear();
        for (const LayoutControl& c : plans[m].controls) {
            engine::RectTransform* rt = findControl(c.name);
            if (!rt) engine::Log::error({"HudLayout: no control ", c.name, " on the HUD"});
            // A missing control is stored as null, because apply pairs elements_ and plans by
            // index and a gap would shift every later control.
            elements_[m].emplace_back(rt);
        }
    }
    apply();
}

HudMode HudLayout::shownMode() const {
    // Without a driving panel the mode is on foot.
    return drivingPanel && drivingPanel->activeSelf() ? HudMode::AtTheWheel : HudMode::OnFoot;
}

void HudLayout::lateUpdate() {
    glm::ivec2 screen(engine::Application::screenWidth(), engine::Application::screenHeight());
    if (screen != appliedScreen_ || shownMode() != appliedMode_) apply();
}

void HudLayout::apply() {
    // Recorded before the canvas test, so a missing canvas does not make lateUpdate call this
    // every frame.
    appliedScreen_ = {engine::Application::screenWidth(), engine::Application::screenHeight()};
    appliedMode_ = shownMode();
    engine::Canvas* c = canvas.get();
    if (!c) return;
    // Refreshed first, so that the safe area is read for the present screen.
    c->refresh();
    const glm::vec2 safeSize = c->safeArea()->rect().size();
    const ScreenShape& shape = screenShapeOf(appliedScreen_.x, appliedScreen_.y);
    // The mode shown last, so that a control of both modes ends at its place in that one.
    const HudMode order[] = {appliedMode_ == HudMode::OnFoot ? HudMode::AtTheWheel : HudMode::OnFoot, appliedMode_};
    for (HudMode mode : order) {
        int m = static_cast<int>(mode);
        TouchLayout layout = StoredLayouts::read(mode, shape);
        PlaceVerdict v = judgeLayout(plans[m], layout, safeSize);
        if (!v.accepted()) {
            engine::Log::error({"The touch layout for ", shape.label, " screens ", modeName(mode),
                                " does not fit this screen, the controls are at home"});
            // One refusal drops the whole layout of the mode, not just the control at fault;
            // applied_ then records the empty layout.
            layout.clear();
        }
        applied_[m] = layout;
        for (std::size_t i = 0; i < plans[m].controls.size() && i < elements_[m].size(); ++i) {
            engine::RectTransform* rt = elements_[m][i].get();
            if (!rt) continue;
            const LayoutControl& control = plans[m].controls[i];
            // Must come before the joystick line, which copies the anchored position set here.
            putAt(*rt, control.home, layout.find(control.name));
            // The joystick puts itself back at its start place after each use.
            if (auto* stick = rt->gameObject().getComponent<Joystick>()) stick->StartJostick = rt->anchoredPosition();
        }
    }
}
