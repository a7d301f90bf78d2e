/*
 * Opens an OpenGL device at a chosen screen size and turns one engine step into a picture file
 * that is read back. GlSceneFixture gives such a device to a renderer on its own engine, and drops
 * that renderer before it resets the shared screen size and render settings.
 */
#include "tests/support/GlWindow.h"

#include "engine/core/Application.h"
#include "engine/render/RenderSettings.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

std::unique_ptr<engine::GraphicsDevice> openGlWindow(glm::ivec2 size, WindowPlace place) {
    // Set before the device is made, because SDL reads this variable when its video starts.
    if (place == WindowPlace::Offscreen || !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Application::setScreenSize(size.x, size.y);
    engine::Application::setResolution(0, 0, false);
    engine::WindowOptions options;
    options.width = size.x;
    options.height = size.y;
    return engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, options);
}

render_test::PngImage captureFrame(engine::Engine& e, const std::string& path) {
    // An older picture at this path would otherwise pass for the new one if the capture failed.
    std::filesystem::remove(path);
    engine::Application::captureScreenshot(path);
    // The capture is only requested above; this step draws the frame it takes.
    e.step();
    render_test::PngImage img;
    EXPECT_TRUE(img.load(path)) << "no capture at " << path;
    return img;
}

void keepShot(const std::string& path, const char* folderVariable) {
    const char* folder = std::getenv(folderVariable);
    if (folder && std::filesystem::exists(path))
        std::filesystem::copy_file(path, std::filesystem::path(folder) / std::filesystem::path(path).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

void GlSceneFixture::openWindow(glm::ivec2 size) {
    auto device = openGlWindow(size);
    ASSERT_NE(device, nullptr) << "no GL window";
    renderer = std::make_unique<engine::Renderer>(e, std::move(device));
}

void GlSceneFixture::TearDown() {
    renderer.reset();
    engine::Application::setScreenSize(1280, 720);
    engine::RenderSettings::current() = {};
}

} // namespace testing_support
