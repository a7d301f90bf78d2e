#pragma once
// Hides another object when this one goes: the look settings close when the walking controls
// give way to driving. Unlike ShownWith, nothing opens again when this one comes back.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

class ClosedWith : public engine::Component {
public:
    engine::Weak<engine::GameObject> target;

protected:
    void onDisable() override {
        if (target) target->setActive(false);
    }
};

} // namespace content
