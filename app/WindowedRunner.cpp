#include "app/WindowedRunner.h"

#include "app/DemoScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/virtual_input/VirtualInput.h"

#include <chrono>
#include <fmt/format.h>
#include <thread>

namespace app {

int runWindowed(const WindowedOptions& options) {
    using Clock = std::chrono::steady_clock;
    if (!options.dataDir.empty()) engine::Application::setDataPath(options.dataDir);
    engine::Log::openFile(engine::Application::dataPath() + "/roadside.log");
    engine::Random::seed(options.seed);
    engine::Application::setScreenSize(options.width, options.height);

    engine::Engine engine;
    engine::Input input(engine);
    engine::SdlInput sdlInput(input);
    platform::VirtualInput virtualInput(engine);

    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    auto device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, window);
    if (!device) {
        engine::Log::error("The game window cannot be opened");
        engine::Log::closeFile();
        return 1;
    }
    engine::Renderer renderer(engine, std::move(device));
    engine::EventSystem events(engine);   // after the input, so it routes this frame's pointers
    engine::UiSystem ui(engine);
    renderer.addOverlayPass([&ui](engine::DrawList2D& list, int w, int h) { ui.draw(list, w, h); });

    // The audio system is created here, next to the renderer, once engine/audio provides it.

    buildDemoScene(engine);

    int exitCode = 0;
    Clock::time_point last = Clock::now();
    double frameTime = 1.0 / 60.0;   // the first frame has nothing to measure
    for (int frame = 1; !sdlInput.quitRequested(); ++frame) {
        sdlInput.pump();
        if (sdlInput.quitRequested()) break;
        bool capture = frame == options.screenshotFrame;
        int written = renderer.capturesWritten();
        if (capture) engine::Application::captureScreenshot(options.screenshotPath);
        engine.frame(frameTime);
        if (capture) {
            exitCode = renderer.capturesWritten() > written ? 0 : 1;
            if (exitCode == 0) engine::Log::info(fmt::format("Frame {} captured to {}", frame, options.screenshotPath));
            break;
        }
        int fps = engine::Application::targetFrameRate();
        if (fps > 0)
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        Clock::time_point now = Clock::now();
        frameTime = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    engine::Log::closeFile();
    return exitCode;
}

} // namespace app
