// The pure rules of the physics world: mass properties from collider parts and which pairs may
// touch, each as a table of cases with the edges.
#include "engine/physics/MassProperties.h"
#include "engine/physics/PairRules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A box part of the given size centred at c, unrotated, with a box's unit inertia.
MassPart box(glm::vec3 c, glm::vec3 size) {
    // Inertia of a solid box per unit of mass: on each axis, the sum of the squares of the other
    // two sides over 12. A 1x1x1 box gives 2/12 = 1/6 on every axis; a 2x1x1 box gives 1/6 about x
    // and 5/12 about y and z.
    glm::vec3 s2 = size * size;
    glm::vec3 li = glm::vec3(s2.y + s2.z, s2.x + s2.z, s2.x + s2.y) / 12.0f;
    return {c - size * 0.5f, c + size * 0.5f, glm::quat(1, 0, 0, 0), li};
}

// One row of the mass table: parts and chosen go into compoundMass, centre and inertia are what
// must come out.
struct MassCase {
    std::string name;
    std::vector<MassPart> parts;
    std::optional<glm::vec3> chosen;
    glm::vec3 centre;
    std::optional<glm::vec3> inertia; // none: the case is about the centre
};

std::vector<MassCase> massCases() {
    constexpr float kSixth = 1.0f / 6.0f;
    // Must equal the kept value in the test below, which is the one passed to compoundMass; the
    // rows without parts expect it back unchanged.
    const MassProperties kept{{9, 9, 9}, {7, 7, 7}};
    MassPart turned = box({0, 0, 0}, {2, 1, 1});
    // A quarter turn about z swaps the x and y inertia of the 2x1x1 box, from (1/6, 5/12, 5/12) to
    // (5/12, 1/6, 5/12). The helper knows nothing of rotation, so the bounds have to be set by
    // hand to match.
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The part's box in the body's frame is turned too: 1 wide, 2 tall.
    turned.boxMin = {-0.5f, -1.0f, -0.5f};
    turned.boxMax = {0.5f, 1.0f, 0.5f};
    MassPart point{{0, 0, 0}, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 0}};
    // Expected inertias are per unit of total mass, with parts weighted by volume. For volumes 1
    // at x = -1 and 2 at x = 2 the centre is (-1 + 4) / 3 = 1, so the parts lie 2 and 1 away.
    // About y that gives (1/6 + 4 + 2 * (5/12 + 1)) / 3 = 7/3, while x, along the offset, stays
    // 1/6. The flat part has volume 0.001, which puts the centre at 3 / 1.001, about 2.997.
    return {
        {"no parts: a body without solid colliders keeps what it had", {}, std::nullopt, kept.centre, kept.inertia},
        {"no parts, a chosen centre: still kept until a collider comes", {}, glm::vec3(1, 2, 3), kept.centre, kept.inertia},
        {"one unit box", {box({0, 0, 0}, {1, 1, 1})}, std::nullopt, {0, 0, 0}, glm::vec3(kSixth)},
        {"two equal boxes: centre between them, parallel axes", {box({-1, 0, 0}, {1, 1, 1}), box({1, 0, 0}, {1, 1, 1})},
         std::nullopt, {0, 0, 0}, glm::vec3(kSixth, kSixth + 1.0f, kSixth + 1.0f)},
        {"twice the volume weighs twice", {box({-1, 0, 0}, {1, 1, 1}), box({2, 0, 0}, {2, 1, 1})}, std::nullopt,
         {1, 0, 0}, glm::vec3(kSixth, (kSixth + 4.0f + 2.0f * (5.0f / 12.0f + 1.0f)) / 3.0f,
                              (kSixth + 4.0f + 2.0f * (5.0f / 12.0f + 1.0f)) / 3.0f)},
        {"a chosen centre wins and the inertia is taken about it", {box({0, 0, 0}, {1, 1, 1})}, glm::vec3(0, -1, 0),
         {0, -1, 0}, glm::vec3(kSixth + 1.0f, kSixth, kSixth + 1.0f)},
        {"a flat part weighs as 1 mm thick", {box({0, 0, 0}, {1, 0, 1}), box({3, 0, 0}, {1, 1, 1})}, std::nullopt,
         {3.0f / 1.001f, 0, 0}, std::nullopt},
        {"a turned part turns its inertia", {turned}, std::nullopt, {0, 0, 0}, glm::vec3(5.0f / 12.0f, kSixth, 5.0f / 12.0f)},
        {"no axis under the floor", {point}, std::nullopt, {0, 0, 0}, glm::vec3(1e-4f)},
    };
}

} // namespace

TEST(Rules, MassPropertiesFromTheParts) {
    const MassProperties kept{{9, 9, 9}, {7, 7, 7}};
    for (const MassCase& c : massCases()) {
        SCOPED_TRACE(c.name);
        MassProperties m = compoundMass(c.parts, c.chosen, kept);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.centre[i], c.centre[i], 1e-4f) << "centre axis " << i;
        if (!c.inertia) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.inertia[i], (*c.inertia)[i], 1e-4f) << "inertia axis " << i;
    }
}

namespace {

// Only the addresses matter, as they serve as body ids; the values are never read.
const int kBodyA = 1, kBodyB = 2; // two bodies, told apart by address

// The default side is a solid collider that does not move and has no body; the other builders
// change only the fields in which they differ from it.
PairSide staticCollider() { return {}; }
PairSide staticTrigger() {
    PairSide s;
    s.trigger = true;
    return s;
}
PairSide dynamicBody(float mass, const void* id = &kBodyA) {
    PairSide s;
    s.moving = s.dynamic = true;
    s.body = id;
    s.mass = mass;
    return s;
}
// Moving but not dynamic. It uses kBodyB so that, paired with a default dynamicBody, the two count
// as different bodies.
PairSide kinematicBody(float mass) {
    PairSide s;
    s.moving = true;
    s.body = &kBodyB;
    s.mass = mass;
    return s;
}
// The id names the body that carries the trigger: the same address as the other side makes it that
// body's own trigger.
PairSide attachedTrigger(const void* id) {
    PairSide s;
    s.moving = s.trigger = true;
    s.body = id;
    s.mass = 5.0f;
    return s;
}
PairSide controller() {
    PairSide s;
    s.moving = s.controller = true;
    return s;
}
// Takes kBodyB so that its pairing with a default dynamicBody is refused for the missing colliders
// and not for being the same body.
PairSide bodyWithoutColliders() {
    PairSide s = dynamicBody(5.0f, &kBodyB);
    s.solid = false;
    return s;
}

struct PairCase {
    const char* name;
    PairFacts facts;
    bool allowed;
};

// The flags after the two sides are, in order, layersCollide, aCarriesB and bCarriesA. A plain
// pair has layers that collide and nobody carrying.
PairFacts pair(PairSide a, PairSide b) { return {a, b, true, false, false}; }
PairFacts apart(PairFacts f) {
    f.layersCollide = false;
    return f;
}
// Like apart, works on a copy, so it can wrap a call to pair. Side a is the carrier, so the
// controller has to be given first.
PairFacts carried(PairFacts f) {
    f.aCarriesB = true;
    return f;
}

// Where several rules could refuse a pair, the row keeps the others satisfied: the carried body
// weighs 50, so only the carrying can refuse it. The mass limit itself is on the allowed side:
// 1.99 is refused, kPassThroughMass is not. The light kinematic body is refused here although
// passesThrough is false for it, so a refused pair does not mean that the walker goes through.
std::vector<PairCase> pairCases() {
    return {
        {"two static colliders", pair(staticCollider(), staticCollider()), false},
        {"a static trigger and a static collider: nothing moves", pair(staticTrigger(), staticCollider()), false},
        {"a dynamic body and a static collider", pair(dynamicBody(5), staticCollider()), true},
        {"a dynamic body on layers kept apart", apart(pair(dynamicBody(5), staticCollider())), false},
        {"a kinematic body and a static collider", pair(kinematicBody(5), staticCollider()), false},
        {"a kinematic body and a static trigger", pair(kinematicBody(5), staticTrigger()), true},
        {"a body and its own attached trigger", pair(dynamicBody(5), attachedTrigger(&kBodyA)), false},
        {"a body and another body's attached trigger", pair(dynamicBody(5), attachedTrigger(&kBodyB)), true},
        {"a body without colliders", pair(bodyWithoutColliders(), dynamicBody(5)), false},
        {"a controller and a static collider (its sweeps see them)", pair(controller(), staticCollider()), false},
        {"a controller and a static trigger", pair(controller(), staticTrigger()), true},
        {"a controller and a heavy loose body", pair(controller(), dynamicBody(50)), true},
        {"a controller and a body just under the pass-through mass", pair(controller(), dynamicBody(1.99f)), false},
        {"a controller and a body at exactly the pass-through mass", pair(controller(), dynamicBody(kPassThroughMass)), true},
        {"a light loose body and a controller, the other way round", pair(dynamicBody(0.5f), controller()), false},
        {"a controller and a light kinematic body", pair(controller(), kinematicBody(0.5f)), false},
        {"a controller and a heavy body it carries", carried(pair(controller(), dynamicBody(50))), false},
        {"a controller and a light attached trigger: triggers still fire", pair(controller(), attachedTrigger(&kBodyB)), true},
    };
}

} // namespace

TEST(Rules, WhichPairsMayTouch) {
    for (const PairCase& c : pairCases()) {
        EXPECT_EQ(pairAllowed(c.facts), c.allowed) << c.name;
        // The carry flags change places along with the sides. If they stayed put, the carried row
        // would say that the body carries the controller, which is a different case.
        PairFacts swapped{c.facts.b, c.facts.a, c.facts.layersCollide, c.facts.bCarriesA, c.facts.aCarriesB};
        EXPECT_EQ(pairAllowed(swapped), c.allowed) << c.name << ", sides swapped";
    }
}

TEST(Rules, TheWalkerPassesThroughLightLooseBodiesOnly) {
    // loose is the first argument of passesThrough. The same 0.3 mass appears with it true and
    // false, so mass alone cannot decide the answer.
    struct Case {
        const char* name;
        bool loose;
        float mass;
        bool through;
    } cases[] = {
        {"a bottle", true, 0.3f, true},
        {"just under the limit", true, 1.999f, true},
        {"exactly at the limit", true, kPassThroughMass, false},
        {"a crate", true, 8.0f, false},
        {"a light kinematic body blocks", false, 0.3f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(passesThrough(c.loose, c.mass), c.through) << c.name;
}
