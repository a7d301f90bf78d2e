#include "tests/support/KilledChild.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

void confirmDone(int fd) {
    const char byte = 1;
    if (write(fd, &byte, 1) != 1) _exit(4);
}

KilledChild killChildAfter(std::chrono::microseconds delay, bool waitForFirst, const std::function<void(int fd)>& body) {
    KilledChild result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    if (waitForFirst && read(fds[0], &byte, 1) == 1) ++result.confirmed;
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    result.killedByUs = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    while (read(fds[0], &byte, 1) == 1) ++result.confirmed;
    close(fds[0]);
    return result;
}

} // namespace testing_support
