#pragma once
// What stands on a tile of the roadside and where. The features every tile shares (poles,
// marker posts, the water tower, the pipe, the bus shelter, the signs) never change; the
// dressing (trees, rocks, bushes, grass, the fence, the shed ruin with its drums and crates, the
// billboards) is drawn for each stretch of the road from a seed, so stretches differ. Stretch 0,
// and every stretch without a seed, has the classic dressing.
#include "content/art/Blueprint.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace content {

enum class PropKind {
    Pole, Acacia, Dead, Rock0, Rock1, Rock2, Bush0, Bush1, Bush2, Tuft, Fence, FenceBroken, Barrel, Crate,
    KmPost, Delineator, Warning, Tower, Shed, Shelter, Billboard, Pipe, Count
};
constexpr int kPropKinds = static_cast<int>(PropKind::Count);

struct Placement {
    PropKind kind;
    glm::vec3 pos; // tile-local
    float yaw = 0.0f;
    glm::vec3 scale{1.0f};
    glm::vec4 tint{1.0f};
};

struct KitProp {
    const char* name = "";
    Blueprint blueprint;
};
using PropKit = std::array<KitProp, kPropKinds>;
PropKit makePropKit(float period);

std::vector<Placement> sharedPlan(float period);
// Fills plan (kept by the caller, so a redraw allocates nothing once it has grown).
void dressingPlan(std::vector<Placement>& plan, float period, std::uint64_t seed, std::int64_t stretch);

// The most props of each kind any dressing places, so a tile's dressing can be redrawn with the
// objects it was built with.
std::array<int, kPropKinds> dressingCapacity();

} // namespace content
