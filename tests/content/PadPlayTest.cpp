// The real game played with a pad through SdlInput and SDL's virtual game controller: walking,
// looking, jumping and crouching, the car on the triggers, the pad pulled out mid-drive, and the
// pause panel and the menu with the pad alone.
#include "tests/content/HandlingCourse.h"

#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/Selectable.h"
#include "game/flow/PauseMenu.h"
#include "game/player/RunField.h"
#include "game/player/StriderSit.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/support/VirtualPad.h"

#include <memory>

namespace {

using glm::vec2;
using glm::vec3;
using testing_support::VirtualPad;

// Plays the game through the whole input path: a virtual pad feeds SDL, SdlInput carries SDL's
// events into the engine's input, and the engine steps the game. Axis and button values set on the
// pad stay as they are until changed, and reach the game only when frames() pumps and steps.
// Touches skip SDL and go straight into input(). The tests then read the outcome from the body,
// the car, the focused control, the time scale and the alpha of the on-screen controls.
class PadPlay : public handling_course::HandlingCourse {
protected:
    // The order matters: SdlInput is built on the input() of the started game, and plugIn()
    // already runs a frame that pumps it.
    void SetUp() override {
        HandlingCourse::SetUp();
        sdl = std::make_unique<engine::SdlInput>(input());
        plugIn();
    }
    // Taken down in reverse: the pad goes first, then SdlInput, which was given the game's input,
    // and the game last.
    void TearDown() override {
        pad.reset();
        sdl.reset();
        HandlingCourse::TearDown();
    }
    // Also used to plug a pad back in during a test. The connection becomes visible only once a
    // frame has pumped SDL, hence the frame before the second check.
    void plugIn() {
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->attached()) << SDL_GetError();
        frames(1);
        ASSERT_TRUE(engine::Gamepad::connected());
    }
    // Frames as the game runs them: SDL's events first.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sdl->pump();
            e().step();
        }
    }
    // Down and up each get a frame of their own, so the game sees both edges and two calls in a
    // row count as two presses.
    void press(SDL_GameControllerButton b) {
        pad->button(b, true);
        frames(1);
        pad->button(b, false);
        frames(1);
    }
    // A missing object or group gives -1, which matches neither the shown value 1 nor the hidden
    // value 0, so either check fails.
    float alphaOf(const char* name) {
        engine::GameObject* o = e().find(name);
        auto* g = o ? o->getComponent<engine::CanvasGroup>() : nullptr;
        return g ? g->alpha() : -1.0f;
    }
    std::string focusName() {
        engine::Selectable* s = game->padNavigation->focused();
        return s ? s->gameObject().name() : "none";
    }
    // What a player has done to the first car before driving off: an engine, a full tank and a
    // wheel on every hub.
    platform::VehicleController* readyCar() {
        auto* car = e().find("1_j_car")->getComponent<platform::VehicleController>();
        car->maxEngineTorque = 140.0f;
        car->fuelLevel = car->fuelCapacity;
        float radius = 0.0f;
        // The largest radius found is given to all the wheels: radii of 0.3, 0 and 0.3 all become
        // 0.3.
        for (const platform::WheelCollider* w : car->wheels()) radius = std::max(radius, w->radius);
        for (platform::WheelCollider* w : car->wheels()) w->radius = radius;
        return car;
    }
    static float driveTorque(const platform::VehicleController* car) {
        float t = 0.0f;
        for (const platform::WheelCollider* w : car->wheels()) t += w->motorTorque;
        return t;
    }
    static float frontSteer(const platform::VehicleController* car) {
        float s = 0.0f;
        // Starting from 0 keeps only positive angles, which are right turns here; wheels steered
        // left would give 0.
        for (const platform::WheelCollider* w : car->wheels()) s = std::max(s, w->steerAngle);
        return s;
    }

    std::unique_ptr<engine::SdlInput> sdl;
    std::unique_ptr<VirtualPad> pad;
};

} // namespace

TEST_F(PadPlay, OnFootTheSticksWalkAndLookAndTheFaceButtonsJumpAndCrouch) {
    EXPECT_FLOAT_EQ(alphaOf("WalkingControls"), 1.0f) << "plugged in but not used yet: the controls stay";
    const vec3 start = position(), facing = body->transform().forward();
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away from the player
    frames(60);
    // Projecting the movement on the facing taken at the start counts only the way forward, not a
    // drift sideways.
    EXPECT_GT(glm::dot(position() - start, facing), 1.5f) << "walked forward";
    EXPECT_FLOAT_EQ(alphaOf("WalkingControls"), 0.0f) << "the on-screen controls give way";

    // The stick is still fully pushed here, and the run lock holds only while it stays so.
    press(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_TRUE(RunField::isLockRun()) << "a click of the stick runs";
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    frames(2);
    EXPECT_FALSE(RunField::isLockRun()) << "until it is let go";

    const float yaw = angles(view->forward()).x;
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frames(30);
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frames(30);
    // The remainder wraps the difference into -180 to 180, so a turn from 350 to 20 degrees counts
    // as +30 and not as -330.
    EXPECT_GT(std::remainder(angles(view->forward()).x - yaw, 360.0f), 20.0f) << "the right stick turned the view right";

    const float feet = position().y;
    float highest = feet;
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    // The height is sampled after every frame because the peak lies somewhere within the jump; one
    // reading at the end could miss it.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        highest = std::max(highest, position().y);
    }
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    frames(60);
    EXPECT_GT(highest, feet + 0.2f) << "A jumped";

    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(body->getComponent<StriderSit>()->isSit) << "B crouched";

    input().touchDown(0, lookPoint());
    frames(2);
    EXPECT_FLOAT_EQ(alphaOf("WalkingControls"), 1.0f) << "a touch brings the controls back";
    input().touchUp(0, lookPoint());
    frames(1);
}

TEST_F(PadPlay, TheCarDrivesOnTheTriggersAndLetsGoWhenThePadIsPulledOutMidDrive) {
    platform::VehicleController* car = readyCar();
    GameModeManager::instance->SeatCar(car);
    frames(5);
    ASSERT_EQ(GameModeManager::instance->myCar, car);
    press(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_TRUE(car->engineRunning()) << "Y is the engine key in the car";

    pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frames(90);
    EXPECT_GT(car->forwardSpeed(), 3.0f) << "the right trigger is the throttle";
    EXPECT_GT(driveTorque(car), 0.0f);
    EXPECT_GT(frontSteer(car), 1.0f) << "the left stick steers";
    EXPECT_FLOAT_EQ(alphaOf("Throttle"), 0.0f) << "the pedals give way to the pad";

    // No release of the trigger or the stick is sent first, so the torque can only drop through
    // the handling of the disconnection.
    pad.reset(); // pulled out with the trigger held down
    frames(2);
    EXPECT_FALSE(engine::Gamepad::connected());
    EXPECT_EQ(driveTorque(car), 0.0f) << "no throttle is left held";
    // Taken once the torque is gone, so a lower speed later shows the car coasting down.
    const float rolling = car->forwardSpeed();
    frames(60);
    EXPECT_LT(car->forwardSpeed(), rolling) << "the car rolls out";
    EXPECT_FLOAT_EQ(alphaOf("Throttle"), 1.0f) << "the on-screen pedals are back";

    const vec2 pedal = centreOf(e().find("Throttle"));
    input().touchDown(3, pedal);
    frames(10);
    EXPECT_GT(driveTorque(car), 0.0f) << "the on-screen throttle drives again";
    input().touchUp(3, pedal);
    frames(1);

    plugIn();
    press(SDL_CONTROLLER_BUTTON_B);
    frames(2);
    EXPECT_EQ(GameModeManager::instance->myCar, nullptr) << "B gets out of the car";
}

TEST_F(PadPlay, StartPausesAndThePausePanelAndItsSettingsWorkWithThePadAlone) {
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "Start pauses";
    EXPECT_TRUE(engine::Gamepad::heldByUi());
    EXPECT_EQ(focusName(), "Resume");
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focusName(), "PauseSettings");
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(PauseMenu::instance->settingsPanel->activeInHierarchy());
    EXPECT_NE(focusName(), "PauseSettings") << "the focus went into the settings";

    // B steps back one level only: the settings close, the game stays paused, and the focus lands
    // on Resume rather than on the settings button.
    press(SDL_CONTROLLER_BUTTON_B);
    frames(2);
    EXPECT_FALSE(PauseMenu::instance->settingsPanel->activeInHierarchy()) << "B closed the settings";
    EXPECT_EQ(focusName(), "Resume") << "back on the pause panel";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "A on Resume";
    EXPECT_FALSE(engine::Gamepad::heldByUi()) << "the game has the pad again";

    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "Start again resumes";
}

TEST_F(PadPlay, TheMenuStartsTheGameWithThePadAlone) {
    e().scenes().loadScene(1);
    frames(3);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // the first press shows the focus
    press(SDL_CONTROLLER_BUTTON_DPAD_UP); // the top of its column: it stays
    EXPECT_TRUE(focusName() == "PlayButton" || focusName() == "ContinueButton") << focusName();
    press(SDL_CONTROLLER_BUTTON_A);
    // stepUntil steps the engine without pumping SDL. That is enough here, as press() has already
    // delivered both the push and the release.
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 2; }, 60)) << "A on Play";
}
