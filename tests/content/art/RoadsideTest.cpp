// The roadside world repeats exactly every relocation distance and stands on solid ground.
#include "content/art/Buildings.h"
#include "content/art/Ground.h"
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using content::RoadsideLayout;
using glm::vec3;

// What a renderer or collider shows, relative to the centre of its tile.
struct Item {
    const void* mesh; // null for a box collider
    vec3 pos;
    glm::vec4 rotation; // the quaternion, w >= 0
    vec3 scale;         // the box size for a collider
    glm::vec4 color;
    bool same(const Item& o) const {
        constexpr float eps = 2e-3f;
        auto near = [](auto a, auto b) { return glm::all(glm::lessThan(glm::abs(a - b), decltype(a)(eps))); };
        return mesh == o.mesh && near(pos, o.pos) && near(rotation, o.rotation) && near(scale, o.scale) && near(color, o.color);
    }
};

int tileOf(const engine::GameObject* o) {
    for (const engine::Transform* t = &o->transform(); t; t = t->parent()) {
        const std::string& n = t->gameObject().name();
        if (n.rfind("Tile ", 0) == 0) return std::stoi(n.substr(5));
    }
    return 1000; // not in a tile
}

std::map<int, std::vector<Item>> contentByTile(engine::GameObject* root, float period) {
    std::map<int, std::vector<Item>> tiles;
    for (auto* r : root->getComponentsInChildren<engine::MeshRenderer>(true)) {
        int k = tileOf(&r->gameObject());
        const engine::Transform& t = r->transform();
        vec3 p = t.position() - vec3(period * static_cast<float>(k), 0, 0);
        glm::quat q = t.rotation();
        if (q.w < 0) q = -q;
        vec3 s = t.lossyScale();
        tiles[k].push_back({r->mesh().get(), p, glm::vec4(q.x, q.y, q.z, q.w), s, r->material.color});
    }
    for (auto* b : root->getComponentsInChildren<engine::BoxCollider>(true)) {
        int k = tileOf(&b->gameObject());
        if (k == 1000) continue;
        vec3 p = b->transform().transformPoint(b->center()) - vec3(period * static_cast<float>(k), 0, 0);
        vec3 s = b->size() * b->transform().lossyScale();
        tiles[k].push_back({nullptr, p, glm::vec4(0.0f), s, glm::vec4(0.0f)});
    }
    return tiles;
}

class Roadside : public ::testing::Test {
protected:
    Roadside() { engine::Log::setStderrEnabled(false); }
    ~Roadside() override {
        engine::Log::setStderrEnabled(true);
        engine::RenderSettings::current() = {};
    }
    engine::Engine e;
    engine::LogCapture log;
};

class RoadsideRepeat : public Roadside, public ::testing::WithParamInterface<RoadsideLayout> {};

TEST_P(RoadsideRepeat, EveryTileIsTheSameAsTheMiddleOne) {
    const RoadsideLayout layout = GetParam();
    content::RoadsideWorld w = content::buildRoadside(e, layout);
    ASSERT_NE(w.root, nullptr);
    auto tiles = contentByTile(w.root, layout.distEndlees);
    ASSERT_EQ(tiles.count(1000), 0u) << "a renderer outside the tiles does not repeat";
    ASSERT_EQ(static_cast<int>(tiles.size()), 2 * layout.tilesEachSide + 1);
    const auto& middle = tiles.at(0);
    EXPECT_GT(middle.size(), 150u);
    for (const auto& [k, items] : tiles) {
        ASSERT_EQ(items.size(), middle.size()) << "tile " << k;
        // Each thing of the tile matches one thing of the middle tile, none twice.
        std::vector<bool> used(middle.size(), false);
        int unmatched = 0;
        for (const Item& it : items) {
            std::size_t j = 0;
            while (j < middle.size() && (used[j] || !it.same(middle[j]))) ++j;
            if (j == middle.size()) {
                ++unmatched;
            } else {
                used[j] = true;
            }
        }
        EXPECT_EQ(unmatched, 0) << "tile " << k;
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_P(RoadsideRepeat, NothingOfTheWorldsEndsIsInSightBetweenTheMarkers) {
    const RoadsideLayout layout = GetParam();
    content::buildSky(e);
    content::RoadsideWorld w = content::buildRoadside(e, layout);
    // From anywhere between the markers the fog has swallowed everything before the last tile
    // ends, so the two views one shift apart can only differ beyond the fog.
    const float reach = layout.distEndlees * (static_cast<float>(layout.tilesEachSide) + 0.5f);
    const float fogEnd = engine::RenderSettings::current().fogEndDistance;
    EXPECT_LT(layout.endX + fogEnd, reach);
    EXPECT_GT(layout.startX - fogEnd, -reach);
    // The ground the camera sees reaches past the fog sideways too.
    EXPECT_GT(content::kGroundHalfDepth, fogEnd);
    // A shift past either marker lands between them.
    EXPECT_GT(layout.endX - layout.distEndlees, layout.startX);
    EXPECT_LT(layout.startX + layout.distEndlees, layout.endX);
    ASSERT_NE(w.startEndlees, nullptr);
    ASSERT_NE(w.endEndlees, nullptr);
    EXPECT_EQ(e.find("startEndlees"), w.startEndlees);
    EXPECT_EQ(e.find("endEndlees"), w.endEndlees);
    EXPECT_FLOAT_EQ(w.startEndlees->transform().position().x, layout.startX);
    EXPECT_FLOAT_EQ(w.endEndlees->transform().position().x, layout.endX);
}

std::string layoutName(const ::testing::TestParamInfo<RoadsideLayout>& p) {
    return "period" + std::to_string(static_cast<int>(p.param.distEndlees));
}
INSTANTIATE_TEST_SUITE_P(Layouts, RoadsideRepeat, ::testing::Values(RoadsideLayout{}, RoadsideLayout{-200.0f, 200.0f, 200.0f, 3}),
                         layoutName);

TEST_F(Roadside, AZeroRepeatDistanceIsRefusedWithAnErrorLine) {
    content::RoadsideWorld w = content::buildRoadside(e, RoadsideLayout{-300.0f, 300.0f, 0.0f, 3});
    EXPECT_EQ(w.root, nullptr);
    EXPECT_EQ(e.objectCount(), 0u);
    EXPECT_EQ(log.errorCount(), 1);
}

// The marker posts stand upright: each copy's up axis is the world's, and the post's foot and
// top (the mesh's lowest and highest vertices) lie one above the other.
TEST_F(Roadside, MarkerPostsStandUpright) {
    content::RoadsideWorld w = content::buildRoadside(e);
    int posts = 0;
    for (auto* r : w.root->getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->gameObject().name() != "MarkerPost") continue;
        ++posts;
        const engine::Transform& t = r->transform();
        EXPECT_NEAR(glm::dot(t.up(), vec3(0, 1, 0)), 1.0f, 1e-5f) << "a post at " << t.position().x << " leans";
        float low = 1e9f, high = -1e9f;
        for (const engine::Vertex& v : r->mesh()->vertices()) {
            low = std::min(low, v.position.y);
            high = std::max(high, v.position.y);
        }
        glm::vec2 foot(0.0f), top(0.0f);
        int nFoot = 0, nTop = 0;
        for (const engine::Vertex& v : r->mesh()->vertices()) {
            glm::vec3 p = t.transformPoint(v.position);
            if (v.position.y < low + 1e-4f) foot += glm::vec2(p.x, p.z), ++nFoot;
            if (v.position.y > high - 1e-4f) top += glm::vec2(p.x, p.z), ++nTop;
        }
        ASSERT_GT(nFoot * nTop, 0);
        EXPECT_LT(glm::distance(foot / static_cast<float>(nFoot), top / static_cast<float>(nTop)), 1e-3f)
            << "a post at " << t.position().x << " leans";
    }
    EXPECT_GT(posts, 0);
}

// Ground and props with the physics world running.
class RoadsideGround : public Roadside {
protected:
    void SetUp() override {
        world = content::buildRoadside(e);
        e.step();
    }
    // The name of the first ancestor (or the object) of the hit collider that is a prop.
    static std::string hitName(const engine::RaycastHit& hit) {
        for (engine::Transform* t = &hit.collider->transform(); t; t = t->parent())
            if (t->gameObject().name() != "Collider") return t->gameObject().name();
        return "";
    }
    engine::PhysicsWorld physics{e};
    content::RoadsideWorld world;
};

TEST_F(RoadsideGround, FeetAndWheelsFindTheGroundEverywhere) {
    struct Case {
        const char* where;
        float x, z, height;
    };
    const float period = 300.0f;
    // On a grid vertex of the dunes the collider's height is exactly the ground's.
    const float duneU = -150.0f + 5.0f * 6.0f, duneZ = 148.0f;
    const Case cases[] = {
        {"road centre", 0.0f, 0.0f, content::kRoadTop},
        {"road near the far end", 1040.0f, -2.0f, content::kRoadTop},
        {"shoulder", -20.0f, 4.6f, 0.0f},
        {"open ground", 12.0f, -40.0f, 0.0f},
        {"tile seam", 150.0f, 66.0f, content::groundHeight(150.0f, 66.0f, period)},
        {"dune", duneU, duneZ, content::groundHeight(duneU, duneZ, period)},
        {"same dune a tile on", duneU + period, duneZ, content::groundHeight(duneU, duneZ, period)},
        {"far dune", -600.0f + 15.0f, -255.0f, content::groundHeight(15.0f, -255.0f, period)},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::raycast(vec3(c.x, 60.0f, c.z), vec3(0, -1, 0), hit, 200.0f)) << c.where;
        EXPECT_NEAR(hit.point.y, c.height, 0.01f) << c.where;
    }
    EXPECT_GT(content::groundHeight(duneU, duneZ, period), 2.0f);
}

TEST_F(RoadsideGround, SolidPropsStopAWalker) {
    struct Case {
        const char* what;
        vec3 from, to;
    };
    // Horizontal rays at chest height from open ground towards each prop (tile 0, then one
    // tile on).
    const Case cases[] = {
        {"TelegraphPole", {-25.0f, 1.2f, 14.0f}, {-25.0f, 1.2f, 10.5f}},
        {"WaterTower", {content::kTowerU - 1.8f, 1.2f, 14.0f}, {content::kTowerU - 1.8f, 1.2f, content::kTowerZ}},
        {"ShedRuin", {100.0f, 1.2f, -14.0f}, {100.0f, 1.2f, -24.0f}},
        {"BusShelter", {-100.0f, 1.2f, 14.0f}, {-100.0f, 1.2f, 7.6f}},
        {"GasPipe", {content::kPipeU + 5.0f, content::kCrouchClearance + 0.3f, -10.0f},
         {content::kPipeU + 5.0f, content::kCrouchClearance + 0.3f, content::kPipeZ}},
        {"ShedRuin", {400.0f, 1.2f, -14.0f}, {400.0f, 1.2f, -24.0f}},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        vec3 d = c.to - c.from;
        ASSERT_TRUE(engine::Physics::raycast(c.from, glm::normalize(d), hit, glm::length(d) + 0.5f)) << c.what;
        EXPECT_EQ(hitName(hit), c.what);
    }
    // Under the pipe, below its clearance, the way is open.
    vec3 under(content::kPipeU + 5.0f, content::kCrouchClearance - 0.05f, -10.0f);
    EXPECT_FALSE(engine::Physics::raycast(under, vec3(0, 0, -1), 10.0f)) << "something below the pipe";
}

TEST_F(RoadsideGround, EachTileHasALadderClimbedFromTheRoadSide) {
    ASSERT_EQ(world.ladders.size(), 7u);
    ASSERT_EQ(world.crouchObstacles.size(), 7u);
    for (std::size_t i = 0; i < world.ladders.size(); ++i) {
        const content::LadderSpot& s = world.ladders[i];
        const float tileX = 300.0f * (static_cast<float>(i) - 3.0f);
        EXPECT_NEAR(s.foot.x, tileX + content::kTowerU, 1e-3f);
        EXPECT_NEAR(s.foot.y, 0.0f, 1e-4f);
        EXPECT_NEAR(s.foot.z, content::kTowerZ - content::kWaterTowerDeckHalf - content::kLadderStandOff, 1e-3f);
        EXPECT_FLOAT_EQ(s.height, content::kWaterTowerDeckTop + content::kLadderAboveDeck);
        ASSERT_NE(s.object, nullptr);
        // The climbing side (local +x) looks back to the road, and the yaw says the same.
        vec3 side = s.object->transform().right();
        EXPECT_NEAR(side.z, -1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(side - engine::math::euler(0, s.yawDegrees, 0) * vec3(1, 0, 0)), 0.0f, 1e-4f);
        // The rails' renderer spans the climb from the ground to the top.
        auto* r = s.object->getComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->mesh()->boundsMin().y, 0.0f, 1e-4f);
        EXPECT_NEAR(r->mesh()->boundsMax().y, s.height, 1e-4f);
    }
    // Where the climber stands, nothing solid is in the way.
    const content::LadderSpot& s = world.ladders[3];
    vec3 stand = s.foot + s.object->transform().right() * 0.6f;
    for (float y : {0.6f, 1.5f, 4.0f, 6.5f})
        EXPECT_TRUE(engine::Physics::overlapSphere(stand + vec3(0, y, 0), 0.35f).empty()) << "at height " << y;
}

} // namespace
