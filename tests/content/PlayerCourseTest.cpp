// The player in the real game scene, played only with injected touches on the on-screen
// controls: walk 20 m down the road, jump, crouch under the raised pipe, climb a water tower.
#include "content/art/Roadside.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameModeManager.h"
#include "game/player/Footsteps.h"
#include "game/player/Joystick.h"
#include "game/player/LadderArea.h"
#include "game/player/RunField.h"
#include "game/player/StriderLadderMovement.h"
#include "game/player/StriderMovement.h"
#include "game/player/StriderSit.h"
#include "tests/support/GameRuntimeFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using glm::vec2;
using glm::vec3;

// A point of the look area clear of every control on a 1920 x 1080 screen.
constexpr vec2 kLook{1000, 700};

class PlayerCourseTest : public testing_support::GameRuntimeFixture {
protected:
    engine::GameObject* body = nullptr;

    void SetUp() override {
        startGame({1920, 1080});
        e().scenes().loadScene(2);
        e().stepFrames(20);
        body = GameModeManager::instance->player.get();
    }
    engine::Input& input() { return game->input; }
    // The screen point at the centre of a named control of the walking controls.
    vec2 centreOf(const char* name) {
        engine::GameObject* o = e().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect().center() : vec2(0.0f);
    }
    vec3 position() const { return body->transform().position(); }
    float yaw() const { return body->transform().eulerAngles().y; }

    void tap(int finger, vec2 p) {
        input().touchDown(finger, p);
        e().step();
        input().touchUp(finger, p);
        e().step();
    }
    // Finger 0 on the joystick, pushed fully forward, until pred holds.
    bool walkUntil(const std::function<bool()>& pred, int maxFrames = 60 * 40) {
        input().touchDown(0, centreOf("Joystick"));
        e().step();
        input().touchMove(0, centreOf("Joystick") + vec2(0, 160));
        bool ok = e().stepUntil(pred, maxFrames);
        input().touchUp(0, centreOf("Joystick") + vec2(0, 160));
        e().stepFrames(2);
        return ok;
    }
    // Drags the look area so that the body turns to the given yaw (a full screen width turns
    // 180 degrees at the default sensitivity), then lets the turn settle.
    void turnTo(float targetYaw) {
        float delta = std::remainder(targetYaw - yaw(), 360.0f);
        float pixels = delta / 180.0f * 1920.0f;
        int steps = std::max(1, static_cast<int>(std::fabs(pixels) / 30.0f));
        input().touchDown(1, kLook);
        e().step();
        for (int i = 1; i <= steps; ++i) {
            input().touchMove(1, kLook + vec2(pixels * static_cast<float>(i) / static_cast<float>(steps), 0));
            e().step();
        }
        input().touchUp(1, kLook + vec2(pixels, 0));
        e().stepFrames(60);
    }
    void face(vec3 point) {
        vec3 d = point - position();
        turnTo(std::atan2(d.x, d.z) * 57.2957795f);
    }
    float flatDistance(vec3 a, vec3 b) const { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    // Walks to a point as a player would: aim, walk a stretch, aim again.
    bool goTo(vec3 point) {
        for (int leg = 0; leg < 30; ++leg) {
            if (flatDistance(position(), point) < 0.7f) return true;
            face(point);
            vec3 from = position();
            float legLength = std::min(8.0f, flatDistance(from, point));
            walkUntil([&] {
                return flatDistance(position(), point) < 0.7f || flatDistance(position(), from) >= legLength;
            }, 60 * 10);
        }
        return flatDistance(position(), point) < 0.7f;
    }
};

} // namespace

TEST_F(PlayerCourseTest, WalkJumpCrouchUnderThePipeAndClimbTheTowerWithTouchesOnly) {
    auto* movement = body->getComponent<StriderMovement>();
    auto* sit = body->getComponent<StriderSit>();
    auto* ladder = body->getComponent<StriderLadderMovement>();
    ASSERT_TRUE(movement && sit && ladder);
    auto* feet = body->getComponent<Footsteps>();
    ASSERT_NE(feet, nullptr);
    const vec3 start = position();
    e().stepFrames(30);
    EXPECT_EQ(feet->played(), 0) << "no steps standing still";

    // 20 m down the road, a step a stride (counted once the body is up to walking pace).
    ASSERT_TRUE(walkUntil([&] { return position().x >= start.x + 20.0f; }));
    EXPECT_NEAR(position().z, start.z, 0.3f) << "straight ahead";
    EXPECT_NEAR(static_cast<float>(feet->played()), (position().x - start.x) / feet->stride, 3.0f);

    // Jump.
    float ground = position().y, top = ground;
    tap(1, centreOf("JumpButton"));
    e().stepUntil([&] {
        top = std::max(top, position().y);
        return false;
    }, 60);
    EXPECT_GT(top - ground, 0.5f);
    EXPECT_NEAR(position().y, ground, 0.05f) << "landed";

    // Crouch under the raised pipe: it runs along x at z = kPipeZ, 1.35 m clear.
    const vec3 beforePipe{content::kPipeU, 0, content::kPipeZ + 4.0f};
    ASSERT_TRUE(goTo(beforePipe));
    turnTo(180.0f); // facing -z, across the pipe
    vec3 standing = position();
    ASSERT_TRUE(walkUntil([&] { return position().z < content::kPipeZ + 1.5f; }, 60 * 4));
    EXPECT_GT(position().z, content::kPipeZ + 0.5f) << "a standing player is stopped by the pipe";
    tap(1, centreOf("CrouchButton"));
    ASSERT_TRUE(sit->isSit);
    ASSERT_TRUE(walkUntil([&] { return position().z < content::kPipeZ - 2.0f; }, 60 * 10)) << "under it crouched";
    tap(1, centreOf("CrouchButton"));
    e().stepFrames(60);
    EXPECT_FALSE(sit->isSit) << "stands up once clear";
    EXPECT_LT(std::fabs(position().x - standing.x), 1.0f);

    // Climb the nearest water tower by its ladder, up to the deck.
    LadderArea* nearest = nullptr;
    for (LadderArea* l : e().findObjectsOfType<LadderArea>())
        if (!nearest || glm::distance(l->transform().position(), position()) <
                            glm::distance(nearest->transform().position(), position()))
            nearest = l;
    ASSERT_NE(nearest, nullptr);
    engine::Transform& lt = nearest->transform();
    vec3 climbSide = lt.right();
    vec3 approach = lt.position() + climbSide * 2.5f;
    face(approach);
    ASSERT_TRUE(goTo(approach));
    vec3 back = -climbSide;
    turnTo(std::atan2(back.x, back.z) * 57.2957795f);
    bool climbed = false;
    int stepsOnLadder = -1, stepsOffLadder = -1;
    ASSERT_TRUE(walkUntil([&] {
        climbed |= ladder->enabled();
        if (ladder->enabled()) {
            if (stepsOnLadder < 0) stepsOnLadder = feet->played();
            stepsOffLadder = feet->played();
        }
        return climbed && movement->enabled() && position().y > lt.position().y + 4.0f;
    }, 60 * 20)) << "up the ladder and back to walking on the deck";
    EXPECT_GT(position().y, lt.position().y + 4.0f);
    EXPECT_EQ(stepsOffLadder, stepsOnLadder) << "no footsteps on the rungs";
}
