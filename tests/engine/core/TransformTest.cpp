#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;
using glm::vec3;

namespace {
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
    expectVec(child->transform().position(), {12, 0, 0});
    expectVec(child->transform().forward(), {1, 0, 0});
    expectVec(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    expectVec(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectVec(parent->transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    child->transform().setPosition({10, 4, 0});
    expectVec(child->transform().localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
    Engine e;
    GameObject* a = e.createObject("a");
    a->transform().setPosition({5, 0, 0});
    GameObject* b = e.createObject("b");
    b->transform().setPosition({1, 1, 1});
    b->setParent(a);
    expectVec(b->transform().position(), {1, 1, 1});
    expectVec(b->transform().localPosition(), {-4, 1, 1});
    b->setParent(static_cast<GameObject*>(nullptr));
    expectVec(b->transform().position(), {1, 1, 1});
    b->transform().setLocalPosition({0, 0.5f, 0});
    b->setParent(a, false);
    expectVec(b->transform().position(), {5, 0.5f, 0});
}
