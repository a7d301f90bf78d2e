#pragma once
// A roadside kiosk: a small timber booth with a serving hatch over a counter, a cash drawer in
// the wall under the hatch and a door beside it. The booth is static; the door leaf and the
// drawer are separate pieces for the scene to hang on their joints. Origin on the ground at the
// booth's centre, its front (hatch, drawer, door) facing -z.
#include "content/art/Blueprint.h"

#include <glm/vec3.hpp>

namespace content {

// The doorway: x from kKioskDoorLeft to kKioskDoorRight, up to kKioskDoorTop, in the front wall.
constexpr float kKioskFrontZ = -1.0f; // the front wall's centre plane
constexpr float kKioskDoorLeft = 0.30f, kKioskDoorRight = 1.10f, kKioskDoorTop = 2.0f;
// The door leaf hangs on a vertical hinge at the doorway's right edge; the leaf runs from the
// hinge along -x. Its own origin is the foot of the hinge line.
constexpr glm::vec3 kKioskDoorHinge{1.09f, 0.02f, kKioskFrontZ};
constexpr glm::vec3 kKioskDoorLeaf{0.78f, 1.96f, 0.05f};
// The grip, in the leaf's space: the handle on the outside face near the free edge.
constexpr glm::vec3 kKioskDoorGrip{-0.66f, 1.0f, -0.07f};
// The cash drawer, closed: its centre and size; it slides out along -z.
constexpr glm::vec3 kKioskDrawerClosed{-0.5f, 0.62f, -0.84f};
constexpr glm::vec3 kKioskDrawerSize{0.46f, 0.12f, 0.40f};
constexpr float kKioskDrawerTravel = 0.30f;

Blueprint kioskBooth();
// Pieces of the leaf and the drawer in their own spaces, without colliders.
Blueprint kioskDoorLeaf();
Blueprint kioskDrawer();

} // namespace content
