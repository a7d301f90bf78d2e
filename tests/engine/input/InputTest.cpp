/*
 * Feeds key, mouse and touch events to an Input and reads them back through its static queries.
 * Events are queued and become visible at the next engine step, so each check follows a step. The
 * tests follow the edges that last one frame, the axes that ease over several, and the state that
 * must be dropped while keys are held back.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Input, KeyDownLastsOneFrameAndHeldLastsUntilRelease) {
    Engine e;
    Input in(e);
    in.keyDown(KeyCode::F);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::F)) << "events take effect at the next frame";
    e.step();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::getKey(KeyCode::F));
    e.step();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::getKey(KeyCode::F));
    in.keyUp(KeyCode::F);
    e.step();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::F));
    EXPECT_FALSE(Input::getKey(KeyCode::F));
}

TEST(Input, KeyboardAxesEaseTowardsTheirKeysAndStayInRange) {
    Engine e;
    Input in(e);
    in.keyDown(KeyCode::D);
    e.step();
    // After one frame the smoothed axis is on its way, while the raw one is already at its end
    // value.
    float first = Input::getAxis("Horizontal");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    e.stepFrames(30);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);
    in.keyDown(KeyCode::RightArrow);
    e.step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f) << "two keys do not pass 1";
    // Both keys have to go up, since either one alone would keep the axis at 1.
    in.keyUp(KeyCode::D);
    in.keyUp(KeyCode::RightArrow);
    in.keyDown(KeyCode::S);
    e.stepFrames(30);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::getAxis("Unknown"), 0.0f);
}

TEST(Input, TouchesCarryIdsAndPhases) {
    Engine e;
    Input in(e);
    in.touchDown(3, {100, 50});
    in.touchDown(7, {400, 300});
    e.step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are indexed by position in the list, not by finger id.
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    in.touchMove(3, {120, 60});
    e.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last frame: (120, 60) - (100, 50) = (20, 10).
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(20, 10));
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    in.touchUp(3, {120, 60});
    e.step();
    // An ended touch stays listed for this one frame, so its end can be seen; after that finger 7
    // moves down to index 0.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    e.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 7);
}

TEST(Input, WhileHeldBackKeysAndTheSecondaryButtonsReachNoOneButThePointerDoes) {
    Engine e;
    Input in(e);
    bool heldBack = false;
    in.setKeysHeldBack([&] { return heldBack; });
    in.keyDown(KeyCode::W);
    in.mouseDown(1);
    e.step();
    ASSERT_TRUE(Input::getKey(KeyCode::W));
    // W and button 1 are already down here, so the hold has to release them as well as keep new
    // presses out.
    heldBack = true;
    in.keyDown(KeyCode::Escape);
    in.mouseDown(0);
    e.step();
    EXPECT_FALSE(Input::getKey(KeyCode::W)) << "a held key is let go";
    EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getMouseButtonDown(0)) << "the pointer still presses what is in front";
    in.keyDown(KeyCode::E);
    in.mouseDown(2);
    e.step();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::E));
    EXPECT_FALSE(Input::getMouseButtonDown(2));
    heldBack = false;
    in.keyDown(KeyCode::E);
    e.step();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::E));
    // No keyUp was sent for W, yet it stays up: a new keyDown is needed before it counts as held
    // again.
    EXPECT_FALSE(Input::getKey(KeyCode::W)) << "nothing comes back by itself";
}
