#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <set>

using namespace engine;
using glm::vec3;

namespace {
// Compares each component with an absolute tolerance, so eps is in the unit of the values: degrees
// for angles, world units for positions.
void expectVec(vec3 a, vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Euler, ReadBackCases) {
    struct Case {
        vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{100, 0, 0}, {80, 180, 180}},
        {{0, 360, 0}, {0, 0, 0}},
        {{300, 10, 5}, {300, 10, 5}},
        {{45, 200, 300}, {45, 200, 300}},
        // Straight up or down y and z turn about one axis: the whole turn is read back as y.
        {{90, 270, 90}, {90, 180, 0}},
        {{90, 174.2519f, 185.7481f}, {90, 348.5038f, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{270, 40, 10}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        vec3 e = math::eulerAngles(math::euler(c.in));
        expectVec(e, c.out, 0.02f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Euler, RotationOrderIsZThenXThenY) {
    // A vector along z, rotated by x 90 then y 90: z -> -y (x), then -y stays under y.
    vec3 v = math::euler(90, 90, 0) * vec3(0, 0, 1);
    expectVec(v, {0, -1, 0});
    // y 90 turns forward into right (left-handed, y up).
    expectVec(math::euler(0, 90, 0) * vec3(0, 0, 1), {1, 0, 0});
    // z then x: x axis rotated z 90 becomes y, then x 90 turns y into z.
    expectVec(math::euler(90, 0, 90) * vec3(1, 0, 0), {0, 0, 1});
}

TEST(Euler, RoundTripsThroughTheTransformPerAxis) {
    Engine e;
    Transform& t = e.createObject("o")->transform();
    t.setEulerAngles({10, 20, 30});
    vec3 a = t.eulerAngles();
    // Changing one axis and writing all three back works only if the other two read back as they
    // were set, not as another triple for the same rotation.
    a.y = 200;
    t.setEulerAngles(a);
    expectVec(t.eulerAngles(), {10, 200, 30});
}

TEST(Transform, WorldAndLocalConversionsThroughAParent) {
    Engine e;
    GameObject* parent = e.createObject("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = e.createObject("c", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the turn of 90 about
    // y makes it (2, 0, 0), and the parent's position gives (12, 0, 0).
    expectVec(child->transform().position(), {12, 0, 0});
    expectVec(child->transform().forward(), {1, 0, 0});
    expectVec(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions take the rotation but not the scale of 2, so a unit vector stays a unit vector
    // both ways.
    expectVec(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectVec(parent->transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // Setting a world position solves for the local one: the offset (0, 4, 0) is unaffected by the
    // turn about y and is halved by the parent's scale.
    child->transform().setPosition({10, 4, 0});
    expectVec(child->transform().localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
    Engine e;
    GameObject* a = e.createObject("a");
    a->transform().setPosition({5, 0, 0});
    GameObject* b = e.createObject("b");
    b->transform().setPosition({1, 1, 1});
    // By default the world pose is kept and the local one is recomputed: (1, 1, 1) - (5, 0, 0) =
    // (-4, 1, 1).
    b->setParent(a);
    expectVec(b->transform().position(), {1, 1, 1});
    expectVec(b->transform().localPosition(), {-4, 1, 1});
    // A null parent detaches the object, again with its world pose kept.
    b->setParent(static_cast<GameObject*>(nullptr));
    expectVec(b->transform().position(), {1, 1, 1});
    b->transform().setLocalPosition({0, 0.5f, 0});
    // With false the local pose is kept instead, so the object jumps to the parent's position plus
    // (0, 0.5, 0).
    b->setParent(a, false);
    expectVec(b->transform().position(), {5, 0.5f, 0});
}

namespace {

// The world matrix recomputed from the local poses up the parents, without any cache.
glm::mat4 uncachedWorld(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    // The recursion ends at an object without a parent, whose local matrix is its world matrix.
    return t.parent() ? uncachedWorld(*t.parent()) * local : local;
}

// A three-level hierarchy with a separate object beside it. The members are initialised in
// declaration order, so the engine must come first and each parent before its child.
struct Chain {
    Engine e;
    GameObject* root = e.createObject("root");
    GameObject* mid = e.createObject("mid", root);
    GameObject* leaf = e.createObject("leaf", mid);
    GameObject* other = e.createObject("other");
    Chain() {
        leaf->transform().setLocalPosition({0, 1, 2});
        mid->transform().setLocalPosition({3, 0, 0});
        other->transform().setPosition({-7, 2, 0});
    }
};

struct ChainChange {
    const char* what;
    void (*apply)(Chain&);
};

// The changes are applied one after another to the same chain, so their order matters. Moving the
// other parent reaches the leaf only because the middle object was put under it just before, and
// detaching the leaf comes last because no change above could reach it afterwards.
const ChainChange kChanges[] = {
    {"root moves", [](Chain& c) { c.root->transform().setPosition({10, 0, 0}); }},
    {"middle turns", [](Chain& c) { c.mid->transform().setLocalEulerAngles({0, 90, 0}); }},
    {"root scales", [](Chain& c) { c.root->transform().setLocalScale({2, 2, 2}); }},
    {"leaf moves itself", [](Chain& c) { c.leaf->transform().setLocalPosition({1, 0, 0}); }},
    {"middle goes under another parent, world pose kept", [](Chain& c) { c.mid->setParent(c.other); }},
    {"the other parent moves", [](Chain& c) { c.other->transform().translate({0, 5, 0}); }},
    {"leaf goes under the root, local pose kept", [](Chain& c) { c.leaf->setParent(c.root, false); }},
    {"leaf is detached", [](Chain& c) { c.leaf->setParent(static_cast<GameObject*>(nullptr)); }},
};

} // namespace

TEST(Transform, CachedWorldPoseFollowsEveryChangeAboveIt) {
    Chain c;
    for (const ChainChange& change : kChanges) {
        c.leaf->transform().position(); // read, so that a stale cache would show
        change.apply(c);
        const Transform& t = c.leaf->transform();
        glm::mat4 expected = uncachedWorld(t);
        // glm matrices are indexed by column first, then row; column 3 holds the translation and
        // column 2 the z axis.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) EXPECT_NEAR(t.localToWorldMatrix()[col][row], expected[col][row], 1e-4f) << change.what;
        expectVec(t.position(), vec3(expected[3]), 1e-4f);
        // The world scale is expected to be the plain component-wise product of the scales up the
        // chain.
        expectVec(t.lossyScale(), t.parent() ? t.parent()->lossyScale() * t.localScale() : t.localScale(), 1e-5f);
        // The z column still carries the scale, so it is normalised before it is compared with the
        // unit forward vector.
        expectVec(t.forward(), glm::normalize(vec3(expected[2])), 1e-4f);
    }
}

TEST(Transform, VersionChangesWithEveryChangeAboveAndNeverRepeats) {
    Chain c;
    // Holds every version seen so far. insert() reports false for a value already present, so
    // going back to an older version fails as surely as not changing at all.
    std::set<std::uint64_t> seen{c.leaf->transform().version()};
    EXPECT_EQ(c.leaf->transform().version(), *seen.begin()) << "reading changes nothing";
    for (const ChainChange& change : kChanges) {
        change.apply(c);
        std::uint64_t v = c.leaf->transform().version();
        EXPECT_TRUE(seen.insert(v).second) << change.what << ": a version seen before";
    }
    // Moving from one parent to another with as many changes behind it gives a new version too.
    GameObject* twin = c.e.createObject("twin");
    // Both parents stand at the same position, so the new version has to come from the change of
    // parent and not from a difference in position.
    twin->transform().setPosition(c.root->transform().position());
    c.leaf->setParent(c.root, false);
    std::uint64_t underRoot = c.leaf->transform().version();
    c.leaf->setParent(twin, false);
    EXPECT_NE(c.leaf->transform().version(), underRoot);
    std::uint64_t v = c.leaf->transform().version();
    // The middle object still hangs under this one, but the leaf no longer does, so its version
    // must stay.
    c.other->transform().translate({1, 0, 0});
    EXPECT_EQ(c.leaf->transform().version(), v) << "an unrelated object moved";
}

namespace {
// Counts the calls only, which is enough to tell one notification from none or two.
struct CountingWatcher : ObjectWatcher {
    int poses = 0, layers = 0;
    void poseChanged(GameObject&) override { ++poses; }
    void layerChanged(GameObject&) override { ++layers; }
};
} // namespace

TEST(Transform, WatchersHearOfEachChangeOnceUntilThePoseIsReadAgain) {
    Chain c;
    CountingWatcher w;
    c.leaf->addWatcher(&w);
    // Reading the version counts as reading the pose, so the next change is reported.
    c.leaf->transform().version();
    c.root->transform().translate({1, 0, 0});
    EXPECT_EQ(w.poses, 1) << "a change two levels up";
    c.mid->transform().translate({1, 0, 0});
    EXPECT_EQ(w.poses, 1) << "not again while the pose has not been read";
    c.leaf->transform().version();
    c.mid->setParent(c.other);
    EXPECT_EQ(w.poses, 2) << "a new parent above";
    c.leaf->setLayer(4);
    c.leaf->setLayer(4);
    EXPECT_EQ(w.layers, 1) << "the same layer again is no change";
    c.leaf->removeWatcher(&w);
    // Read once more after the removal: otherwise the watcher would stay silent simply because the
    // pose was unread, and the unchanged count would prove nothing.
    c.leaf->transform().version();
    c.leaf->transform().translate({1, 0, 0});
    c.leaf->setLayer(5);
    EXPECT_EQ(w.poses, 2);
    EXPECT_EQ(w.layers, 1);
}

// A body at rest sets the pose it already has every step: that must not count as a move, and a
// real one must land exactly where setPosition then setRotation would put it.
TEST(Transform, SettingPositionAndRotationTogetherIsAChangeOnlyWhenThePoseDiffers) {
    Chain c;
    // The parent is turned and scaled so that converting the world pose into a local one involves
    // real arithmetic and rounding.
    c.mid->transform().setLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    c.mid->transform().setLocalScale(glm::vec3(2.0f));
    CountingWatcher w;
    c.leaf->addWatcher(&w);
    Transform& t = c.leaf->transform();
    t.version();
    const glm::vec3 p = t.position() + glm::vec3(0.3f, -1.0f, 2.0f);
    const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)));
    // The twin starts from the same local pose under the same parent and takes the two separate
    // setters. The results are compared with exact equality, so the combined call has to round the
    // same way.
    GameObject* twin = c.e.createObject("twin", c.mid);
    twin->transform().setLocalPosition(t.localPosition());
    twin->transform().setLocalRotation(t.localRotation());
    twin->transform().setPosition(p);
    twin->transform().setRotation(q);
    t.setPositionAndRotation(p, q);
    EXPECT_EQ(t.localPosition(), twin->transform().localPosition());
    EXPECT_EQ(t.localRotation(), twin->transform().localRotation());
    EXPECT_EQ(w.poses, 1);
    const std::uint64_t v = t.version();
    t.setPositionAndRotation(p, q);
    EXPECT_EQ(t.version(), v) << "the same pose again";
    EXPECT_EQ(w.poses, 1);
    // A shift of one thousandth is already a real move; the comparison with the current pose must
    // not swallow it.
    t.setPositionAndRotation(p + glm::vec3(0, 0, 1e-3f), q);
    EXPECT_NE(t.version(), v);
    EXPECT_EQ(w.poses, 2);
}
