// The joystick, its run field and the look area, driven by injected fingers and the mouse.
#include "game/player/JoystickWithRunField.h"
#include "game/player/RunField.h"
#include "game/player/TouchField.h"
#include "tests/game/player/ControlsFixture.h"

#include "engine/ui/Outline.h"

namespace player_test {
namespace {

using glm::vec2;

constexpr vec2 kBaseCentre{250.0f, 250.0f};
constexpr vec2 kBaseSize{300.0f, 200.0f};
constexpr vec2 kFieldCentre{250.0f, 560.0f};

class TouchControls : public ControlsFixture {
protected:
    TouchControls() {
        Joystick::InputV = vec2(0.0f);
        RunField::setIsLockRun(false);
        TouchField::touchDist = vec2(0.0f);

        // The look area covers the screen behind the joystick.
        auto* look = element("Look", nullptr, vec2(960, 540), vec2(1920, 1080));
        look->gameObject().addComponent<engine::Image>()->color = glm::vec4(0.0f);
        touchField = look->gameObject().addComponent<TouchField>();

        auto* field = element("RunField", nullptr, kFieldCentre, vec2(200, 160));
        fieldImage = field->gameObject().addComponent<engine::Image>();
        outline = field->gameObject().addComponent<engine::Outline>();
        outline->setEnabled(false);
        runField = field->gameObject().addComponent<RunField>();

        auto* base = element("Joystick", nullptr, kBaseCentre, kBaseSize);
        baseImage = base->gameObject().addComponent<engine::Image>();
        auto* knob = element("Handle", &base->gameObject(), kBaseCentre, vec2(80, 80));
        knobRect = knob;
        knobImage = knob->gameObject().addComponent<engine::Image>();
        knobImage->raycastTarget = false;
        joystick = base->gameObject().addComponent<JoystickWithRunField>();
        joystick->joystick = baseImage;
        joystick->handle = knobImage;
        joystick->runField = runField;
        frame();
    }

    // Touches the joystick with finger 0 at p (a screen point) and keeps it there.
    void touchJoystick(vec2 p) {
        input.touchDown(0, kBaseCentre);
        frame();
        input.touchMove(0, p);
        frame();
    }
    void lift(int finger, vec2 p) {
        input.touchUp(finger, p);
        frame();
    }

    TouchField* touchField = nullptr;
    engine::Image* fieldImage = nullptr;
    engine::Outline* outline = nullptr;
    RunField* runField = nullptr;
    engine::Image* baseImage = nullptr;
    engine::Image* knobImage = nullptr;
    engine::RectTransform* knobRect = nullptr;
    JoystickWithRunField* joystick = nullptr;
};

TEST_F(TouchControls, JoystickValueFollowsTheFingerAndStopsAtTheRim) {
    struct Case {
        const char* what;
        vec2 finger;   // offset from the base centre, pixels
        vec2 value;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {"centre", {0, 0}, {0, 0}},
        {"right edge", {150, 0}, {1, 0}},
        {"half way down", {0, -50}, {0, -0.5f}},
        {"corner", {150, 100}, {d, d}},
        {"far past the left edge", {-900, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touchJoystick(kBaseCentre + vec2(1, 1));  // a first move, so the next one is a drag
        input.touchMove(0, kBaseCentre + c.finger);
        frame();
        EXPECT_NEAR(Joystick::InputV.x, c.value.x, 1e-5f);
        EXPECT_NEAR(Joystick::InputV.y, c.value.y, 1e-5f);
        EXPECT_LE(glm::length(Joystick::InputV), 1.0f + 1e-6f);
        // The knob sits at the value times half the base.
        EXPECT_NEAR(knobRect->anchoredPosition().x, c.value.x * 150.0f, 1e-3f);
        EXPECT_NEAR(knobRect->anchoredPosition().y, c.value.y * 100.0f, 1e-3f);
        lift(0, kBaseCentre + c.finger);
        EXPECT_EQ(Joystick::InputV, vec2(0.0f));
        EXPECT_EQ(knobRect->anchoredPosition(), vec2(0.0f));
    }
}

TEST_F(TouchControls, KeyboardAxesAnswerWhileTheJoystickIsReleasedAndLoseOnlyOnTheJoysticksAxis) {
    input.keyDown(engine::KeyCode::D);
    input.keyDown(engine::KeyCode::S);
    frames(30);
    EXPECT_FLOAT_EQ(Joystick::Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(Joystick::Vertical(), -1.0f);

    // Straight up on the joystick: its x is exactly 0, so the keyboard keeps the sideways axis.
    touchJoystick(kBaseCentre + vec2(0, 100));
    EXPECT_FLOAT_EQ(Joystick::Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(Joystick::Vertical(), 1.0f);
    // Any joystick object answers the same.
    EXPECT_FLOAT_EQ(joystick->Vertical(), 1.0f);

    lift(0, kBaseCentre + vec2(0, 100));
    EXPECT_FLOAT_EQ(Joystick::Vertical(), -1.0f);
}

TEST_F(TouchControls, JoystickIsInvisibleUntilTouchedAndFadesBackToItsPlaceAfterRelease) {
    EXPECT_EQ(baseImage->color.a, 0.0f);
    EXPECT_EQ(knobImage->color.a, 0.0f);

    touchJoystick(kBaseCentre + vec2(60, 0));
    EXPECT_EQ(baseImage->color, glm::vec4(1.0f));
    EXPECT_EQ(knobImage->color, glm::vec4(1.0f));
    EXPECT_FALSE(joystick->doFade);

    // Somebody moved the base while it was held; once faded it is back where it started.
    baseImage->transform().setPosition(glm::vec3(400, 300, 0));
    lift(0, kBaseCentre + vec2(60, 0));
    EXPECT_TRUE(joystick->doFade);
    float last = baseImage->color.a;
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_LT(baseImage->color.a, last);
        EXPECT_EQ(knobImage->color.a, baseImage->color.a);
        last = baseImage->color.a;
    }
    EXPECT_EQ(vec2(baseImage->transform().position()), vec2(400, 300));
    frames(120);
    EXPECT_LE(baseImage->color.a, 0.01f);
    EXPECT_EQ(vec2(baseImage->transform().position()), kBaseCentre);
}

TEST_F(TouchControls, ReleaseInsideTheRunFieldLocksRunningUntilTheJoystickIsTouchedAgain) {
    EXPECT_FALSE(fieldImage->raycastTarget);
    EXPECT_EQ(fieldImage->color.a, 0.0f);

    touchJoystick(kBaseCentre + vec2(0, 100));
    EXPECT_TRUE(fieldImage->raycastTarget);
    EXPECT_FALSE(RunField::isLockRun());
    input.touchMove(0, kFieldCentre);
    frame();
    EXPECT_TRUE(RunField::isLockRun());
    EXPECT_TRUE(outline->enabled());
    lift(0, kFieldCentre);
    EXPECT_TRUE(RunField::isLockRun());
    EXPECT_FALSE(fieldImage->raycastTarget);
    EXPECT_EQ(Joystick::InputV, vec2(0.0f));

    // The field fades out with the joystick, then back in while the lock holds.
    frames(30);
    EXPECT_LT(fieldImage->color.a, 0.5f);
    EXPECT_EQ(fieldImage->color.a, baseImage->color.a);
    frames(90);
    EXPECT_LE(baseImage->color.a, 0.01f);
    frames(120);
    EXPECT_GT(fieldImage->color.a, 0.95f);
    EXPECT_TRUE(RunField::isLockRun());

    // The next touch of the joystick ends the lock at once.
    input.touchDown(0, kBaseCentre + vec2(10, 10));
    frame();
    EXPECT_FALSE(RunField::isLockRun());
    EXPECT_FALSE(outline->enabled());
    lift(0, kBaseCentre + vec2(10, 10));
}

TEST_F(TouchControls, ReleaseOutsideTheRunFieldStopsThePlayer) {
    touchJoystick(kBaseCentre + vec2(0, 100));
    input.touchMove(0, kFieldCentre);
    frame();
    input.touchMove(0, kBaseCentre + vec2(0, 90));
    frame();
    EXPECT_FALSE(RunField::isLockRun());
    EXPECT_FALSE(outline->enabled());
    lift(0, kBaseCentre + vec2(0, 90));
    EXPECT_FALSE(RunField::isLockRun());
    EXPECT_EQ(Joystick::InputV, vec2(0.0f));
}

TEST_F(TouchControls, APressThatBeganOnTheRunFieldClearsTheLockOnRelease) {
    touchJoystick(kBaseCentre + vec2(0, 100));
    input.touchMove(0, kFieldCentre);
    frame();
    // While the joystick is held the field takes touches of its own.
    input.touchDown(1, kFieldCentre + vec2(20, 0));
    frame();
    EXPECT_TRUE(RunField::isLockRun());
    lift(1, kFieldCentre + vec2(20, 0));
    EXPECT_FALSE(RunField::isLockRun());
    EXPECT_FALSE(outline->enabled());
    lift(0, kFieldCentre);
}

TEST_F(TouchControls, TouchFieldReportsEachFramesDragAndNothingWithoutAPress) {
    frames(3);
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(0.0f));

    input.touchDown(0, vec2(1000, 500));
    frame();
    EXPECT_TRUE(touchField->isPressed);
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(0.0f));
    input.touchMove(0, vec2(1030, 490));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(30, -10));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(0.0f));
    input.touchMove(0, vec2(1100, 490));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(70, 0));
    lift(0, vec2(1100, 490));
    EXPECT_FALSE(touchField->isPressed);
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(0.0f));

    // The mouse drags the look area on the desktop.
    input.mouseMove(vec2(800, 400));
    input.mouseDown(0);
    frame();
    EXPECT_EQ(touchField->pointerId, engine::EventSystem::kMousePointerId);
    input.mouseMove(vec2(780, 415));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(-20, 15));
    input.mouseUp(0);
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(0.0f));
}

TEST_F(TouchControls, LookFingerKeepsItsDragWhenTheJoystickFingerLifts) {
    // Joystick finger 0, look finger 1; lifting finger 0 moves finger 1 to the front of the
    // touch list.
    touchJoystick(kBaseCentre + vec2(0, 80));
    input.touchDown(1, vec2(1200, 600));
    frame();
    EXPECT_EQ(touchField->pointerId, 1);
    input.touchUp(0, kBaseCentre + vec2(0, 80));
    input.touchMove(1, vec2(1210, 600));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(10, 0));
    // A new joystick finger takes id 0 again and is listed after the look finger.
    input.touchDown(0, kBaseCentre);
    input.touchMove(1, vec2(1215, 602));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(5, 2));
    input.touchMove(0, kBaseCentre + vec2(0, 50));
    frame();
    EXPECT_EQ(TouchField::GetTouchDist(), vec2(0.0f));
    EXPECT_GT(Joystick::InputV.y, 0.0f);
}

} // namespace
} // namespace player_test
