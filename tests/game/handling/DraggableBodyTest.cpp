// Draggable bodies on their own: which handle is held, which bodies count as fixed, and what
// letting go does to the body.
#include "engine/physics/SliderJoint.h"
#include "tests/game/handling/HandlingFixture.h"

namespace handling_test {
namespace {

using Grabbex::DraggableRigidbody;
using Grabbex::DraggableRigidbodyHandle;

// Bodies are built in code, stepped once so that their components start, and then grabbed or
// queried directly, without the controller. Whether a body is fixed depends on its own kinematic
// flag and on what its joints lead to, and that answer in turn limits the push a throw gives it.
// The helpers supply the two things a draggable body can be linked to: handles below it in the
// hierarchy, and plain bodies that can end a chain of joints. Cases that share a scene are placed
// 3 units apart along x so that their boxes do not touch.
class DraggableBodyTest : public HandlingFixture {
protected:
    // The handle becomes a child of the body, which is where FindHandles looks for it, and its
    // local position is what it later reports as its grab offset.
    DraggableRigidbodyHandle* handle(DraggableRigidbody* body, const char* name, vec3 local) {
        engine::GameObject* o = e.createObject(name, &body->gameObject());
        o->transform().setLocalPosition(local);
        return o->addComponent<DraggableRigidbodyHandle>();
    }
    // Has no draggable component, so a chain of joints ends here and only the kinematic flag
    // decides whether it holds. Without gravity a dynamic one stays in place too.
    engine::Rigidbody* plainBody(vec3 pos, bool kinematic) {
        engine::GameObject* o = e.createObject("Frame");
        o->transform().setPosition(pos);
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setKinematic(kinematic);
        rb->setUseGravity(false);
        return rb;
    }
};

TEST_F(DraggableBodyTest, TheHandleNearestToTheHandIsHeldAndTiesGoToTheEarlierOne) {
    DraggableRigidbody* body = looseBox("Box", vec3(0, 2, 5));
    // Without gravity the box stays at its height during the step below, which keeps the distances
    // in the table exact.
    body->GetRigidbody()->setUseGravity(false);
    EXPECT_EQ(body->GetHandle(vec3(0)), body) << "without handles the body itself";
    EXPECT_EQ(body->GetHandle(vec3(0))->GrabOffset(), vec3(0));

    DraggableRigidbodyHandle* a = handle(body, "A", vec3(-0.5f, 0, 0));
    DraggableRigidbodyHandle* b = handle(body, "B", vec3(0.5f, 0, 0));
    DraggableRigidbodyHandle* c = handle(body, "C", vec3(0, 0.5f, 0));
    body->FindHandles();
    // The second call is deliberate: searching again must not list a handle twice.
    body->FindHandles();
    ASSERT_EQ(body->m_handles.size(), 3u) << "each handle listed once";
    e.step();
    EXPECT_EQ(a->RigidbodyDrag(), body) << "claimed at start";
    EXPECT_EQ(b->GrabOffset(), vec3(0.5f, 0, 0));

    struct Case {
        vec3 hand;
        DraggableRigidbodyHandle* expected;
    };
    // With the box at (0, 2, 5) the handles lie at x -0.5, x 0.5 and y 2.5. From (0, 1, 5), A and
    // B are both about 1.12 away and C is 1.5, so A wins by coming first in the list.
    const Case cases[] = {
        {vec3(0, 2, 5), a},          // all three equally near: the first listed
        {vec3(0, 1, 5), a},          // A and B tie, C is farther
        {vec3(0.7f, 2, 5), b},
        {vec3(0, 3, 5), c},
    };
    for (const Case& k : cases) EXPECT_EQ(body->GetHandle(k.hand), k.expected) << k.hand.x << " " << k.hand.y;
}

TEST_F(DraggableBodyTest, AFixedBodyIsKinematicOrTiedThroughItsBaseJointsToAKinematicBody) {
    // kWorld means a joint with no connected body. Such a joint does not make a body fixed by
    // itself; the body must also be kinematic.
    enum Tie { kNone, kWorld, kPlain, kDraggable };
    struct Case {
        const char* what;
        bool selfKinematic;
        Tie tie;
        bool endKinematic; // the body at the far end of the tie
        bool fixed;
    };
    const Case cases[] = {
        {"free body", false, kNone, false, false},
        {"kinematic body", true, kNone, false, true},
        {"hinged to the world, unlocked", false, kWorld, false, false},
        {"hinged to the world, locked", true, kWorld, false, true},
        {"hinged to a kinematic frame", false, kPlain, true, true},
        {"hinged to a dynamic frame", false, kPlain, false, false},
        {"chain to a kinematic frame", false, kDraggable, true, true},
        {"chain to a dynamic frame", false, kDraggable, false, false},
    };
    float x = 0.0f;
    for (const Case& k : cases) {
        x += 3.0f;
        DraggableRigidbody* body = looseBox(k.what, vec3(x, 3, 3));
        body->GetRigidbody()->setKinematic(k.selfKinematic);
        if (k.tie != kNone) {
            // The joints differ in kind on purpose, a hinge here and a slider on the middle body,
            // so the search has to go through their common base type.
            auto* joint = body->gameObject().addComponent<engine::HingeJoint>();
            if (k.tie == kPlain) joint->setConnectedBody(plainBody(vec3(x, 5, 3), k.endKinematic));
            if (k.tie == kDraggable) {
                // body -> middle (draggable, dynamic) -> end
                DraggableRigidbody* middle = looseBox("Middle", vec3(x, 4, 3));
                // The middle body is dynamic itself, so a search that stopped after one joint
                // would call both chains loose. Only the frame at the far end tells them apart.
                middle->gameObject().addComponent<engine::SliderJoint>()->setConnectedBody(
                    plainBody(vec3(x, 5, 3), k.endKinematic));
                joint->setConnectedBody(middle->GetRigidbody());
            }
        }
        e.step();
        EXPECT_EQ(body->IsFixed(), k.fixed) << k.what;
    }
}

TEST_F(DraggableBodyTest, AThrowPushesWithTwentyTimesTheReleaseVectorCappedAtTenTimesTheMassForFixedBodies) {
    struct Case {
        const char* what;
        float mass;
        bool fixed;
        vec3 release;
        vec3 velocityChange;
    };
    // The speed gained is the push divided by the mass. A free 5 kg body gets 20 / 5 = 4. The
    // fixed 0.4 kg body would get 20 * 0.5 = 10, is cut to 10 * 0.4 = 4, and so gains 4 / 0.4 =
    // 10. At 2 kg the limit is 20, so the whole 10 goes through and gives 5.
    const Case cases[] = {
        {"free, 1 kg", 1.0f, false, vec3(1, 0, 0), vec3(20, 0, 0)},
        {"free, 5 kg", 5.0f, false, vec3(1, 0, 0), vec3(4, 0, 0)},
        {"fixed, 0.4 kg, capped", 0.4f, true, vec3(0.5f, 0, 0), vec3(10, 0, 0)},   // 10 cut to 4
        {"fixed, 2 kg, under the cap", 2.0f, true, vec3(0, 0, 0.5f), vec3(0, 0, 5)}, // 10 is the cap
    };
    float x = 0.0f;
    for (const Case& k : cases) {
        x += 3.0f;
        DraggableRigidbody* body = looseBox(k.what, vec3(x, 3, 3), k.mass);
        body->GetRigidbody()->setUseGravity(false);
        body->m_onReleaseClips = {throwClip};
        // The body is fixed through a joint and not by its own kinematic flag, because a kinematic
        // body would not take up the push.
        if (k.fixed) body->gameObject().addComponent<engine::SliderJoint>()->setConnectedBody(plainBody(vec3(x, 5, 3), true));
        e.step();
        ASSERT_EQ(body->IsFixed(), k.fixed) << k.what;
        body->OnGrabStart(body);
        body->OnGrabEnd(body, true, k.release);
        // Read straight after the release with no step between, so neither the joint nor the
        // solver has changed the speed yet.
        glm::vec3 v = body->GetRigidbody()->velocity();
        EXPECT_NEAR(glm::distance(v, k.velocityChange), 0.0f, 1e-3f) << k.what << ": " << v.x << " " << v.z;
        EXPECT_EQ(playing(throwClip), 1) << k.what;
        e.destroy(&body->gameObject());
        // Longer than the 0.2 second throw sound, so the next case starts with none playing.
        seconds(0.3);
    }
}

TEST_F(DraggableBodyTest, APlainReleaseRestoresTheSettingsWithNoPushAndNoSound) {
    // The box is 0.4 high and the ground's top is at 0, so it rests at 0.2 and does not start
    // falling when gravity comes back.
    DraggableRigidbody* body = looseBox("Box", vec3(0, 0.2f, 3));
    body->m_onGrabClips = {grabClip};
    body->m_onReleaseClips = {throwClip};
    engine::Rigidbody* rb = body->GetRigidbody();
    // Differs from the mode used while held, so finding it again after the release shows that the
    // earlier setting was remembered.
    rb->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    e.step();

    body->OnGrabStart(body);
    EXPECT_TRUE(body->IsGrabing());
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(rb->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(playing(grabClip), 1);

    // The vector is far from zero on purpose: the flag alone decides. As a throw it would give
    // this 2 kg box a speed of 30.
    body->OnGrabEnd(body, false, vec3(3, 0, 0));
    EXPECT_FALSE(body->IsGrabing());
    EXPECT_TRUE(rb->useGravity());
    EXPECT_EQ(rb->interpolation(), engine::RigidbodyInterpolation::None);
    EXPECT_EQ(rb->collisionDetectionMode(), engine::CollisionDetectionMode::Continuous);
    EXPECT_LT(glm::length(rb->velocity()), 1e-3f) << "no push";
    EXPECT_EQ(playing(throwClip), 0) << "no sound";
}

} // namespace
} // namespace handling_test
