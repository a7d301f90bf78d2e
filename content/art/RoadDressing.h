#pragma once
// The dressing of the roadside's tiles. Tile k of the world shows stretch `first + k` of the
// road; each tile's dressing is drawn for its stretch with the objects it was built with (the
// most any stretch needs of each kind, the rest put away). A relocation moves the player one
// tile back or on, so every tile is redrawn for the stretch one tile on: what is in sight looks
// the same from the player's new place, and the tile coming into reach beyond the fog shows a
// stretch not seen before.
#include "content/art/RoadsidePlan.h"
#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace content {

class RoadDressing : public engine::Component {
public:
    // Builds each tile's dressing under tiles[i] (the tiles by rising x, the middle one at the
    // origin) and draws it for the stretches -n ... n. With seed 0 every stretch looks alike.
    void build(const std::vector<engine::GameObject*>& tiles, float period, std::uint64_t seed);

    // The player was moved by dx along the road: a shift of -period is one stretch on.
    void relocated(float dx);

    std::int64_t stretchOfTile(int tile) const { return first_ + tile; }
    int tilesEachSide() const { return static_cast<int>(groups_.size() / 2); }

private:
    struct Group {
        std::array<std::vector<engine::GameObject*>, kPropKinds> slots;
    };
    void dress(Group& group, std::int64_t stretch);

    std::vector<Group> groups_;
    std::vector<Placement> plan_; // kept between redraws
    float period_ = 0.0f;
    std::uint64_t seed_ = 0;
    std::int64_t first_ = 0;
};

} // namespace content
