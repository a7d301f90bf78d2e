/*
 * Drives a CharacterController through small Bullet scenes and checks where it ends up, whether it
 * is grounded and what it reports touching. Each test builds its own PhysicsScene, places a
 * capsule with walker() and moves it with walk(), which steps the engine and then makes one move
 * per frame. The vertical speed stays in the Walker between calls, so a long walk can be cut into
 * single frames and inspected after each. Contacts arrive through ContactLog, which the tests
 * count by object name.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsScene;

// Names are appended in the order of the reports and repeats are kept, so a count tells how often
// an object was reported.
void testing_support::ContactLog::onControllerColliderHit(const ControllerColliderHit& hit) {
    hits.push_back(hit.gameObject().name());
}

namespace {

// A player capsule with the default settings, standing with its base at (x, floor, z).
struct Walker {
    GameObject* body;
    CharacterController* cc;
    ContactLog* log;
    float fall = 0.0f; // vertical speed, kept between moves
};

Walker walker(PhysicsScene& s, glm::vec3 feet) {
    // The object's position is the capsule's centre: half of the default height of 2 plus the skin
    // width of 0.08. Feet at 0 put the centre at 1.08 and the capsule's lowest point at 0.08.
    GameObject* o = s.object("Player", feet + glm::vec3(0.0f, 1.0f + 0.08f, 0.0f));
    Walker w{o, o->addComponent<CharacterController>(), o->addComponent<ContactLog>()};
    return w;
}

// Walks at velocity v (world, horizontal) with gravity for the given time, one move per frame
// as the walking component does, and returns the last move's flags.
int walk(PhysicsScene& s, Walker& w, glm::vec3 v, double seconds) {
    int flags = 0;
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one. A time of 1.0 / 60.0 gives exactly one move.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
        s.engine.step();
        float dt = 1.0f / 60.0f;
        // The fall speed restarts on the ground, or it would grow for as long as the walker
        // stands. Gravity is added again right after, so even a standing walker is pressed down by
        // 9.81 / 60 / 60, about 0.0027, in each move.
        if (w.cc->isGrounded()) w.fall = 0.0f;
        w.fall -= 9.81f * dt;
        flags = w.cc->move((v + glm::vec3(0.0f, w.fall, 0.0f)) * dt);
    }
    return flags;
}

// The bounds leave out the skin, so a walker at rest on the ground at 0 reads about 0.08 here.
float feet(const Walker& w) { return w.cc->bounds().min().y; }

} // namespace

TEST(CharacterController, WalksOnFlatGroundGrounded) {
    PhysicsScene s;
    s.ground();
    Walker w = walker(s, {0.0f, 0.0f, 0.0f});
    walk(s, w, {0.0f, 0.0f, 0.0f}, 0.2);
    EXPECT_TRUE(w.cc->isGrounded());
    walk(s, w, {0.0f, 0.0f, 3.0f}, 2.0);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.body->transform().position().z, 6.0f, 0.1f);
    EXPECT_NEAR(feet(w), 0.08f, 0.01f) << "it keeps the skin width above the ground";
    EXPECT_NEAR(w.cc->velocity().z, 3.0f, 0.05f);
    // Compares the whole log with a list of the same length holding nothing but "Ground", so a
    // single hit on something else fails.
    EXPECT_EQ(w.log->hits, std::vector<std::string>(w.log->hits.size(), "Ground"));

    // Standing still on flat ground leaves the height exactly as it was.
    walk(s, w, glm::vec3(0.0f), 0.1);
    float y = w.body->transform().position().y;
    walk(s, w, glm::vec3(0.0f), 0.5);
    EXPECT_EQ(w.body->transform().position().y, y);
    glm::vec3 p = w.body->transform().position();
    w.cc->move({0.0f, 0.0005f, 0.0f});
    EXPECT_EQ(w.body->transform().position(), p) << "a move below the minimum distance does nothing";
}

TEST(CharacterController, ClimbsAStepUpToTheStepOffsetOnly) {
    struct Case {
        float step;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.3f, true}, Case{0.6f, false}}) {
        PhysicsScene s;
        s.ground();
        s.staticBox("Step", {0.0f, c.step * 0.5f, 8.0f}, {4.0f, c.step, 10.0f}); // face at z = 3
        Walker w = walker(s, {0.0f, 0.0f, 0.0f});
        // Unhindered, this walk would cover 7.5, well past the face at 3, so a low z means the
        // step stopped it.
        walk(s, w, {0.0f, 0.0f, 3.0f}, 2.5);
        float z = w.body->transform().position().z;
        if (c.climbs) {
            EXPECT_GT(z, 4.0f) << c.step;
            EXPECT_NEAR(feet(w), c.step + 0.08f, 0.02f) << c.step;
            EXPECT_TRUE(w.cc->isGrounded()) << c.step;
        } else {
            // The centre stops at least one radius of 0.5 before the face at 3, with 0.01 to
            // spare.
            EXPECT_LT(z, 3.0f - 0.5f + 0.01f) << c.step << ": it stops at the step";
            EXPECT_NEAR(feet(w), 0.08f, 0.02f) << c.step;
            EXPECT_GT(std::count(w.log->hits.begin(), w.log->hits.end(), "Step"), 0);
        }
    }
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
    PhysicsScene s;
    s.ground();
    s.staticBox("Wall", {0.0f, 1.5f, 3.0f}, {20.0f, 3.0f, 1.0f}); // face at z = 2.5
    Walker w = walker(s, {0.0f, 0.0f, 0.0f});
    // Both directions would cover 6 if free. Only z is blocked, so x should come close to 6, still
    // within the wall's reach of 10 to either side.
    walk(s, w, {2.0f, 0.0f, 2.0f}, 3.0);
    glm::vec3 p = w.body->transform().position();
    EXPECT_NEAR(p.z, 2.5f - 0.5f - 0.08f, 0.02f) << "stopped a skin width from the wall";
    EXPECT_GT(p.x, 5.5f) << "and slid along it";
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_EQ(std::count(w.log->hits.begin(), w.log->hits.end(), "Wall") > 0, true);
}

TEST(CharacterController, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
        PhysicsScene s;
        s.ground();
        GameObject* ramp = s.object("Ramp", {0.0f, 0.0f, 6.0f});
        // The negative angle makes the ramp rise towards +z. The box is centred at ground level,
        // so its near half lies buried and its top comes out of the ground just before z = 6.
        ramp->transform().setRotation(math::euler(-c.degrees, 0.0f, 0.0f));
        ramp->addComponent<BoxCollider>()->setSize({6.0f, 0.2f, 8.0f});
        Walker w = walker(s, {0.0f, 0.0f, 0.0f});
        walk(s, w, {0.0f, 0.0f, 3.0f}, 3.0);
        if (c.climbs) EXPECT_GT(feet(w), 1.0f) << c.degrees;
        else EXPECT_LT(feet(w), 0.45f) << c.degrees;
    }
}

TEST(CharacterController, FallsOffALedgeAndLands) {
    PhysicsScene s;
    s.ground();
    s.staticBox("Roof", {0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 4.0f}); // top at 3, edge at z = 2
    Walker w = walker(s, {0.0f, 3.0f, 0.0f});
    walk(s, w, {0.0f, 0.0f, 0.0f}, 0.2);
    ASSERT_TRUE(w.cc->isGrounded());
    float fallFrom = 0.0f;
    bool airborne = false;
    // These 180 single-frame walks make 3 seconds. The edge is about 1 second away at speed 2 and
    // a fall of 3 takes about 0.8, which leaves time to land.
    for (int i = 0; i < 180; ++i) {
        walk(s, w, {0.0f, 0.0f, 2.0f}, 1.0 / 60.0);
        // Only the first frame off the ground is kept, so fallFrom is where the fall began.
        if (!w.cc->isGrounded() && !airborne) {
            airborne = true;
            fallFrom = w.body->transform().position().z;
        }
    }
    EXPECT_TRUE(airborne);
    EXPECT_GT(fallFrom, 2.0f) << "it walked past the edge before falling";
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(feet(w), 0.08f, 0.02f) << "it landed on the ground below";
}

TEST(CharacterController, ReportsTheCrateItTouchedAndIsBlockedByIt) {
    PhysicsScene s;
    s.ground();
    Rigidbody* crate = s.box("Crate", {0.0f, 0.5f, 3.0f}, 20.0f);
    Walker w = walker(s, {0.0f, 0.0f, 0.0f});
    walk(s, w, {0.0f, 0.0f, 2.0f}, 2.0);
    EXPECT_GT(std::count(w.log->hits.begin(), w.log->hits.end(), "Crate"), 0);
    // Measured from where the crate is now, since it may have been pushed: half the crate's depth
    // plus the capsule's radius must lie between the centres.
    EXPECT_LT(w.body->transform().position().z, crate->transform().position().z - 0.5f - 0.5f + 0.01f);
    // With the log emptied, the count below covers this single move alone.
    w.log->hits.clear();
    w.cc->move({0.0f, 0.0f, 0.05f});
    EXPECT_EQ(std::count(w.log->hits.begin(), w.log->hits.end(), "Crate"), 1) << "once per move";
}

TEST(CharacterController, HeightAndCentreShapeTheCapsuleAndItsBounds) {
    PhysicsScene s;
    s.ground();
    s.staticBox("Beam", {0.0f, 1.9f, 3.0f}, {4.0f, 0.4f, 1.0f}); // underside at 1.7
    Walker w = walker(s, {0.0f, 0.0f, 0.0f});
    walk(s, w, glm::vec3(0.0f), 0.2);
    CharacterController::Bounds b = w.cc->bounds();
    EXPECT_NEAR(b.max().y - b.min().y, 2.0f, 1e-5f);
    walk(s, w, {0.0f, 0.0f, 2.0f}, 2.0);
    EXPECT_LT(w.body->transform().position().z, 2.5f) << "standing, the beam stops it";

    // Crouch: the capsule shrinks about its centre, which is lowered with it.
    w.cc->setHeight(1.2f);
    // The feet stay where they were: standing, the bottom is 1.0 below the object's position, and
    // crouched it is 0.4 + 0.6 = 1.0 below. The top falls to 0.2 above it, about 1.28 over the
    // ground and clear of the beam at 1.7.
    w.cc->setCenter({0.0f, -0.4f, 0.0f});
    b = w.cc->bounds();
    EXPECT_NEAR(b.max().y - b.min().y, 1.2f, 1e-5f);
    walk(s, w, {0.0f, 0.0f, 2.0f}, 2.0);
    // The beam's far face is at 3.5, so beyond 4 the whole capsule is through.
    EXPECT_GT(w.body->transform().position().z, 4.0f) << "crouched, it passes under";
}

TEST(CharacterController, SettingASizeToItsOwnValueKeepsTheCapsule) {
    PhysicsScene s;
    s.ground();
    Walker w = walker(s, {0.0f, 0.0f, 0.0f});
    s.oneStep();
    // Finds the controller's collision object by its user pointer and returns its shape, or null
    // if the world holds none. Comparing the shape's address shows whether the capsule was
    // rebuilt, which its measurements could not.
    auto capsule = [&]() -> const btCollisionShape* {
        btDiscreteDynamicsWorld& bw = s.physics.bulletWorld();
        for (int i = 0; i < bw.getNumCollisionObjects(); ++i)
            if (bw.getCollisionObjectArray()[i]->getUserPointer() == w.cc) return bw.getCollisionObjectArray()[i]->getCollisionShape();
        return nullptr;
    };
    const btCollisionShape* built = capsule();
    ASSERT_NE(built, nullptr);
    w.cc->setHeight(w.cc->height());
    w.cc->setRadius(w.cc->radius());
    w.cc->setCenter(w.cc->center());
    s.oneStep();
    EXPECT_EQ(capsule(), built);
    w.cc->setHeight(1.2f);
    s.oneStep();
    EXPECT_NE(capsule(), built) << "a new height builds a new capsule";
}

// A walker goes over small loose things on the ground as over grass. It used to step up onto
// them: pressed between the walker (which nothing moves) and the ground, such a thing was
// squeezed out at tens of metres a second.
TEST(CharacterController, WalksOverSmallLooseThingsWithoutStandingOnThem) {
    struct Case {
        const char* name;
        float mass;
        glm::vec3 size;
    } cases[] = {{"bread", 0.3f, glm::vec3(0.26f, 0.1f, 0.12f)}, {"can", 0.4f, glm::vec3(0.1f, 0.11f, 0.1f)}};
    for (const Case& c : cases)
        for (float offset : {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}) {
            SCOPED_TRACE(testing::Message() << c.name << " offset " << offset);
            PhysicsScene s;
            s.ground();
            Rigidbody* thing = s.box(c.name, {offset, c.size.y * 0.5f, 1.5f}, c.mass, c.size);
            Walker w = walker(s, {0.0f, 0.0f, 0.0f});
            // The capsule shrinks about its centre, which leaves its bottom 0.1 higher than
            // before. The short walk on the spot lets it come down before anything is measured.
            w.cc->setHeight(1.8f);
            w.cc->setRadius(0.35f);
            walk(s, w, {0.0f, 0.0f, 0.0f}, 0.3); // settle on the ground
            float fastest = 0.0f, highest = 0.0f;
            // Walking one frame at a time catches the peak speed and height, which a look at the
            // end would miss. The 150 frames cover up to 3.75, well past the thing at 1.5.
            for (int i = 0; i < 150; ++i) {
                walk(s, w, {0.0f, 0.0f, 1.5f}, 1.0 / 60.0);
                fastest = std::max(fastest, glm::length(thing->velocity()));
                highest = std::max(highest, feet(w));
            }
            EXPECT_GT(w.body->transform().position().z, 3.0f) << "walked on past it";
            EXPECT_LT(fastest, 2.0f) << "no faster than the walk";
            // Standing on the bread would put the feet at about 0.1 + 0.08 = 0.18, against 0.08 on
            // the ground.
            EXPECT_LT(highest, 0.1f) << "never on top of it";
        }
}
