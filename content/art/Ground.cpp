/*
 * Makes the ground and road of one repeating tile. The drawn ground and the dune collider both
 * sample groundHeight on the points of grid(), so their heights agree at the cell corners; a
 * change to the rows or the height formula reaches both. The road is separate, a stack of thin
 * slabs whose tops differ by millimetres. Colours and repair patches come from fixed seeds, so the
 * same period gives the same tile again.
 */
#include "content/art/Ground.h"

#include "content/art/Palette.h"
#include "content/art/RoadsideLayout.h"
#include "content/art/TileRandom.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {
namespace {

using glm::vec3;
using glm::vec4;
namespace pal = palette;

constexpr float kTwoPi = 6.2831853f;
constexpr float kDuneRise = 70.0f; // metres over which the dunes grow to full height

// Rows of the ground grid, from the road outwards: fine near the road, coarse far away.
const float kRows[] = {0.0f, 3.0f, 6.5f, 10.0f, 14.0f, 19.0f, 25.0f, 32.0f, 40.0f, 48.0f, kFlatGroundEdge, 66.0f, 78.0f, 92.0f, 108.0f,
                       126.0f, 148.0f, 175.0f, 210.0f, 255.0f, kGroundHalfDepth};

// Aims at columns 5 m wide but keeps at least 8: a period of 200 gives 40 columns, while 30 would
// give 6 and gets 8 of 3.75 m.
int columnsFor(float period) { return std::max(8, static_cast<int>(std::lround(period / 5.0f))); }

struct GroundGrid {
    std::vector<float> us, zs;
};

// Both ends of the period are included, so neighbouring tiles have edge points at the same place.
// Rows must ascend in z, since the triangles' winding relies on it; the mirrored half skips 0
// because a second centre row would make cells of no depth. kFlatGroundEdge is itself a row, so no
// cell straddles flat ground and dunes.
GroundGrid grid(float period) {
    GroundGrid g;
    int n = columnsFor(period);
    for (int i = 0; i <= n; ++i) g.us.push_back(-period * 0.5f + period * static_cast<float>(i) / static_cast<float>(n));
    for (auto it = std::rbegin(kRows); it != std::rend(kRows); ++it)
        if (*it > 0.0f) g.zs.push_back(-*it);
    for (float z : kRows) g.zs.push_back(z);
    return g;
}

// One draw is compared with rising thresholds, so each band's share is the gap to the one before.
// Within 32 m the limits are 0.11, 0.22, 0.44 and 0.62, and the rest is plain sand. Drawing once
// whatever the branch keeps the colours of later faces unchanged when a limit is tuned.
vec4 faceColor(TileRandom& rng, float absZ, float height) {
    float r = rng.unit();
    if (absZ < kFlatGroundEdge) {
        // Dry grass grows in patches near the road where the run-off water goes.
        float grass = absZ < 32.0f ? 0.22f : 0.10f;
        if (r < grass * 0.5f) return pal::kDryGrassDark;
        if (r < grass) return pal::kDryGrass;
        if (r < grass + 0.22f) return pal::kSandDark;
        if (r < grass + 0.40f) return pal::kSandLight;
        return pal::kSand;
    }
    // Dune crests are bleached lighter; low hollows keep a little scrub.
    if (height < 2.0f && r < 0.15f) return pal::kDryGrass;
    // Above 7 m this takes every r below 0.55, so the darker sand in the next test appears on
    // lower dunes only.
    if (height > 7.0f && r < 0.55f) return pal::kSandLight;
    if (r < 0.25f) return pal::kSandDark;
    return pal::kSand;
}

} // namespace

float groundHeight(float u, float z, float period) {
    float a = std::abs(z);
    if (a <= kFlatGroundEdge) return 0.0f;
    float t = std::clamp((a - kFlatGroundEdge) / kDuneRise, 0.0f, 1.0f);
    // Smoothstep: 0 at the flat edge, 0.5 after 35 m and 1 after 70 m, with no slope at either
    // end, so the dunes start without a crease.
    float ramp = t * t * (3.0f - 2.0f * t);
    float w = kTwoPi / period;
    // Shifts the waves on the -z side so the two sides of the road do not mirror each other.
    float side = z > 0.0f ? 0.0f : 1.7f;
    // Whole numbers of waves per period, so the far edge of a tile meets the near edge of the next.
    float h = 2.5f + (a - kFlatGroundEdge) * 0.035f + 2.2f * std::sin(w * 2.0f * u + 0.045f * a + side) +
              1.3f * std::sin(w * 5.0f * u - 0.08f * a + 2.0f + side) + 0.6f * std::sin(w * 11.0f * u + 0.15f * a + 2.0f * side);
    // The waves can subtract up to 4.1 from a base of 2.5, so h is held at 0.4 or more to keep
    // hollows from sinking below the road's level. The ramp multiplies last, which still brings
    // the height to 0 at the flat edge.
    return ramp * std::max(h, 0.4f);
}

std::shared_ptr<engine::Mesh> groundTileMesh(float period) {
    GroundGrid g = grid(period);
    std::vector<engine::Vertex> verts;
    std::vector<std::uint32_t> idx;
    // The colours depend on the order of draws, one per triangle, so reordering the loops repaints
    // the whole tile.
    TileRandom rng(0x5A4D0001u);
    for (std::size_t j = 0; j + 1 < g.zs.size(); ++j) {
        for (std::size_t i = 0; i + 1 < g.us.size(); ++i) {
            vec3 p[4];
            const float u0 = g.us[i], u1 = g.us[i + 1], z0 = g.zs[j], z1 = g.zs[j + 1];
            p[0] = {u0, groundHeight(u0, z0, period), z0};
            p[1] = {u1, groundHeight(u1, z0, period), z0};
            p[2] = {u1, groundHeight(u1, z1, period), z1};
            p[3] = {u0, groundHeight(u0, z1, period), z1};
            // Alternate the diagonal so the dunes do not all crease the same way.
            const int tris[2][2][3] = {{{0, 2, 1}, {0, 3, 2}}, {{0, 3, 1}, {1, 3, 2}}};
            const auto& pick = tris[(i + j) % 2];
            for (const auto& t : pick) {
                float midZ = std::abs((p[t[0]].z + p[t[1]].z + p[t[2]].z) / 3.0f);
                float midH = (p[t[0]].y + p[t[1]].y + p[t[2]].y) / 3.0f;
                vec4 c = faceColor(rng, midZ, midH);
                auto base = static_cast<std::uint32_t>(verts.size());
                // No vertex is shared between triangles: a shared one could hold only one colour,
                // and the faces would blend.
                for (int k : t) verts.push_back({p[k], c});
                idx.insert(idx.end(), {base, base + 1, base + 2});
            }
        }
    }
    return std::make_shared<engine::Mesh>(std::move(verts), std::move(idx));
}

std::shared_ptr<const engine::CollisionMesh> duneCollisionMesh(float period) {
    GroundGrid g = grid(period);
    auto out = std::make_shared<engine::CollisionMesh>();
    auto at = [&](std::size_t i, std::size_t j) {
        return vec3(g.us[i], groundHeight(g.us[i], g.zs[j], period), g.zs[j]);
    };
    for (std::size_t j = 0; j + 1 < g.zs.size(); ++j) {
        // Tests the outer row of the strip, so the first strip beyond the flat edge is kept
        // although its inner row lies on it.
        if (std::max(std::abs(g.zs[j]), std::abs(g.zs[j + 1])) <= kFlatGroundEdge) continue;
        for (std::size_t i = 0; i + 1 < g.us.size(); ++i) {
            auto base = static_cast<std::uint32_t>(out->vertices.size());
            out->vertices.insert(out->vertices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            // The order runs counter-clockwise seen from above, so the faces point up like those
            // of the drawn ground. The diagonal is the same in every cell here.
            out->indices.insert(out->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    return out;
}

std::shared_ptr<engine::Mesh> roadTileMesh(float period) {
    using engine::Mesh;
    engine::MeshBuilder b;
    auto unit = Mesh::box(vec3(1.0f));
    // Takes the slab's edges and the height of its top; thickness grows downwards, so the thin
    // layers sink into the asphalt and show just their few millimetres.
    auto slab = [&](float u0, float u1, float z0, float z1, float top, float thick, vec4 c) {
        b.add(*unit, vec3((u0 + u1) * 0.5f, top - thick * 0.5f, (z0 + z1) * 0.5f), glm::quat(1, 0, 0, 0),
              vec3(u1 - u0, thick, z1 - z0), c);
    };
    const float h = period * 0.5f, w = kRoadHalfWidth;
    slab(-h, h, -w, w, kRoadTop, kRoadTop, pal::kAsphalt);
    // Gravel shoulders, a little below the asphalt.
    slab(-h, h, w, kShoulderEdge, 0.025f, 0.025f, pal::kGravel);
    slab(-h, h, -kShoulderEdge, -w, 0.025f, 0.025f, pal::kGravel);
    // Wheel tracks polished lighter in both lanes.
    for (float z : {-2.55f, -0.95f, 0.95f, 2.55f}) slab(-h, h, z - 0.3f, z + 0.3f, kRoadTop + 0.003f, 0.01f, pal::kAsphaltWorn);
    // Dark repair patches, the same in every tile.
    TileRandom rng(0x5A4D0002u);
    int patches = std::max(1, static_cast<int>(period / 40.0f));
    for (int i = 0; i < patches; ++i) {
        float u = rng.range(-h + 4.0f, h - 4.0f), len = rng.range(1.5f, 5.0f);
        float z = rng.range(-w + 0.6f, w - 0.6f), wid = rng.range(0.8f, 2.2f);
        // A patch centred near the edge could reach past the asphalt, so its sides are cut 0.2 m
        // inside it.
        float z0 = std::max(-w + 0.2f, z - wid * 0.5f), z1 = std::min(w - 0.2f, z + wid * 0.5f);
        slab(u - len * 0.5f, u + len * 0.5f, z0, z1, kRoadTop + 0.006f, 0.01f, pal::kAsphaltPatch);
    }
    // Solid edge lines and the dashed centre line (4 m dashes, a whole number per period).
    const float paintTop = kRoadTop + 0.012f;
    for (float z : {-w + 0.25f, w - 0.25f}) slab(-h, h, z - 0.075f, z + 0.075f, paintTop, 0.01f, pal::kLinePaint);
    int dashes = std::max(1, static_cast<int>(std::lround(period / 10.0f)));
    // Stretches the spacing to fit a whole number of dashes: a period of 96 gives 10 dashes, 9.6 m
    // apart.
    float step = period / static_cast<float>(dashes);
    for (int i = 0; i < dashes; ++i) {
        // The half step leaves half a gap at both ends, which the next tile completes. With a
        // period of 200 the first dash runs from -97 to -93, so 3 m on each side of the seam make
        // the usual 6 m gap.
        float u = -h + step * (static_cast<float>(i) + 0.5f);
        slab(u - 2.0f, u + 2.0f, -0.07f, 0.07f, paintTop, 0.01f, pal::kLinePaint);
    }
    return b.build();
}

} // namespace content
