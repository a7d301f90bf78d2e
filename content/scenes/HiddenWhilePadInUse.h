#pragma once
// An on-screen control (or a group of them) that gives way while the player uses a pad and
// comes back at the next touch: it is not drawn, but it stays active and in its place, so the
// pad button that stands for it still presses it and the touch that brings it back does what it
// always does (a thumb on the joystick walks at once).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/CanvasGroup.h"

namespace content {

class HiddenWhilePadInUse : public engine::Component {
protected:
    void onEnable() override {
        if (!group_) {
            engine::CanvasGroup* g = gameObject().getComponent<engine::CanvasGroup>();
            group_ = g ? g : gameObject().addComponent<engine::CanvasGroup>();
        }
        show(!engine::Gamepad::inUse());
    }
    void update() override {
        if (engine::Gamepad::inUse() == shown_) show(!shown_);
    }
    void onDisable() override { show(true); }

private:
    void show(bool on) {
        shown_ = on;
        if (engine::CanvasGroup* g = group_.get()) g->setAlpha(on ? 1.0f : 0.0f);
    }

    engine::Weak<engine::CanvasGroup> group_;
    bool shown_ = true;
};

} // namespace content
