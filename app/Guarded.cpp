#include "app/Guarded.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace app {
namespace {

// The runtime closes the log as it unwinds, so the line goes to a log opened again for it.
int report(const std::string& what) {
    engine::Log::openFile(engine::Application::dataPath() + "/roadside.log");
    engine::Log::error("The game stopped on an error nothing handled: " + what);
    engine::Log::closeFile();
    return kUncaughtFailureStatus;
}

} // namespace

int runGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        return report(e.what());
    } catch (...) {
        return report("an exception that is not a std::exception");
    }
}

} // namespace app
