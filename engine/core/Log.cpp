#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t kHoldBytes = 64 * 1024;

struct LogState {
    std::mutex mutex;
    // Shared so that a line can take the sinks out of the lock without copying them.
    std::map<int, std::shared_ptr<const Log::Sink>> sinks;
    int nextId = 1;
    // Read without the lock, so that a debug line nobody takes costs two loads.
    std::atomic<int> sinkCount{0};
    std::atomic<bool> debugOn{false};
    bool toStderr = true;
    int fd = -1;
    // Only a regular file is rotated; a FIFO or a device (/dev/null) is written as it is.
    bool regular = false;
    std::string filePath;
    std::size_t fileMax = 0;
    std::size_t fileSize = 0;
    // Lines for a regular file not written yet: they go out together at the end of the frame.
    std::string pending;
    // Paths that could not be opened, said once each.
    std::set<std::string> failedPaths;

    ~LogState();
};

LogState& state() {
    static LogState s;
    return s;
}

// Opens the log for appending. Never blocks (a FIFO without a reader fails at once), is
// close-on-exec, and a regular file is owner-only whatever the umask. Never writes through a
// link: one at the path is moved aside (path.corrupt-N) and a fresh log made. Returns an error
// text on failure.
std::string openLog(LogState& s) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    s.fd = ::open(s.filePath.c_str(), kFlags, 0600);
    if (s.fd < 0 && errno == ELOOP) {
        std::string aside;
        struct stat seen {};
        for (int n = 1; aside.empty() || ::lstat(aside.c_str(), &seen) == 0; ++n)
            aside = s.filePath + ".corrupt-" + std::to_string(n);
        if (::rename(s.filePath.c_str(), aside.c_str()) == 0) s.fd = ::open(s.filePath.c_str(), kFlags, 0600);
        else errno = ELOOP;
    }
    if (s.fd < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(s.fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        ::close(s.fd);
        s.fd = -1;
        return why;
    }
    s.regular = S_ISREG(st.st_mode);
    s.fileSize = s.regular ? static_cast<std::size_t>(st.st_size) : 0;
    if (s.regular) ::fchmod(s.fd, 0600);
    return "";
}

void closeLog(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

// Writes one line. A line that does not fit (a full pipe) is dropped; a FIFO whose reader has
// gone would raise SIGPIPE, so the signal is held and taken back, and the log is closed.
void writeLine(LogState& s, const std::string& line) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Only a pipe raises the signal: a regular file is written without the two extra calls.
    if (!s.regular) pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(s.fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (errno == EPIPE) {
                const timespec now{0, 0};
                sigtimedwait(&pipeSignal, nullptr, &now);
                closeLog(s);
            }
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!s.regular) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    s.fileSize += line.size();
}

// Writes the held lines of a regular file.
void flushPending(LogState& s) {
    if (s.pending.empty()) return;
    if (s.fd >= 0) writeLine(s, s.pending);
    s.pending.clear();
}

LogState::~LogState() { flushPending(*this); }

// The error text when the reopened file could not be opened, else "".
std::string rotateIfNeeded(LogState& s) {
    if (s.fd < 0 || !s.regular || s.fileSize + s.pending.size() < s.fileMax) return "";
    flushPending(s);
    closeLog(s);
    std::rename(s.filePath.c_str(), (s.filePath + ".1").c_str());
    return openLog(s);
}

// What one line needs besides the lock, kept per thread and per depth (a sink may log), so a
// line allocates nothing once these have grown.
struct LineScratch {
    LogLine line;
    std::string joined;
    std::vector<std::shared_ptr<const Log::Sink>> sinks;
};

class ScratchDepth {
public:
    ScratchDepth() {
        thread_local std::vector<std::unique_ptr<LineScratch>> stack;
        thread_local std::size_t depth = 0;
        if (stack.size() <= depth) stack.push_back(std::make_unique<LineScratch>());
        scratch_ = stack[depth].get();
        depth_ = &depth;
        ++depth;
    }
    ~ScratchDepth() { --*depth_; }
    ScratchDepth(const ScratchDepth&) = delete;
    ScratchDepth& operator=(const ScratchDepth&) = delete;
    LineScratch& operator*() const { return *scratch_; }

private:
    LineScratch* scratch_;
    std::size_t* depth_;
};

// Whether a debug line would reach anything: a sink, or standard error and the file.
bool debugWanted() {
    const LogState& s = state();
    return s.debugOn.load(std::memory_order_relaxed) || s.sinkCount.load(std::memory_order_relaxed) > 0;
}

void writeParts(LogLevel level, std::initializer_list<std::string_view> parts) {
    ScratchDepth scratch;
    std::string& joined = (*scratch).joined;
    joined.clear();
    for (std::string_view p : parts) joined += p;
    Log::write(level, joined);
}

} // namespace

void Log::debug(std::string_view text) {
    if (debugWanted()) write(LogLevel::Debug, text);
}
void Log::info(std::string_view text) { write(LogLevel::Normal, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::debug(std::initializer_list<std::string_view> parts) {
    if (debugWanted()) writeParts(LogLevel::Debug, parts);
}
void Log::info(std::initializer_list<std::string_view> parts) { writeParts(LogLevel::Normal, parts); }
void Log::error(std::initializer_list<std::string_view> parts) { writeParts(LogLevel::Error, parts); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    ScratchDepth scratch;
    std::vector<std::shared_ptr<const Sink>>& sinks = (*scratch).sinks;
    sinks.clear();
    std::string failedPath, why;
    {
        std::lock_guard lock(s.mutex);
        const bool out = level != LogLevel::Debug || s.debugOn.load(std::memory_order_relaxed);
        if (out && s.toStderr) {
            std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                         static_cast<int>(text.size()), text.data());
        }
        if (out && s.fd >= 0) {
            // A regular file gets its lines in one write at the end of the frame (an error line
            // at once, with those before it); a pipe or a device gets each line as it comes.
            s.pending += level == LogLevel::Error ? "E " : level == LogLevel::Debug ? "D " : "  ";
            s.pending += text;
            s.pending += '\n';
            if (!s.regular || level == LogLevel::Error || s.pending.size() >= kHoldBytes) flushPending(s);
            why = rotateIfNeeded(s);
            if (!why.empty() && s.failedPaths.insert(s.filePath).second) failedPath = s.filePath;
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    if (!sinks.empty()) {
        LogLine& line = (*scratch).line;
        line.level = level;
        line.text.assign(text);
        for (const auto& sink : sinks) (*sink)(line);
        sinks.clear();
    }
    if (!failedPath.empty()) error("Cannot open the log file " + failedPath + " (" + why + "); logging to standard error only");
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::make_shared<const Sink>(std::move(sink)));
    s.sinkCount.store(static_cast<int>(s.sinks.size()), std::memory_order_relaxed);
    return id;
}

void Log::removeSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
    s.sinkCount.store(static_cast<int>(s.sinks.size()), std::memory_order_relaxed);
}

void Log::setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::setDebugEnabled(bool enabled) { state().debugOn.store(enabled, std::memory_order_relaxed); }
bool Log::debugEnabled() { return state().debugOn.load(std::memory_order_relaxed); }

void Log::openFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = state();
    std::string why;
    {
        std::lock_guard lock(s.mutex);
        flushPending(s);
        closeLog(s);
        s.filePath = path;
        s.fileMax = maxBytes;
        why = openLog(s);
        if (why.empty()) why = rotateIfNeeded(s);
        if (!why.empty() && !s.failedPaths.insert(path).second) why.clear();
    }
    if (!why.empty()) error("Cannot open the log file " + path + " (" + why + "); logging to standard error only");
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    flushPending(s);
    closeLog(s);
}

void Log::flush() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    flushPending(s);
}

LogCapture::LogCapture() {
    sink_ = Log::addSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::removeSink(sink_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

int LogCapture::errorCount() const { return levelCount(LogLevel::Error); }

int LogCapture::levelCount(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

} // namespace engine
