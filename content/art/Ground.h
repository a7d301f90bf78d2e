#pragma once
// The road and the ground of one tile of the world: a tile spans x in [-period/2, period/2)
// about its own centre and z across the whole view. Both meshes join the next tile's seamlessly.
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace content {

// Height of the ground at tile-local (u, z): 0 on the flat band along the road, dunes beyond it
// that repeat with the period along u.
float groundHeight(float u, float z, float period);

// Distance from the road's centre line to the tile's outer edge.
constexpr float kGroundHalfDepth = 320.0f;

// The sand and dry-grass ground of one tile, flat-shaded with a colour per face.
std::shared_ptr<engine::Mesh> groundTileMesh(float period);
// The dune triangles of the ground (everything off the flat band), for a static mesh collider.
std::shared_ptr<const engine::CollisionMesh> duneCollisionMesh(float period);

// Asphalt with worn wheel tracks and repair patches, edge lines, the dashed centre line and the
// gravel shoulders.
std::shared_ptr<engine::Mesh> roadTileMesh(float period);

} // namespace content
