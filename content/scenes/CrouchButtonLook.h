#pragma once
// The crouch button shows whether the player is crouched: its icon swaps to the lit one while
// crouching, however the crouch was toggled (the button or the keyboard).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"

class StriderSit;

namespace content {

class CrouchButtonLook : public engine::Component {
public:
    engine::Weak<StriderSit> sit;
    engine::Weak<engine::Image> icon;
    engine::SpriteRef standing;
    engine::SpriteRef crouched;

protected:
    void lateUpdate() override;
};

} // namespace content
