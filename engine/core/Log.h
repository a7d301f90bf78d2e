#pragma once
// The engine log: debug, normal and error lines, plain UTF-8 passed through untouched.
// Lines go to every registered sink; standard error and a rotating file are the usual ones.
// Debug lines (what the game says every frame or for every item) reach standard error and the
// file only while debug lines are on; sinks get every line with its level.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Normal, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void error(std::string_view text);
    // A line of several pieces, joined without a heap allocation once the log has warmed up:
    // Log::info({"Used - ", name}). A debug line nobody takes is not even joined.
    static void debug(std::initializer_list<std::string_view> parts);
    static void info(std::initializer_list<std::string_view> parts);
    static void error(std::initializer_list<std::string_view> parts);
    static void write(LogLevel level, std::string_view text);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    // Standard error is on by default; tests turn it off to keep their output short.
    static void setStderrEnabled(bool enabled);
    // Debug lines to standard error and the file: off by default, on with the game's --verbose.
    static void setDebugEnabled(bool enabled);
    static bool debugEnabled();

    // Appends every line to path (created owner-only, never opened in a way that blocks); when
    // the file passes maxBytes it is renamed to path + ".1" (replacing an older one), so the log
    // never takes more than about twice maxBytes. A FIFO with a reader or a device such as
    // /dev/null is written but never rotated; a path that cannot be opened (a FIFO without a
    // reader, a folder) gives one error line (once per path in a process) and the log goes to
    // standard error only.
    // Lines for a regular file are held and written together by flush(), which the engine calls
    // at the end of every frame, or at once when 64 KiB have gathered; an error line is written
    // at once with those before it. A killed process so loses at most its last frame's lines.
    static void openFile(const std::string& path, std::size_t maxBytes = 1 << 20);
    static void closeFile();
    static void flush();
};

// Collects every line written while it lives, debug lines included whether or not they are on.
// Used by tests that read the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    int errorCount() const;
    // Lines of that level.
    int levelCount(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sink_ = 0;
};

} // namespace engine
