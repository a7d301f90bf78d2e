#pragma once
// Kill tests: a child process does some work again and again and confirms each finished piece
// with a byte on a pipe; the parent kills it at a moment chosen after an event, never after a
// guess at how fast the machine is.
#include <chrono>
#include <functional>

namespace testing_support {

// Confirms one finished piece of work on the pipe a child was given (the child exits if the
// parent is gone).
void confirmDone(int fd);

// What a killed child confirmed before it died.
struct KilledChild {
    int confirmed = 0;        // bytes it wrote
    bool killedByUs = false;  // it was still running when killed (it did not stop by itself)
};

// Runs body(fd) in a forked child. With waitForFirst, waits for its first confirmation (or its
// end) before the delay starts, so the kill falls inside the work, past its start-up; then kills
// it after `delay` and reads what it confirmed.
KilledChild killChildAfter(std::chrono::microseconds delay, bool waitForFirst, const std::function<void(int fd)>& body);

} // namespace testing_support
