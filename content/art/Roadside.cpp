/*
 * Builds the roadside as a row of identical tiles along x. buildRoadside makes the meshes, a kit
 * of one blueprint per prop kind and a plan of placements once, then stamps all of them into each
 * tile, so any two tiles match and a shift by one period shows the same view. The plan comes from
 * a generator with a fixed seed whose draws serve the fences first and then the scatter, so
 * adding, dropping or reordering a draw changes what follows it. Ladders and pipes are also noted
 * in the returned world as their tiles are built.
 */
#include "content/art/Roadside.h"

#include "content/art/Buildings.h"
#include "content/art/Ground.h"
#include "content/art/Palette.h"
#include "content/art/Props.h"
#include "content/art/TileRandom.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace content {
namespace {

using glm::vec3;
using glm::vec4;
namespace pal = palette;

// Every prop kind of the tile; the plan refers to them by index.
enum Kind {
    // These values index the kit array, so each needs an entry in makeKit; kKindCount must stay
    // last because it sizes that array.
    kPole, kAcacia, kDead, kRock0, kRock1, kRock2, kBush0, kBush1, kBush2, kTuft, kFence, kFenceBroken, kBarrel, kCrate,
    kKmPost, kDelineator, kWarning, kTower, kShed, kShelter, kBillboard, kPipe, kKindCount
};
constexpr float kPoleSpan = 50.0f;

struct Placement {
    Kind kind;
    vec3 pos; // tile-local
    float yaw = 0.0f;
    vec3 scale{1.0f};
    vec4 tint{1.0f};
};

struct Area {
    float u0, u1, z0, z1;
    bool contains(float u, float z, float margin) const {
        return u > u0 - margin && u < u1 + margin && z > z0 - margin && z < z1 + margin;
    }
};

// Ground kept clear of scattered props: the features, their ways in, the pole line.
const Area kKeepOut[] = {
    {kTowerU - 4.0f, kTowerU + 4.0f, kTowerZ - 7.0f, kTowerZ + 4.0f},
    {kPipeU - kPipeLength * 0.5f - 2.0f, kPipeU + kPipeLength * 0.5f + 2.0f, kPipeZ - 4.0f, kPipeZ + 4.0f},
    {93.0f, 107.0f, -31.0f, -8.0f},   // shed and its yard
    {-103.0f, -97.0f, 5.0f, 10.0f},   // bus shelter
    {-134.0f, -126.0f, 24.0f, 28.0f}, // billboards
    {56.0f, 64.0f, -36.0f, -32.0f},
    {-1000.0f, 1000.0f, 8.5f, 12.5f}, // under the wires
    {-1000.0f, 1000.0f, -9.8f, -8.2f}, // the fence line
};

bool clear(float u, float z, float margin) {
    // Nothing is scattered nearer than 5.2 + 1.5 = 6.7 m to the centre line, whatever the margin,
    // so smaller distances drawn for tufts and some bushes are thrown back.
    if (std::abs(z) < kShoulderEdge + 1.5f) return false;
    for (const Area& a : kKeepOut)
        if (a.contains(u, z, margin)) return false;
    return true;
}

// Sinks a prop into the dunes by the lowest ground under its footprint.
float footHeight(float u, float z, float radius, float period) {
    // The centre and the four corners of a square are sampled and the lowest wins, so on a slope
    // the prop sinks in on the uphill side rather than hanging over the downhill one.
    float h = groundHeight(u, z, period);
    for (float du : {-radius, radius})
        for (float dz : {-radius, radius}) h = std::min(h, groundHeight(u + du, z + dz, period));
    return h;
}

std::vector<Placement> tilePlan(float period) {
    std::vector<Placement> plan;
    const float half = period * 0.5f;
    // Telegraph poles on the +z side, a whole number of spans per period.
    int poles = std::max(1, static_cast<int>(std::lround(period / kPoleSpan)));
    // With 300 m this gives 6 poles 50 m apart; with 320 m it is 6.4 rounded to 6, so 53.3 m
    // apart. The half step in the loop puts the first of six at -125 and the last at 125 for 300
    // m, which leaves one full span across the joint to the next tile.
    float span = period / static_cast<float>(poles);
    for (int i = 0; i < poles; ++i) plan.push_back({kPole, vec3(-half + span * (static_cast<float>(i) + 0.5f), 0, 10.5f)});

    // Marker posts along both verges, every 25 m, staggered.
    int markers = std::max(1, static_cast<int>(std::lround(period / 25.0f)));
    for (int i = 0; i < markers; ++i) {
        // Each slot has a post at a quarter of its length on one side and at three quarters on the
        // other: for 300 m the first pair stands at -143.75 and -131.25.
        float u = -half + period * (static_cast<float>(i) + 0.25f) / static_cast<float>(markers);
        plan.push_back({kDelineator, vec3(u, 0, -5.7f), 0.0f});
        plan.push_back({kDelineator, vec3(u + period * 0.5f / static_cast<float>(markers), 0, 5.7f), 180.0f});
    }
    plan.push_back({kTower, vec3(kTowerU, 0, kTowerZ)});
    plan.push_back({kPipe, vec3(kPipeU, 0, kPipeZ)});
    plan.push_back({kShed, vec3(100.0f, 0, -24.0f), 180.0f});
    plan.push_back({kShelter, vec3(-100.0f, 0, 7.6f)});
    plan.push_back({kBillboard, vec3(-130.0f, 0, 26.0f), 0.0f});
    plan.push_back({kBillboard, vec3(60.0f, 0, -34.0f), 180.0f});
    plan.push_back({kKmPost, vec3(0.0f, 0, -5.9f), 180.0f});
    plan.push_back({kKmPost, vec3(0.0f, 0, 5.9f)});
    // Yaw 90 turns a sign's face to -x, towards traffic heading along +x; the one at 40 is turned
    // the other way for traffic from the far end.
    plan.push_back({kWarning, vec3(-40.0f, 0, -6.3f), 90.0f});
    plan.push_back({kWarning, vec3(40.0f, 0, 6.3f), -90.0f});

    // Drums and crates left by the shed, the tower and the pipe.
    const vec4 rust = pal::kRust, teal = pal::kTeal, blue = pal::kSignBlue * vec4(1.2f, 1.2f, 1.1f, 1);
    plan.push_back({kBarrel, vec3(95.2f, 0, -19.3f), 0, vec3(1), rust});
    plan.push_back({kBarrel, vec3(95.9f, 0, -18.6f), 40, vec3(1), teal});
    plan.push_back({kCrate, vec3(105.3f, 0, -19.5f), 12});
    plan.push_back({kCrate, vec3(106.2f, 0, -20.4f), -20});
    plan.push_back({kCrate, vec3(105.6f, 0.9f, -19.9f), 35, vec3(0.85f)});
    plan.push_back({kBarrel, vec3(kTowerU + 3.4f, 0, kTowerZ - 3.0f), 0, vec3(1), blue});
    plan.push_back({kBarrel, vec3(kTowerU + 4.1f, 0, kTowerZ - 2.4f), 0, vec3(1), rust});
    plan.push_back({kCrate, vec3(kPipeU + kPipeLength * 0.5f + 2.0f, 0, kPipeZ + 1.8f), 28});
    plan.push_back({kBarrel, vec3(-98.6f, 0, 11.0f), 0, vec3(1), teal});

    // Fence runs on the -z side, with a way through to the shed.
    TileRandom rng(0x5A4D0003u);
    const std::array<std::pair<float, float>, 3> runs{{{-146.0f, -68.0f}, {66.0f, 94.0f}, {106.0f, 146.0f}}};
    for (auto [u0, u1] : runs) {
        // Bays go in only where they fit whole: 66 to 94 has room for 9 and ends at 93. The 0.01
        // forgives rounding in the running sum.
        for (float u = u0; u + kFenceBay <= u1 + 0.01f; u += kFenceBay) {
            // One draw decides both questions: below 0.07 the bay is missing, from there to 0.25
            // it is broken (18 in 100), and otherwise it is whole. A missing bay uses up its draw
            // too.
            float r = rng.unit();
            if (r < 0.07f) continue; // a bay gone altogether
            plan.push_back({r < 0.25f ? kFenceBroken : kFence, vec3(u, 0, -9.0f)});
        }
    }

    // The scatter: trees, stones and bushes on open ground.
    auto scatter = [&](Kind kind, int count, float zMin, float zMax, float margin, float sMin, float sMax, float radius) {
        int placed = 0;
        // Rejected spots cost a try, so a crowded tile ends with fewer props than asked for rather
        // than looping forever; 9 acacias get at most 360 tries.
        for (int tries = 0; placed < count && tries < count * 40; ++tries) {
            float u = rng.range(-half, half);
            float z = rng.range(zMin, zMax) * (rng.chance(0.5f) ? 1.0f : -1.0f);
            if (!clear(u, z, margin)) continue;
            float s = rng.range(sMin, sMax);
            float y = footHeight(u, z, radius * s, period) - 0.05f * s;
            plan.push_back({kind, vec3(u, y, z), rng.range(0.0f, 360.0f), vec3(s)});
            ++placed;
        }
    };
    // The numbers are the count, the nearest and farthest distance from the centre line, the
    // keep-out margin, the smallest and largest scale, and the footprint radius at scale 1.
    scatter(kAcacia, 9, 13.0f, 95.0f, 3.0f, 0.8f, 1.3f, 1.0f);
    scatter(kDead, 5, 12.0f, 70.0f, 2.0f, 0.8f, 1.2f, 0.3f);
    scatter(kRock0, 14, 6.8f, 80.0f, 1.0f, 0.6f, 1.4f, 0.6f);
    scatter(kRock1, 10, 8.0f, 140.0f, 1.0f, 0.7f, 1.6f, 0.7f);
    scatter(kRock2, 7, 20.0f, 160.0f, 2.0f, 0.8f, 1.8f, 1.2f);
    scatter(kBush0, 24, 6.5f, 110.0f, 0.8f, 0.7f, 1.3f, 0.5f);
    scatter(kBush1, 20, 6.5f, 90.0f, 0.8f, 0.7f, 1.2f, 0.5f);
    scatter(kBush2, 14, 7.0f, 60.0f, 0.8f, 0.6f, 1.0f, 0.5f);
    scatter(kTuft, 90, 5.6f, 45.0f, 0.3f, 1.4f, 2.4f, 0.2f);
    return plan;
}

struct Prop {
    const char* name = "";
    Blueprint blueprint;
};

// A kind without an entry keeps an empty name and a default-built blueprint. poleSpan must be the
// spacing used by tilePlan, or the wires miss the next pole.
std::array<Prop, kKindCount> makeKit(float poleSpan) {
    std::array<Prop, kKindCount> kit;
    kit[kPole] = {"TelegraphPole", telegraphPole(poleSpan)};
    kit[kAcacia] = {"Tree", acaciaTree()};
    kit[kDead] = {"DeadTree", deadTree()};
    kit[kRock0] = {"Rock", rock(0)};
    kit[kRock1] = {"Rock", rock(1)};
    kit[kRock2] = {"Rock", rock(2)};
    kit[kBush0] = {"Bush", bush(0)};
    kit[kBush1] = {"Bush", bush(1)};
    kit[kBush2] = {"Bush", bush(2)};
    kit[kTuft] = {"GrassTuft", grassTuft()};
    kit[kFence] = {"Fence", fenceBay(false)};
    kit[kFenceBroken] = {"Fence", fenceBay(true)};
    kit[kBarrel] = {"Barrel", barrel()};
    kit[kCrate] = {"Crate", crate()};
    kit[kKmPost] = {"KmPost", kilometrePost()};
    kit[kDelineator] = {"MarkerPost", delineatorPost()};
    kit[kWarning] = {"WarningSign", warningSign()};
    kit[kTower] = {"WaterTower", waterTower()};
    kit[kShed] = {"ShedRuin", shedRuin()};
    kit[kShelter] = {"BusShelter", busShelter()};
    kit[kBillboard] = {"Billboard", billboard()};
    kit[kPipe] = {"GasPipe", raisedPipe(kPipeLength, kCrouchClearance)};
    return kit;
}

engine::GameObject* marker(engine::Engine& e, engine::GameObject* root, const char* name, float x) {
    engine::GameObject* m = e.createObject(name, root);
    m->transform().setPosition(vec3(x, 0.0f, 0.0f));
    return m;
}

} // namespace

RoadsideWorld buildRoadside(engine::Engine& e, const RoadsideLayout& layout) {
    engine::Engine::BuildScope scope(e);
    RoadsideWorld world;
    const float period = layout.distEndlees;
    // Written as a negation so that NaN is refused as well. The caller then gets a world with null
    // pointers and empty lists, and no object has been made.
    if (!(period > 0.0f)) {
        engine::Log::error("Roadside: the repeat distance must be positive");
        return world;
    }
    world.root = e.createObject("Roadside");
    world.startEndlees = marker(e, world.root, "startEndlees", layout.startX);
    world.endEndlees = marker(e, world.root, "endEndlees", layout.endX);

    // A negative count is taken as 0, which leaves the middle tile alone. With 3 there are 7
    // tiles, so at 300 m the collider boxes are 2100 m long.
    const int n = std::max(0, layout.tilesEachSide);
    const float span = period * static_cast<float>(2 * n + 1);
    // One long box each for the road and the ground: no seams under a wheel or a foot.
    auto* road = e.createObject("RoadCollider", world.root)->addComponent<engine::BoxCollider>();
    road->setCenter(vec3(0.0f, kRoadTop - 0.5f, 0.0f));
    road->setSize(vec3(span, 1.0f, 2.0f * kRoadHalfWidth));
    auto* ground = e.createObject("GroundCollider", world.root)->addComponent<engine::BoxCollider>();
    ground->setCenter(vec3(0.0f, -0.5f, 0.0f));
    ground->setSize(vec3(span, 1.0f, 2.0f * kGroundHalfDepth));

    auto roadMesh = roadTileMesh(period);
    auto groundMesh = groundTileMesh(period);
    auto dunes = duneCollisionMesh(period);
    // This must round just as tilePlan does, since the wires are built to the same span as the
    // poles are set.
    int poles = std::max(1, static_cast<int>(std::lround(period / kPoleSpan)));
    const auto kit = makeKit(period / static_cast<float>(poles));
    const auto plan = tilePlan(period);
    const float ladderHeight = kWaterTowerDeckTop + kLadderAboveDeck;
    const Blueprint rails = ladderRails(ladderHeight);

    for (int k = -n; k <= n; ++k) {
        engine::GameObject* tile = e.createObject("Tile " + std::to_string(k), world.root);
        tile->transform().setPosition(vec3(period * static_cast<float>(k), 0.0f, 0.0f));
        auto* roadR = e.createObject("Road", tile)->addComponent<engine::MeshRenderer>(roadMesh);
        roadR->castShadows = false;
        auto* groundR = e.createObject("Ground", tile)->addComponent<engine::MeshRenderer>(groundMesh);
        groundR->castShadows = false;
        e.createObject("Dunes", tile)->addComponent<engine::MeshCollider>()->setMesh(dunes);

        for (const Placement& p : plan) {
            const Prop& prop = kit[p.kind];
            engine::GameObject* o = prop.blueprint.place(tile, prop.name, p.pos, p.yaw, p.scale, p.tint);
            if (p.kind == kTower) {
                // The ladder on the tower's road side, climbed facing the tower (local +x to -z).
                engine::GameObject* ladder = rails.place(o, "Ladder", vec3(0, 0, -(kWaterTowerDeckHalf + kLadderStandOff)), 90.0f);
                LadderSpot spot;
                spot.object = ladder;
                spot.foot = ladder->transform().position();
                spot.yawDegrees = p.yaw + 90.0f;
                spot.height = ladderHeight;
                // Along local x the box runs from 0.1 - 0.5 = -0.4 to 0.6 m, so it reaches further
                // out on the climber's side than towards the tower.
                spot.triggerCenter = vec3(0.1f, ladderHeight * 0.5f, 0.0f);
                spot.triggerSize = vec3(1.0f, ladderHeight, 0.9f);
                world.ladders.push_back(spot);
            } else if (p.kind == kPipe) {
                world.crouchObstacles.push_back(o);
            }
        }
    }
    return world;
}

} // namespace content
