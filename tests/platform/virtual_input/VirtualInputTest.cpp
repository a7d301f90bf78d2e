/*
 * Checks virtual input against a fresh engine in each test: key presses are counted by a component
 * the engine steps, while axis values are read back directly through static calls.
 */
#include "platform/virtual_input/VirtualInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::VirtualInput;

namespace {
// Reads the virtual key in its per-frame step, as game code does.
struct Reader : Component {
    int downs = 0;
    void update() override {
        if (VirtualInput::getKeyDown(KeyCode::F)) ++downs;
    }
};
} // namespace

TEST(VirtualInput, ButtonPressAndKeyboardBothGiveOneKeyDown) {
    Engine e;
    Input in(e);
    VirtualInput vi(e);
    auto* r = e.createObject("r")->addComponent<Reader>();
    // One frame runs first, so the press below falls between two frames.
    e.step();
    VirtualInput::pressKey(KeyCode::F);
    e.step();
    EXPECT_EQ(r->downs, 1) << "a press made between frames is read in the next frame";
    e.stepFrames(3);
    EXPECT_EQ(r->downs, 1) << "and only in that frame";
    in.keyDown(KeyCode::F);
    // The key stays held with no release, so three frames must add a single down: 1 becomes 2.
    e.stepFrames(3);
    EXPECT_EQ(r->downs, 2);
}

TEST(VirtualInput, LookAxesReadTheirSource) {
    Engine e;
    VirtualInput vi(e);
    EXPECT_EQ(VirtualInput::getAxis("MX"), 0.0f);
    VirtualInput::setAxis("MX", 0.5f);
    EXPECT_EQ(VirtualInput::getAxis("MX"), 0.5f);
    float drag = 3.0f;
    // The lambda captures drag by reference, so the later change to -1 shows without setting the
    // source again.
    VirtualInput::setAxisSource("MY", [&] { return drag; });
    EXPECT_EQ(VirtualInput::getAxis("MY"), 3.0f);
    drag = -1.0f;
    EXPECT_EQ(VirtualInput::getAxis("MY"), -1.0f);
    VirtualInput::setAxisSource("MY", nullptr);
    EXPECT_EQ(VirtualInput::getAxis("MY"), 0.0f);
}
