/*
 * Picks the icon's sprite from the crouch state in every late update.
 */
#include "content/scenes/CrouchButtonLook.h"

#include "game/player/StriderSit.h"

namespace content {

void CrouchButtonLook::lateUpdate() {
    if (sit && icon) icon->sprite = sit->isSit ? crouched : standing;
}

} // namespace content
