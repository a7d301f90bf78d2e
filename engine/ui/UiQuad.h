#pragma once
// Cutting a quad down to part of itself, its texture coordinates following.
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiRect.h"

namespace engine {

// The piece of q inside part (part lies within q, or is clipped to it).
Quad2D subQuad(const Quad2D& q, const UiRect& part);

} // namespace engine
