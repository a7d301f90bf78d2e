#pragma once
// Keeps another object shown exactly while this one is: the walking controls have a canvas of
// their own and follow the HUD's walking panel in and out of driving mode.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

class ShownWith : public engine::Component {
public:
    engine::Weak<engine::GameObject> target;

protected:
    void onEnable() override {
        if (target) target->setActive(true);
    }
    void onDisable() override {
        if (target) target->setActive(false);
    }
};

} // namespace content
