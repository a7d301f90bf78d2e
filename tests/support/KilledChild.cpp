/*
 * Forks a worker, kills it after a delay and counts the bytes it confirmed.
 */
#include "tests/support/KilledChild.h"

#include "tests/support/ChildProcess.h"

#include <thread>
#include <unistd.h>

namespace testing_support {

void confirmDone(int fd) {
    if (!sendText(fd, std::string_view("\1", 1))) _exit(4);
}

KilledChild killChildAfter(std::chrono::microseconds delay, bool waitForFirst, const std::function<void(int fd)>& body) {
    KilledChild result;
    ChildProcess child([&](int fd) {
        body(fd);
        return 0;
    });
    if (!child.started()) return result;
    std::string confirmations;
    // May take several bytes at once; they are kept for the count below.
    if (waitForFirst) child.read(confirmations, std::chrono::milliseconds(-1));
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    child.kill();
    result.killedByUs = killedBySigkill(child.wait());
    // What the child wrote stays in the pipe after its death, so reading now loses nothing.
    confirmations += child.readAll();
    result.confirmed = static_cast<int>(confirmations.size());
    return result;
}

} // namespace testing_support
