#pragma once
// The window tests' GL set-up: an OpenGL device on a window of a chosen size, and the frames it
// draws read back as pictures.
#include "engine/core/Engine.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PngImage.h"
#include "tests/support/TempDir.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

// Where the window opens. A window larger than the display loses the pixels outside it, so the
// tests drawn at a phone's size always take SDL's offscreen driver; the small ones may open on
// the test's display (Xvfb) and take the offscreen driver only without one.
enum class WindowPlace { Offscreen, DisplayIfAny };

// The screen at this size with the 3D view at the screen's, and an OpenGL device on a window of
// the size; null when no window opens.
std::unique_ptr<engine::GraphicsDevice> openGlWindow(glm::ivec2 size, WindowPlace place = WindowPlace::Offscreen);

// The next frame of e captured to path and read back (a failed check when there is no picture).
render_test::PngImage captureFrame(engine::Engine& e, const std::string& path);
// A copy of the capture at path in the folder the environment variable names, when it is set
// and there is a capture.
void keepShot(const std::string& path, const char* folderVariable);

// A bare engine drawing to a GL window, for the world art's window tests: the test builds its
// scene in e. The end puts the 1280 x 720 screen and the default render settings back.
class GlSceneFixture : public ::testing::Test {
protected:
    // Opens the window and the renderer on it (a fatal failure when no window opens).
    void openWindow(glm::ivec2 size);
    void TearDown() override;

    TempDir dir;
    engine::Engine e;
    std::unique_ptr<engine::Renderer> renderer;
};

} // namespace testing_support
