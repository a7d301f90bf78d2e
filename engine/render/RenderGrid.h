#pragma once
// The enabled mesh renderers, filed by where they stand. A renderer whose pose and mesh have not
// changed since it was filed sits in a square cell of the ground plane, with its world bounding
// sphere beside it, so the renderer can pass over a whole cell that is out of reach or out of
// view without touching its members. A renderer that moved or changed its mesh waits in a short
// list and is filed again at the next settle(). Renderers larger than a cell share one cell that
// is always looked into. A renderer left where it was filed for kStillSettles settles counts as
// still (what a cached shadow map may hold); each cell counts the changes of its still members.
// A move that leaves every point of the mesh within kNudge of where it was filed (a body that
// shivers at rest, a car rocking on its springs by a hair) keeps it filed: its sphere is filed
// that much larger, so it still holds the mesh, and a shadow drawn from the filed pose is off by
// less than a shadow texel.
// Each Renderer keeps one; an enabled mesh renderer is in the current renderer's grid, or in
// none while there is no renderer (headless tools and tests draw nothing and file nothing).
#include <cstdint>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class MeshRenderer;

class RenderGrid {
public:
    static constexpr float kCellSize = 64.0f;
    // Half a second at 60 frames: a body that comes to rest or a pooled item just placed waits
    // this long before it counts as still.
    static constexpr std::uint64_t kStillSettles = 30;
    // Two millimetres, against shadow texels of several centimetres.
    static constexpr float kNudge = 0.002f;

    struct Entry {
        // The world sphere when filed, kNudge larger.
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        MeshRenderer* renderer = nullptr;
        std::uint64_t filedAt = 0;   // the settle that filed it
        // The renderer's last batch group in each of its batch sets, checked before it is used.
        mutable std::uint32_t batchHint[3] = {~0u, ~0u, ~0u};
    };
    struct Cell {
        // A sphere around every member's sphere; the wide cell's is never tested.
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        bool wide = false;
        bool loose = false;   // lost members since its sphere was last fitted
        // Changes each time a member becomes still or a still member leaves.
        std::uint64_t stillVersion = 0;
        std::uint64_t nextStill = kNever;   // the settle at which the next member becomes still
        std::vector<Entry> entries;
    };
    static constexpr std::uint64_t kNever = ~std::uint64_t(0);

    RenderGrid() = default;
    RenderGrid(const RenderGrid&) = delete;
    RenderGrid& operator=(const RenderGrid&) = delete;

    // An enabled renderer joins (filed at the next settle), leaving the grid it was in, and a
    // disabled one leaves.
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    bool holds(const MeshRenderer& r) const;
    // Its pose changed: looked at again at the next settle, which files it again unless it is
    // within a nudge of where it was filed.
    void moved(MeshRenderer& r);
    // Its mesh changed: taken out of its cell until the next settle.
    void remeshed(MeshRenderer& r);

    // Files every renderer added or moved (beyond a nudge) since the last call and tightens the
    // bounds of the cells that lost members. Renderers without a mesh stay out until they get one.
    void settle();

    const std::vector<Cell>& cells() const { return cells_; }
    bool still(const Entry& e) const { return settles_ - e.filedAt >= kStillSettles; }
    // Filed renderers; those waiting for settle() are not counted.
    std::size_t filed() const { return filed_; }

private:
    void take(MeshRenderer& r);
    void file(MeshRenderer& r);
    // Every point of r's mesh is within kNudge of where it was when e was filed.
    static bool withinNudge(const MeshRenderer& r, const Entry& e);
    void refit(Cell& c);

    std::vector<Cell> cells_;
    std::unordered_map<std::uint64_t, int> cellIndex_;
    std::vector<MeshRenderer*> pending_;
    std::vector<MeshRenderer*> nudged_;   // filed renderers that moved since the last settle
    std::vector<int> loose_;   // cells whose bounds may be larger than their members need
    std::size_t filed_ = 0;
    std::uint64_t settles_ = kStillSettles;   // so nothing filed counts as still before its time
};

} // namespace engine
