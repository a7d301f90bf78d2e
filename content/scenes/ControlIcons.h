#pragma once
// The icons of the walking controls, put on once the player is built: the run field's picture,
// jump, crouch (lit while crouched) and the settings gear. The player template itself stays
// free of picture files, so that its tests build it alone.
namespace content {

struct PlayerRig;

void showControlIcons(const PlayerRig& rig);

} // namespace content
