/*
 * Runs a body in a forked child and gathers what it writes to a pipe. Bytes come off the pipe only
 * in read(), which also closes the parent's end once the child's is gone; readLines, readAll and
 * follow loop over it. wait() reaps the child once and keeps its status, and kill() checks waited_
 * first, because a reaped pid may already belong to another process.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <list>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ChildProcess::ChildProcess(const std::function<int(int fd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(body(fds[1]));
    }
    // While the parent held this copy of the write end, read() would never see the end of the
    // pipe.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return;
    }
    pid_ = child;
    fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (started() && !waited_) {
        kill();
        wait();
    }
    if (fd_ >= 0) close(fd_);
}

bool ChildProcess::read(std::string& into, std::chrono::milliseconds wait) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // A timeout returns true with nothing added: the pipe still counts as open.
    if (poll(&p, 1, wait.count() < 0 ? -1 : static_cast<int>(wait.count())) <= 0) return true;
    char chunk[512];
    const ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got <= 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    into.append(chunk, static_cast<std::size_t>(got));
    return true;
}

bool ChildProcess::readLines(std::chrono::milliseconds wait, const std::function<void(std::istringstream& line)>& onLine) {
    const bool open = read(partial_, wait);
    // One read may hold several lines or part of one: "ab\ncd" hands on "ab" and keeps "cd" for
    // the next call.
    for (std::size_t at; (at = partial_.find('\n')) != std::string::npos;) {
        std::istringstream line(partial_.substr(0, at));
        partial_.erase(0, at + 1);
        onLine(line);
    }
    return open;
}

std::string ChildProcess::readAll() {
    std::string text;
    while (read(text, std::chrono::milliseconds(-1))) {}
    return text;
}

int ChildProcess::follow(std::chrono::milliseconds every, const std::function<void(std::chrono::steady_clock::duration)>& watch,
                         const std::function<void(std::istringstream& line)>& hear) {
    const auto started = std::chrono::steady_clock::now();
    do watch(std::chrono::steady_clock::now() - started);
    while (readLines(every, hear));
    return wait();
}

void ChildProcess::kill() {
    killed_ = true;
    if (started() && !waited_) ::kill(pid_, SIGKILL);
}

int ChildProcess::wait() {
    if (started() && !waited_) {
        waitpid(pid_, &status_, 0);
        waited_ = true;
    }
    return status_;
}

bool killedBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

bool sendText(int fd, std::string_view text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void sendLine(int fd, const std::string& line) { sendText(fd, line + "\n"); }

std::vector<ChildReport> runInChildren(int n, const std::function<int(int i, int fd)>& body) {
    // A list, since ChildProcess can be neither copied nor moved.
    std::list<ChildProcess> children;
    for (int i = 0; i < n; ++i) children.emplace_back([&, i](int fd) { return body(i, fd); });
    std::vector<ChildReport> reports;
    for (ChildProcess& child : children) {
        ChildReport r;
        // Read before waiting: a child blocked on a full pipe would never exit.
        r.text = child.readAll();
        const int status = child.wait();
        r.exitedWithZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        reports.push_back(r);
    }
    return reports;
}

} // namespace testing_support
