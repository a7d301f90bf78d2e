#pragma once
// The outermost frame of the game: a failure that nothing else caught still says what happened.
#include <functional>

namespace app {

// The status of a run that ended on an exception nothing else caught.
constexpr int kUncaughtFailureStatus = 70;

// Runs body and returns its status. An exception that escapes it (from start-up or from the
// game loop) is written to the game's log as one error line with its message, and the run ends
// with kUncaughtFailureStatus.
int runGuarded(const std::function<int()>& body);

} // namespace app
