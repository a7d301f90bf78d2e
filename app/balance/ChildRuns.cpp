/*
 * Forks one child per order, at most parallel at a time, and collects each result as raw bytes
 * through a pipe. Whenever the slots are full or the orders have run out, the parent waits for any
 * child to exit, reads its result and frees its slot.
 */
#include "app/balance/ChildRuns.h"

#include <cstdlib>
#include <map>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace balance {

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    // At least 1, since runInChildren given 0 would start no child.
    return std::max(1, CPU_COUNT(&set));
}

std::vector<RunResult> runInChildren(const std::vector<RunOrder>& orders, int parallel) {
    std::vector<RunResult> results(orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        results[i].strategy = orders[i].strategy;
        results[i].seed = orders[i].seed;
        // Stays in place unless the child's whole result arrives.
        results[i].end = End::Broken;
    }
    std::map<pid_t, std::pair<std::size_t, int>> running; // child -> order, read end of its pipe
    std::size_t next = 0;
    while (next < orders.size() || !running.empty()) {
        while (next < orders.size() && static_cast<int>(running.size()) < parallel) {
            int fds[2];
            if (pipe(fds) != 0) std::abort();
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const RunResult r = playRun(orders[next].strategy, orders[next].seed, orders[next].km);
                // The result is far smaller than a pipe's buffer: the write does not wait for the reader.
                const bool whole = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
                // _exit skips the exit handlers and stdio buffers inherited from the parent, which
                // would otherwise run or be flushed in each child too.
                _exit(whole ? 0 : 1);
            }
            close(fds[1]);
            // The index is kept with the pid because children finish in any order; it places the
            // result in its order's slot.
            running[pid] = {next++, fds[0]};
        }
        int status = 0;
        const pid_t done = wait(&status);
        auto it = running.find(done);
        if (it == running.end()) continue;
        RunResult r;
        // Accepted only after a clean exit and a full-sized read.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && read(it->second.second, &r, sizeof r) == static_cast<ssize_t>(sizeof r))
            results[it->second.first] = r;
        close(it->second.second);
        running.erase(it);
    }
    return results;
}

} // namespace balance
