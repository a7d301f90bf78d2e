#pragma once
// F12 saves the finished frame as Screenshots/Screenshot_yyyy-MM-dd_HH-mm-ss.png in the data
// folder, then says so with a short notice (drawn after the captured frame, so not in it).
#include "engine/core/Component.h"

#include <ctime>
#include <string>

class ScreenshotController : public engine::Component {
public:
    engine::Routine TakeScreenshot();
    // The file name for a local time (exposed for tests).
    static std::string fileNameFor(std::time_t localTime);

protected:
    void update() override;

private:
    bool isScreenshotTaken = false;
};
