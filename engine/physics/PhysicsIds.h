#pragma once
// The ids by which physics components find the world's records of them (see SlotMap).
#include "engine/physics/SlotMap.h"

namespace engine {

struct BodyRecord;
struct ColliderRecord;
using BodyId = SlotId<BodyRecord>;
using ColliderId = SlotId<ColliderRecord>;

} // namespace engine
