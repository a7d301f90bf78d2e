#pragma once
// Marks a child of an item spawn point as one of its spawn positions.
#include "engine/core/Component.h"

class RandomDrop : public engine::Component {};
