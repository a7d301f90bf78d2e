/*
 * Opens the graphics device, builds the runtime around it and runs frames until a quit is
 * requested or the screenshot frame has been drawn. Each pass pumps SDL input, applies pending
 * lifecycle changes, pumps the sensor, runs one engine frame under the lifecycle's mutex, then
 * sleeps and measures the time handed to the next frame. While the lifecycle is in the background
 * no engine frame runs.
 */
#include "app/WindowedRunner.h"

#include "app/GameRuntime.h"
#include "app/Recording.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/input/SdlInput.h"
#include "engine/input/SdlSensor.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <chrono>
#include <fmt/format.h>
#include <optional>
#include <thread>

namespace app {

int runWindowed(const WindowedOptions& options) {
    using Clock = std::chrono::steady_clock;
    engine::Application::setScreenSize(options.width, options.height);

    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    auto device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, window);
    if (!device) {
        engine::Log::error("The game window cannot be opened");
        return 1;
    }
    RuntimeOptions ro;
    ro.headless = false;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.buildSettingsPath = options.buildSettingsPath;
    ro.recordAudioPath = options.recordAudioPath;
    GameRuntime runtime(ro, std::move(device));
    engine::Engine& engine = runtime.engine;
    engine::Renderer& renderer = *runtime.renderer;
    // The input sources and the recorder below are built on the runtime's members, so they are
    // declared after it and destroyed before it.
    engine::SdlInput sdlInput(runtime.input);
    engine::SdlSensor sensor(runtime.input);
    if (options.scene >= 0) engine.scenes().loadScene(options.scene);
    std::optional<engine::InputRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder.emplace(engine, runtime.input, options.recordPath, recordingHeader(options.seed, options.scene));
        // A recording that cannot be opened is only logged; the game still runs.
        if (!recorder->ok()) engine::Log::error({"The input recording cannot be written to ", options.recordPath});
    }

    int exitCode = 0;
    Clock::time_point last = Clock::now();
    double frameTime = 1.0 / 60.0;   // the first frame has nothing to measure
    // A quit request still set from earlier would end the loop before its first frame.
    engine::Application::clearQuitRequest();
    AppLifecycle& lifecycle = *runtime.lifecycle;
    bool recordingLeftBehind = false;
    for (int frame = 1; !sdlInput.quitRequested() && !engine::Application::quitRequested(); ++frame) {
        sdlInput.pump();
        if (sdlInput.quitRequested()) break;
        lifecycle.applyPending();
        if (lifecycle.inBackground()) {
            // The trip to the background (its save and hold) reaches the game outside its input.
            if (recorder && !recordingLeftBehind) {
                engine::Log::error("The game went to the background: its replay differs from here on");
                recordingLeftBehind = true;
            }
            // Nothing to draw on: wait for the way back, which starts with a short frame.
            SDL_WaitEventTimeout(nullptr, 200);
            last = Clock::now();
            frameTime = 1.0 / 60.0;
            // Cancels the loop's increment, so waiting uses up no frame numbers: screenshotFrame 5
            // is still the fifth frame run.
            --frame;
            continue;
        }
        sensor.pump();
        bool capture = frame == options.screenshotFrame;
        // Read before the frame, so that a higher count afterwards shows the capture was written.
        int written = renderer.capturesWritten();
        if (capture) engine::Application::captureScreenshot(options.screenshotPath);
        {
            std::lock_guard<std::timed_mutex> lock(lifecycle.frameMutex());
            engine.frame(frameTime);
        }
        if (capture) {
            exitCode = renderer.capturesWritten() > written ? 0 : 1;
            if (exitCode == 0) engine::Log::info(fmt::format("Frame {} captured to {}", frame, options.screenshotPath));
            break;
        }
        int fps = engine::Application::targetFrameRate();
        // The deadline counts from the previous frame's end, not from now, so work time is part of
        // the interval. At 50 fps a frame with 5 ms of work sleeps about 15 ms; one that took 30
        // ms does not sleep.
        if (fps > 0)
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        // Taken after the sleep, so the measured time includes it.
        Clock::time_point now = Clock::now();
        frameTime = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    return exitCode;
}

} // namespace app
