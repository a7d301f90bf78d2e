/*
 * Puts pictures on the walking controls of a built player, skipping a control the rig lacks. The
 * crouch button also gets a component that swaps its icon by the rig's sit state, so both of its
 * sprites are handed over here.
 */
#include "content/scenes/ControlIcons.h"

#include "content/icons/Icons.h"
#include "content/player/PlayerTemplate.h"
#include "content/scenes/CrouchButtonLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/RunField.h"
#include "game/player/StriderSit.h"

namespace content {

void showControlIcons(const PlayerRig& rig) {
    const WalkingControls& c = rig.controls;
    if (auto* field = c.runField ? c.runField->gameObject().getComponent<engine::Image>() : nullptr) {
        // The picture has its own rounded pane and frame.
        field->shape = engine::ImageShape::Rect;
        field->sprite = icons::get(icons::kRun);
    }
    if (c.jumpButton) icons::showIcon(&c.jumpButton->gameObject(), icons::kJump);
    if (c.settingsButton) icons::showIcon(&c.settingsButton->gameObject(), icons::kGear);
    if (c.crouchButton) {
        engine::Image* icon = icons::showIcon(&c.crouchButton->gameObject(), icons::kCrouch);
        auto* look = c.crouchButton->gameObject().addComponent<CrouchButtonLook>();
        look->sit = rig.sit;
        look->icon = icon;
        // The sprite that showIcon left on the image serves as the standing one, so it is read
        // here, before a late update can swap it.
        look->standing = icon->sprite;
        look->crouched = icons::get(icons::kCrouchOn);
    }
}

} // namespace content
