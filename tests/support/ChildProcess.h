#pragma once
// A forked child that reports to its parent on a pipe: the kill tests' runs and the fault table's
// rows. The parent reads what the child writes as it comes, kills it when it chooses and reads
// the child's end of the pipe closing as its death: everything the child wrote before it is read.
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    // Forks a child that runs body(fd), fd the pipe's write end, and exits with what it returns.
    explicit ChildProcess(const std::function<int(int fd)>& body);
    // A child still running is killed; a child not waited for is waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the pipe or the fork failed (there is no child).
    bool started() const { return pid_ > 0; }

    // Waits up to `wait` (forever when negative) for what the child writes and appends it to
    // `into`. False once the child's end is closed and all it wrote is read.
    bool read(std::string& into, std::chrono::milliseconds wait);
    // The same, handing each whole line (its newline left off) to onLine as it comes, as a stream
    // to read its words from.
    bool readLines(std::chrono::milliseconds wait, const std::function<void(std::istringstream& line)>& onLine);
    // Everything the child writes, until its end is closed.
    std::string readAll();
    // Follows the child to its end: watch(the time since the start) before each wait of at most
    // `every` for its lines, each line to hear. Returns its status as wait() gives it.
    int follow(std::chrono::milliseconds every, const std::function<void(std::chrono::steady_clock::duration)>& watch,
               const std::function<void(std::istringstream& line)>& hear);

    void kill(); // SIGKILL
    bool killed() const { return killed_; } // kill() was called
    // Waits for the child's end; its status as waitpid gives it (-1 without a child).
    int wait();

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool waited_ = false;
    bool killed_ = false;
    int status_ = -1;
    std::string partial_; // a line not yet ended
};

// The status says the process died of SIGKILL.
bool killedBySigkill(int status);

// Writes the text in one write: a parent reading lines gets each whole even when the writer dies
// right after. False when not all of it was written.
bool sendText(int fd, std::string_view text);
// One line, newline added, in one write.
void sendLine(int fd, const std::string& line);

// What a child of runInChildren wrote and whether it exited with 0.
struct ChildReport {
    std::string text;
    bool exitedWithZero = false;
};

// Runs body(i, fd) for each i below n, each in a child process of its own, all at once; a child
// exits with what body returns. Returns their reports in the order of i.
std::vector<ChildReport> runInChildren(int n, const std::function<int(int i, int fd)>& body);

} // namespace testing_support
