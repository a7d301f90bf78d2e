#pragma once
// Clips the drawing of its element's children to the element's rectangle, and pointers hit
// them only inside it (a scrolling list's viewport).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

} // namespace engine
