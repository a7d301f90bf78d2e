#pragma once
// Fades another element out while this object is shown and back in when it goes: the aim cursor
// gives way to the look settings in the middle of the view. A fade rather than deactivation, so
// the faded element's components keep running.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/CanvasGroup.h"

namespace content {

class HiddenWhileShown : public engine::Component {
public:
    engine::Weak<engine::CanvasGroup> target;

protected:
    void onEnable() override {
        if (target) target->setAlpha(0.0f);
    }
    void onDisable() override {
        if (target) target->setAlpha(1.0f);
    }
};

} // namespace content
