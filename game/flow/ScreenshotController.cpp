/*
 * Waits for a key press, then runs a routine that captures the frame to a file named by the local
 * time and reports the result. isScreenshotTaken spans the whole routine, so a press during a
 * capture is ignored.
 */
#include "game/flow/ScreenshotController.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "game/flow/Notice.h"
#include "platform/localization/Localization.h"

#include <ctime>
#include <filesystem>

std::string ScreenshotController::fileNameFor(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "Screenshot_%Y-%m-%d_%H-%M-%S.png", &tm);
    return buf;
}

void ScreenshotController::update() {
    if (engine::Input::getKeyDown(engine::KeyCode::F12) && !isScreenshotTaken) {
        isScreenshotTaken = true;
        startRoutine(TakeScreenshot());
    }
}

engine::Routine ScreenshotController::TakeScreenshot() {
    co_await engine::EndOfFrame{};
    std::string folder = engine::Application::dataPath() + "/Screenshots";
    // The error_code forms do not throw: a folder that can't be made ends as the failure notice,
    // because the file is then missing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = folder + "/" + fileNameFor(std::time(nullptr));
    engine::Application::captureScreenshot(path);
    co_await engine::EndOfFrame{};
    // The frame is written: the notice shows from the next frame on, never in the picture.
    bool saved = std::filesystem::exists(path, ec);
    Notice::show(platform::Localization::term(saved ? "ScreenshotSaved" : "ScreenshotFailed"));
    isScreenshotTaken = false;
}
