#pragma once
// The larger props of each tile: the water tower and its ladder, the ruined farm shed, the bus
// shelter, the billboard and the raised gas pipe the player crouches under. Each blueprint's
// origin is on the ground at its centre; faces meant to be seen from the road look along -z.
#include "content/art/Blueprint.h"

namespace content {

// The tower's deck: its top above the ground and half its width. The ladder stands on the
// tower's -z side, its rails just outside the deck's edge.
constexpr float kWaterTowerDeckTop = 6.0f;
constexpr float kWaterTowerDeckHalf = 2.0f;
// How far the ladder's foot stands out from the deck's edge, and how far its rails reach above
// the deck (a body's height, so a climber's feet clear the edge before the top lets go).
constexpr float kLadderStandOff = 0.45f;
constexpr float kLadderAboveDeck = 1.1f;

Blueprint waterTower();
// Two rails and rungs, height tall, standing 0.35 back from the ladder's origin along its local
// -x (the climber stands on the +x side and faces -x).
Blueprint ladderRails(float height);
Blueprint shedRuin();
Blueprint busShelter();
Blueprint billboard();
// A gas pipe running length metres along x on saddle posts, its underside clearance above the
// ground, both ends bending down into the ground.
Blueprint raisedPipe(float length, float clearance);

} // namespace content
