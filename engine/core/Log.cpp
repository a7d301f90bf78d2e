#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::size_t fileMax = 0;
    std::size_t fileSize = 0;
};

LogState& state() {
    static LogState s;
    return s;
}

void rotateIfNeeded(LogState& s) {
    if (!s.file || s.fileSize < s.fileMax) return;
    std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    s.file = std::fopen(s.filePath.c_str(), "w");
    s.fileSize = 0;
}

} // namespace

void Log::info(std::string_view text) { write(LogLevel::Normal, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    LogLine line{level, std::string(text)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                         static_cast<int>(text.size()), text.data());
        }
        if (s.file) {
            const char* prefix = level == LogLevel::Error ? "E " : "  ";
            std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
            std::fflush(s.file);
            s.fileSize += text.size() + 3;
            rotateIfNeeded(s);
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) sink(line);
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::openFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.filePath = path;
    s.fileMax = maxBytes;
    s.file = std::fopen(path.c_str(), "a");
    std::error_code ec;
    s.fileSize = s.file ? static_cast<std::size_t>(std::filesystem::file_size(path, ec)) : 0;
    rotateIfNeeded(s);
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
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

int LogCapture::errorCount() const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

} // namespace engine
