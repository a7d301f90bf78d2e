/*
 * Decides where the roadside props stand, as lists of placements, and gathers the blueprints they
 * are made from. sharedPlan gives the features that are the same in each tile; dressingPlan gives
 * the rest for one stretch, either a fixed arrangement or a random one drawn from seed, stretch
 * number and period. Both dressings go in the same order: shed and billboards claim their areas in
 * Ground, then the fence is laid, and scatter fills what is left. dressingCapacity must stay at or
 * above what a plan uses, since the object pools are sized by it.
 */
#include "content/art/RoadsidePlan.h"

#include "content/art/Buildings.h"
#include "content/art/Ground.h"
#include "content/art/Palette.h"
#include "content/art/Props.h"
#include "content/art/Roadside.h"
#include "content/art/RoadsideLayout.h"
#include "content/art/TileRandom.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using glm::vec3;
using glm::vec4;
namespace pal = palette;
using K = PropKind;

constexpr float kPoleSpan = 50.0f;
constexpr std::uint64_t kClassicSeed = 0x5A4D0003u;
// The shed ruin stands this far off the road on the fence side, its yard around it.
constexpr float kShedZ = -24.0f;
constexpr float kClassicShedU = 100.0f;
constexpr float kFenceZ = -9.0f;
// Both variedDressing and dressingCapacity use these, which keeps the random plans within the
// pools.
constexpr int kFenceCap = 60, kBrokenFenceCap = 25, kBillboardCap = 2;

// A rectangle on the ground in tile coordinates. A positive margin widens it on all sides in both
// tests, and edges that just touch do not count as a hit.
struct Area {
    float u0, u1, z0, z1;
    bool contains(float u, float z, float margin) const {
        return u > u0 - margin && u < u1 + margin && z > z0 - margin && z < z1 + margin;
    }
    bool overlaps(const Area& o, float margin) const {
        return u0 < o.u1 + margin && o.u0 < u1 + margin && z0 < o.z1 + margin && o.z0 < z1 + margin;
    }
};

// Ground every tile keeps clear of scattered props: the features, their ways in, the pole line.
const Area kKeepOut[] = {
    {kTowerU - 4.0f, kTowerU + 4.0f, kTowerZ - 7.0f, kTowerZ + 4.0f},
    {kPipeU - kPipeLength * 0.5f - 2.0f, kPipeU + kPipeLength * 0.5f + 2.0f, kPipeZ - 4.0f, kPipeZ + 4.0f},
    {-103.0f, -97.0f, 5.0f, 10.0f},    // bus shelter
    {-1000.0f, 1000.0f, 8.5f, 12.5f},  // under the wires
    {-1000.0f, 1000.0f, -9.8f, -8.2f}, // the fence line
};

Area shedYard(float u) { return {u - 7.0f, u + 7.0f, kShedZ - 7.0f, -8.0f}; }
Area billboardArea(float u, float z) { return {u - 4.0f, u + 4.0f, z - 2.0f, z + 2.0f}; }

struct Ground {
    // The dressing's own buildings: the shed and the billboards.
    std::array<Area, 1 + kBillboardCap> taken{};
    int takenCount = 0;
    // There is no bounds check: the array holds one shed and kBillboardCap billboards, so another
    // kind of building needs a larger array.
    void take(const Area& a) { taken[static_cast<std::size_t>(takenCount++)] = a; }

    bool clear(float u, float z, float margin) const {
        // Keeps the road, its shoulders and 1.5 m more free, up to 6.7 m from the centre line.
        // Some kinds in kScatter start nearer than that, such as the tufts at 5.6; those draws are
        // refused and tried again.
        if (std::abs(z) < kShoulderEdge + 1.5f) return false;
        for (const Area& a : kKeepOut)
            if (a.contains(u, z, margin)) return false;
        for (int i = 0; i < takenCount; ++i)
            if (taken[static_cast<std::size_t>(i)].contains(u, z, margin)) return false;
        return true;
    }
    // Unlike clear, this does not look at the road, so the caller must choose z well away from it.
    bool free(const Area& area, float margin) const {
        for (const Area& a : kKeepOut)
            if (a.overlaps(area, margin)) return false;
        for (int i = 0; i < takenCount; ++i)
            if (taken[static_cast<std::size_t>(i)].overlaps(area, margin)) return false;
        return true;
    }
};

int poleCount(float period) { return std::max(1, static_cast<int>(std::lround(period / kPoleSpan))); }

// Sinks a prop into the dunes by the lowest ground under its footprint.
float footHeight(float u, float z, float radius, float period) {
    // Takes the lowest of the centre and the four corners, so that on an even slope no side is
    // left hanging in the air.
    float h = groundHeight(u, z, period);
    for (float du : {-radius, radius})
        for (float dz : {-radius, radius}) h = std::min(h, groundHeight(u + du, z + dz, period));
    return h;
}

// The scattered kinds: the classic count, the largest share of it a stretch may have, where.
struct Scatter {
    K kind;
    int count;
    float most, zMin, zMax, margin, sMin, sMax, radius;
};
constexpr Scatter kScatter[] = {
    {K::Acacia, 9, 1.5f, 13.0f, 95.0f, 3.0f, 0.8f, 1.3f, 1.0f},
    {K::Dead, 5, 1.8f, 12.0f, 70.0f, 2.0f, 0.8f, 1.2f, 0.3f},
    {K::Rock0, 14, 1.6f, 6.8f, 80.0f, 1.0f, 0.6f, 1.4f, 0.6f},
    {K::Rock1, 10, 1.6f, 8.0f, 140.0f, 1.0f, 0.7f, 1.6f, 0.7f},
    {K::Rock2, 7, 1.6f, 20.0f, 160.0f, 2.0f, 0.8f, 1.8f, 1.2f},
    {K::Bush0, 24, 1.4f, 6.5f, 110.0f, 0.8f, 0.7f, 1.3f, 0.5f},
    {K::Bush1, 20, 1.4f, 6.5f, 90.0f, 0.8f, 0.7f, 1.2f, 0.5f},
    {K::Bush2, 14, 1.4f, 7.0f, 60.0f, 0.8f, 0.6f, 1.0f, 0.5f},
    {K::Tuft, 90, 1.25f, 5.6f, 45.0f, 0.3f, 1.4f, 2.4f, 0.2f},
};

void scatter(std::vector<Placement>& plan, const Ground& ground, TileRandom& rng, const Scatter& s, int count, float period) {
    const float half = period * 0.5f;
    int placed = 0;
    // Refused positions cost a try, so a crowded tile may end with fewer props than asked for
    // instead of looping for ever: 9 trees get at most 360 tries.
    for (int tries = 0; placed < count && tries < count * 40; ++tries) {
        float u = rng.range(-half, half);
        float z = rng.range(s.zMin, s.zMax) * (rng.chance(0.5f) ? 1.0f : -1.0f);
        if (!ground.clear(u, z, s.margin)) continue;
        float sc = rng.range(s.sMin, s.sMax);
        float y = footHeight(u, z, s.radius * sc, period) - 0.05f * sc;
        plan.push_back({s.kind, vec3(u, y, z), rng.range(0.0f, 360.0f), vec3(sc)});
        ++placed;
    }
}

// Uses one shed, two drums and three crates, the numbers given in dressingCapacity. It does not
// claim the yard itself, so callers take shedYard right after.
void placeShed(std::vector<Placement>& plan, float u) {
    const vec4 rust = pal::kRust, teal = pal::kTeal;
    plan.push_back({K::Shed, vec3(u, 0, kShedZ), 180.0f});
    // Drums and crates left by it.
    plan.push_back({K::Barrel, vec3(u - 4.8f, 0, -19.3f), 0, vec3(1), rust});
    plan.push_back({K::Barrel, vec3(u - 4.1f, 0, -18.6f), 40, vec3(1), teal});
    plan.push_back({K::Crate, vec3(u + 5.3f, 0, -19.5f), 12});
    plan.push_back({K::Crate, vec3(u + 6.2f, 0, -20.4f), -20});
    plan.push_back({K::Crate, vec3(u + 5.6f, 0.9f, -19.9f), 35, vec3(0.85f)});
}

// Yaw differs by half a turn between the two sides of the road, so the same face of the board
// points to the road on both.
void placeBillboard(std::vector<Placement>& plan, Ground& ground, float u, float z) {
    plan.push_back({K::Billboard, vec3(u, 0, z), z > 0.0f ? 0.0f : 180.0f});
    ground.take(billboardArea(u, z));
}

// The same arrangement on each call for a given period. The fence and the scattered props share
// one generator, so adding or removing a draw changes everything placed after it.
void classicDressing(std::vector<Placement>& plan, Ground& ground, float period) {
    placeShed(plan, kClassicShedU);
    ground.take(shedYard(kClassicShedU));
    placeBillboard(plan, ground, -130.0f, 26.0f);
    placeBillboard(plan, ground, 60.0f, -34.0f);

    // Fence runs on the -z side, with a way through to the shed.
    TileRandom rng(kClassicSeed);
    const std::array<std::pair<float, float>, 3> runs{{{-146.0f, -68.0f}, {66.0f, 94.0f}, {106.0f, 146.0f}}};
    for (auto [u0, u1] : runs) {
        for (float u = u0; u + kFenceBay <= u1 + 0.01f; u += kFenceBay) {
            float r = rng.unit();
            if (r < 0.07f) continue; // a bay gone altogether
            plan.push_back({r < 0.25f ? K::FenceBroken : K::Fence, vec3(u, 0, kFenceZ)});
        }
    }
    for (const Scatter& s : kScatter) scatter(plan, ground, rng, s, s.count, period);
}

// Multiplying by an odd number modulo 2^64 maps no two stretches to the same value, so two
// stretches of one seed never give mix the same input. Negative stretches wrap round as unsigned
// numbers.
std::uint64_t stretchSeed(std::uint64_t seed, std::int64_t stretch) {
    TileRandom mix(seed ^ (static_cast<std::uint64_t>(stretch) * 0xD1B54A32D192ED03ull));
    return mix.next();
}

void variedDressing(std::vector<Placement>& plan, Ground& ground, float period, std::uint64_t seed, std::int64_t stretch) {
    TileRandom rng(stretchSeed(seed, stretch));
    const float half = period * 0.5f;

    // The shed on most stretches, anywhere clear of the pipe's way in and the tile's ends.
    float shedU = 1e9f;
    if (rng.chance(0.7f)) {
        shedU = rng.chance(0.35f) ? rng.range(-half + 10.0f, kPipeU - kPipeLength * 0.5f - 10.0f)
                                  : rng.range(2.0f, half - 10.0f);
        placeShed(plan, shedU);
        ground.take(shedYard(shedU));
    }
    const int billboards = rng.below(kBillboardCap + 1);
    for (int i = 0; i < billboards; ++i) {
        for (int tries = 0; tries < 20; ++tries) {
            float side = rng.chance(0.5f) ? 1.0f : -1.0f;
            float u = rng.range(-half + 10.0f, half - 10.0f), z = side * rng.range(26.0f, 34.0f);
            if (!ground.free(billboardArea(u, z), 1.0f)) continue;
            placeBillboard(plan, ground, u, z);
            break;
        }
    }

    // The fence: runs and gaps of their own lengths, broken to a stretch's own degree, always
    // open at the pipe and the shed.
    const float broken = rng.range(0.05f, 0.4f);
    bool inRun = rng.chance(0.6f);
    int left = inRun ? 6 + rng.below(18) : 2 + rng.below(8);
    int fences = 0, brokenFences = 0;
    for (float u = -half + 4.0f; u + kFenceBay <= half - 4.0f + 0.01f; u += kFenceBay) {
        // A switch does not use up any of the new count, so a later run with left = 6 covers 7
        // bays, while a first one covers just 6.
        if (left-- <= 0) {
            inRun = !inRun;
            left = inRun ? 6 + rng.below(18) : 2 + rng.below(8);
        }
        const float r = rng.unit();
        // Without a shed, shedU stays at 1e9 and its test fails for each bay. The pipe's opening
        // runs from -62 to -8.
        const bool open = (u + kFenceBay > kPipeU - kPipeLength * 0.5f - 4.0f && u < kPipeU + kPipeLength * 0.5f + 4.0f) ||
                          (u + kFenceBay > shedU - 6.0f && u < shedU + 6.0f);
        if (!inRun || open || r < 0.07f) continue;
        // Once the broken bays are used up, further ones are put up whole, and when those run out
        // too the line stays empty.
        if (r < 0.07f + broken && brokenFences < kBrokenFenceCap) {
            plan.push_back({K::FenceBroken, vec3(u, 0, kFenceZ)});
            ++brokenFences;
        } else if (fences < kFenceCap) {
            plan.push_back({K::Fence, vec3(u, 0, kFenceZ)});
            ++fences;
        }
    }

    // Trees, stones, bushes and grass in a stretch's own measure of each.
    for (const Scatter& s : kScatter) {
        // For Acacia this gives 2 to 13, within the 14 that dressingCapacity sets aside.
        const int n = static_cast<int>(std::floor(static_cast<float>(s.count) * rng.range(0.25f, s.most)));
        scatter(plan, ground, rng, s, n, period);
    }
}

} // namespace

// Nothing here is checked against kKeepOut, so a new feature away from the road needs an entry
// there, or scattered props may stand in it.
std::vector<Placement> sharedPlan(float period) {
    std::vector<Placement> plan;
    const float half = period * 0.5f;
    // Telegraph poles on the +z side, a whole number of spans per period.
    const int poles = poleCount(period);
    // With 300 m the poles stand at -125, -75 and so on up to 125; the next tile's first is 50 m
    // on from the last, so the wires meet across the seam.
    const float span = period / static_cast<float>(poles);
    for (int i = 0; i < poles; ++i) plan.push_back({K::Pole, vec3(-half + span * (static_cast<float>(i) + 0.5f), 0, 10.5f)});

    // Marker posts along both verges, every 25 m, staggered.
    int markers = std::max(1, static_cast<int>(std::lround(period / 25.0f)));
    for (int i = 0; i < markers; ++i) {
        float u = -half + period * (static_cast<float>(i) + 0.25f) / static_cast<float>(markers);
        plan.push_back({K::Delineator, vec3(u, 0, -5.7f), 0.0f});
        plan.push_back({K::Delineator, vec3(u + period * 0.5f / static_cast<float>(markers), 0, 5.7f), 180.0f});
    }
    plan.push_back({K::Tower, vec3(kTowerU, 0, kTowerZ)});
    plan.push_back({K::Pipe, vec3(kPipeU, 0, kPipeZ)});
    plan.push_back({K::Shelter, vec3(-100.0f, 0, 7.6f)});
    plan.push_back({K::KmPost, vec3(0.0f, 0, -5.9f), 180.0f});
    plan.push_back({K::KmPost, vec3(0.0f, 0, 5.9f)});
    plan.push_back({K::Warning, vec3(-40.0f, 0, -6.3f), 90.0f});
    plan.push_back({K::Warning, vec3(40.0f, 0, 6.3f), -90.0f});

    // Drums and a crate left by the tower, the pipe and the shelter.
    const vec4 rust = pal::kRust, teal = pal::kTeal, blue = pal::kSignBlue * vec4(1.2f, 1.2f, 1.1f, 1);
    plan.push_back({K::Barrel, vec3(kTowerU + 3.4f, 0, kTowerZ - 3.0f), 0, vec3(1), blue});
    plan.push_back({K::Barrel, vec3(kTowerU + 4.1f, 0, kTowerZ - 2.4f), 0, vec3(1), rust});
    plan.push_back({K::Crate, vec3(kPipeU + kPipeLength * 0.5f + 2.0f, 0, kPipeZ + 1.8f), 28});
    plan.push_back({K::Barrel, vec3(-98.6f, 0, 11.0f), 0, vec3(1), teal});
    return plan;
}

void dressingPlan(std::vector<Placement>& plan, float period, std::uint64_t seed, std::int64_t stretch) {
    plan.clear();
    Ground ground;
    // Stretch 0 keeps the fixed arrangement whatever the seed, so the middle tile starts out the
    // same with each one.
    if (seed == 0 || stretch == 0) classicDressing(plan, ground, period);
    else variedDressing(plan, ground, period, seed, stretch);
}

std::array<int, kPropKinds> dressingCapacity() {
    // Kinds left at zero come from sharedPlan alone. Barrel and Crate count only those by the
    // shed; the tile's fixed ones are placed by buildRoadside and are not pooled.
    std::array<int, kPropKinds> cap{};
    // The larger of the fixed count and the largest random one, rounded up: 90 tufts at 1.25 give
    // 113.
    for (const Scatter& s : kScatter)
        cap[static_cast<int>(s.kind)] = std::max(s.count, static_cast<int>(std::ceil(static_cast<float>(s.count) * s.most)));
    cap[static_cast<int>(K::Fence)] = kFenceCap;
    cap[static_cast<int>(K::FenceBroken)] = kBrokenFenceCap;
    cap[static_cast<int>(K::Shed)] = 1;
    cap[static_cast<int>(K::Barrel)] = 2;
    cap[static_cast<int>(K::Crate)] = 3;
    cap[static_cast<int>(K::Billboard)] = kBillboardCap;
    return cap;
}

PropKit makePropKit(float period) {
    // Must come from the same poleCount as in sharedPlan, or the wires would end short of the next
    // pole or beyond it.
    const float poleSpan = period / static_cast<float>(poleCount(period));
    PropKit kit;
    auto set = [&](K k, const char* name, Blueprint b) { kit[static_cast<int>(k)] = {name, std::move(b)}; };
    set(K::Pole, "TelegraphPole", telegraphPole(poleSpan));
    set(K::Acacia, "Tree", acaciaTree());
    set(K::Dead, "DeadTree", deadTree());
    set(K::Rock0, "Rock", rock(0));
    set(K::Rock1, "Rock", rock(1));
    set(K::Rock2, "Rock", rock(2));
    set(K::Bush0, "Bush", bush(0));
    set(K::Bush1, "Bush", bush(1));
    set(K::Bush2, "Bush", bush(2));
    set(K::Tuft, "GrassTuft", grassTuft());
    set(K::Fence, "Fence", fenceBay(false));
    set(K::FenceBroken, "Fence", fenceBay(true));
    set(K::Barrel, "Barrel", barrel());
    set(K::Crate, "Crate", crate());
    set(K::KmPost, "KmPost", kilometrePost());
    set(K::Delineator, "MarkerPost", delineatorPost());
    set(K::Warning, "WarningSign", warningSign());
    set(K::Tower, "WaterTower", waterTower());
    set(K::Shed, "ShedRuin", shedRuin());
    set(K::Shelter, "BusShelter", busShelter());
    set(K::Billboard, "Billboard", billboard());
    set(K::Pipe, "GasPipe", raisedPipe(kPipeLength, kCrouchClearance));
    return kit;
}

} // namespace content
