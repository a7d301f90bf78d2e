/*
 * Checks joints by running whole scenes and measuring where the jointed bodies end up. The grab
 * tests tie a box to a kinematic hand through grab() and use gap() to see how far the box trails
 * it, with and without a linear limit. The hinge and slider tests leave the joint without a
 * connected body, so it holds to the world, and push off-centre each frame to show that only the
 * allowed motion happens and that it stops at the limit.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SliderJoint.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::PhysicsScene;

namespace {

// The grab joint as the drag controller sets it up.
ConfigurableJoint* grab(Rigidbody* body, Rigidbody* hand, bool fixedBody = false) {
    // With fixedBody false the joint gets a turning drive and a 0.15 limit on each linear axis;
    // with true it has only the linear pull, so nothing but the drive closes the distance.
    auto* j = body->gameObject().addComponent<ConfigurableJoint>();
    // Turned off so that the connected anchor set below stays at the hand's origin.
    j->setAutoConfigureConnectedAnchor(false);
    JointDrive pull{80.0f, 32.0f, std::numeric_limits<float>::infinity()};
    j->xDrive = j->yDrive = j->zDrive = pull;
    j->setConnectedBody(hand);
    j->setAnchor(glm::vec3(0.0f));
    j->setConnectedAnchor(glm::vec3(0.0f));
    if (!fixedBody) {
        JointDrive turn{100.0f, 40.0f, std::numeric_limits<float>::infinity()};
        j->angularXDrive = j->angularYZDrive = turn;
        j->xMotion = j->yMotion = j->zMotion = JointMotion::Limited;
        j->linearLimit.limit = 0.15f;
    }
    return j;
}

// The hand has no collider, so it can't push the carried body or hold it up; only the joint links
// them.
Rigidbody* hand(PhysicsScene& s, glm::vec3 at) {
    GameObject* h = s.object("Hand", at);
    auto* rb = h->addComponent<Rigidbody>();
    rb->setKinematic(true);
    return rb;
}

// Both grab anchors are zero, so the distance between the two origins is also the joint's stretch
// and can be compared directly with its limit.
float gap(Rigidbody* a, Rigidbody* b) { return glm::length(a->transform().position() - b->transform().position()); }

} // namespace

TEST(Joint, GrabDrivesPullABodyToWithinTheLimitOfTheHand) {
    struct Case {
        float mass;
        bool gravity;
    };
    for (Case c : {Case{1.0f, false}, Case{1.0f, true}, Case{0.05f, false}, Case{30.0f, true}}) {
        PhysicsScene s;
        s.ground();
        Rigidbody* h = hand(s, {0.0f, 1.5f, 0.0f});
        // Starts about 2.2 units from the hand, far outside the 0.15 limit, and has one second to
        // get inside it whatever its mass.
        Rigidbody* can = s.box("Canister", {1.5f, 0.2f, 1.0f}, c.mass, glm::vec3(0.4f));
        can->setUseGravity(c.gravity);
        grab(can, h);
        s.seconds(1.0);
        EXPECT_LE(gap(can, h), 0.151f) << c.mass << " kg, gravity " << c.gravity;
        // Carried: the hand walks off and turns; the body keeps up and keeps its attitude.
        for (int i = 0; i < 120; ++i) {
            h->transform().translate({0.0f, 0.0f, 1.5f / 60.0f});
            h->transform().rotate({0.0f, 0.5f, 0.0f});
            s.engine.step();
            // Looser than the 0.151 used at rest, since the body may lag while the hand moves
            // 0.025 units a frame.
            ASSERT_LE(gap(can, h), 0.2f) << c.mass << " kg, frame " << i;
        }
        s.seconds(1.0);
        EXPECT_LE(gap(can, h), 0.151f) << c.mass;
        glm::quat rel = glm::inverse(h->transform().rotation()) * can->transform().rotation();
        // The absolute value is taken because q and -q are the same rotation. A w of 0.99 allows
        // about 16 degrees between body and hand.
        EXPECT_GT(std::abs(rel.w), 0.99f) << c.mass << " kg: it turned with the hand";
    }
}

TEST(Joint, ABodyCarriedAtASteadySpeedTrailsTheHandInsteadOfRunningAhead) {
    PhysicsScene s;
    Rigidbody* h = hand(s, {0.0f, 1.5f, 0.0f});
    Rigidbody* can = s.box("Canister", {0.0f, 1.5f, 0.0f}, 6.0f, glm::vec3(0.5f));
    can->setUseGravity(false);
    grab(can, h);
    s.seconds(1.0);
    // 6 m/s sideways, as a quick turn of the view swings the hand.
    for (int i = 0; i < 60; ++i) {
        h->transform().translate({0.1f, 0.0f, 0.0f});
        s.engine.step();
        float lead = can->position().x - h->position().x;
        // The first 40 frames are left for the body to settle into the steady motion. A negative
        // lead means it trails, which is allowed by any amount here.
        if (i >= 40) {
            ASSERT_LE(lead, 0.01f) << "frame " << i;
        }
    }
}

TEST(Joint, LinearDriveAloneHasNoLimit) {
    PhysicsScene s;
    Rigidbody* h = hand(s, {0.0f, 2.0f, 0.0f});
    Rigidbody* door = s.box("Door", {3.0f, 2.0f, 0.0f}, 5.0f);
    door->setUseGravity(false);
    grab(door, h, true);
    s.oneStep();
    EXPECT_GT(gap(door, h), 2.5f) << "no limit snaps it in";
    s.seconds(3.0);
    // Tighter than the 0.15 limit of the other grabs, so the drive has to pull right to the
    // centre.
    EXPECT_LT(gap(door, h), 0.05f) << "the spring pulls it all the way";
}

TEST(Joint, RemovingTheJointLetsTheBodyGo) {
    PhysicsScene s;
    s.ground();
    Rigidbody* h = hand(s, {0.0f, 2.0f, 0.0f});
    Rigidbody* can = s.box("Canister", {0.0f, 2.0f, 0.0f}, 1.0f, glm::vec3(0.4f));
    ConfigurableJoint* j = grab(can, h);
    s.seconds(1.0);
    EXPECT_LE(gap(can, h), 0.151f);
    s.engine.destroy(j);
    s.seconds(2.0);
    EXPECT_NEAR(can->transform().position().y, 0.2f, 0.03f) << "dropped to the ground";
    EXPECT_EQ(can->gameObject().getComponent<ConfigurableJoint>(), nullptr);
}

TEST(Joint, HingedDoorSwingsAboutItsAxisWithinItsLimits) {
    PhysicsScene s;
    Rigidbody* door = s.box("Door", {0.5f, 1.0f, 0.0f}, 10.0f, {1.0f, 2.0f, 0.1f});
    auto* hinge = door->gameObject().addComponent<HingeJoint>();
    hinge->setAxis({0.0f, 1.0f, 0.0f});
    hinge->setAnchor({-0.5f, 0.0f, 0.0f}); // the left edge, on the world
    hinge->useLimits = true;
    hinge->minAngle = -90.0f;
    hinge->maxAngle = 90.0f;
    for (int i = 0; i < 120; ++i) { // pushed at its free edge
        // The push follows the door's own forward, so it stays square to the panel as it turns.
        // Its lever arm is the full 1 unit width, giving a torque of 20, enough to reach the limit
        // well before the 120 frames are over.
        door->addForceAtPosition(door->transform().forward() * 20.0f, door->transform().transformPoint({0.5f, 0.0f, 0.0f}));
        s.engine.step();
    }
    glm::vec3 edge = door->transform().transformPoint({-0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(glm::length(edge - glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 0.02f) << "the hinge stays put";
    EXPECT_NEAR(door->transform().position().y, 1.0f, 0.02f) << "it hangs on the hinge against gravity";
    EXPECT_NEAR(std::abs(hinge->angle()), 90.0f, 3.0f) << "swung open to the limit";
    glm::vec3 e = math::eulerAngles(door->transform().rotation());
    EXPECT_NEAR(std::abs(e.x), 0.0f, 1.0f);
}

TEST(Joint, SliderMovesAlongItsAxisOnly) {
    PhysicsScene s;
    Rigidbody* drawer = s.box("Drawer", {0.0f, 1.0f, 0.0f}, 5.0f, {0.6f, 0.2f, 0.6f});
    drawer->setUseGravity(false);
    auto* slide = drawer->gameObject().addComponent<SliderJoint>();
    slide->setAxis({0.0f, 0.0f, 1.0f});
    slide->useLimits = true;
    slide->minDistance = 0.0f;
    slide->maxDistance = 0.5f;
    for (int i = 0; i < 90; ++i) { // pulled at a corner, partly across its axis
        // The offset (0.3, 0.1, 0.3) crossed with the force gives a torque of (0.4, -2.1, 0.3), so
        // the drawer is pushed off its axis and twisted about all three at once.
        drawer->addForceAtPosition({3.0f, 2.0f, 10.0f}, drawer->transform().transformPoint({0.3f, 0.1f, 0.3f}));
        s.engine.step();
    }
    glm::vec3 p = drawer->transform().position();
    EXPECT_NEAR(p.z, 0.5f, 0.02f) << "out to the limit";
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.y, 1.0f, 0.01f);
    // A w of 0.999 leaves room for about 5 degrees of turn.
    EXPECT_GT(std::abs(drawer->transform().rotation().w), 0.999f) << "no turning";
    EXPECT_NEAR(slide->position(), 0.5f, 0.02f);
}
