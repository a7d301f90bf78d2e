#pragma once
// Our analytics layer. A reporter exists only while analytics is activated with a key; it
// delivers every event to a local outbox in the data folder (an SQLite file, one record per
// event with time, name and parameters), bounded by count and by size with the oldest records
// dropped first. Each event is committed on its own, so a crash loses at most the event being
// written. The outbox gives way to the game's stores: when the disk is full, its events are
// dropped first. A damaged outbox is moved aside like any store.
// Reporting throws std::runtime_error / std::invalid_argument on failure, like a vendor SDK; the
// game's wrapper catches it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class SqliteFile;
}

namespace platform {

using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

struct AnalyticsRecord {
    std::int64_t id = 0;
    std::int64_t timeMs = 0;   // wall-clock milliseconds since 1970
    std::string name;
    std::string paramsJson;    // "{}" when the event has none
};

class AnalyticsReporter {
public:
    static constexpr int kDefaultCapacity = 2000;
    // Names and parameters together; the file itself stays within a small multiple of this.
    static constexpr std::int64_t kDefaultMaxBytes = 256 * 1024;

    // Starts analytics with the build's key; without a key, or when the outbox cannot be
    // written, there is no reporter. The key is never logged.
    static void activate(const std::string& apiKey, const std::string& outboxPath, int capacity = kDefaultCapacity,
                         std::int64_t maxBytes = kDefaultMaxBytes);
    static void deactivate();
    // Removes the outbox's files while no reporter has them open: the releaser that lets the
    // game's stores open on a full disk before analytics starts. True when it freed anything.
    static bool dropOutboxFiles(const std::string& outboxPath);
    // Null when analytics is not active.
    static AnalyticsReporter* instance();

    void reportEvent(const std::string& name);
    // The parameters as one JSON object text, stored unchanged.
    void reportEvent(const std::string& name, const std::string& json);
    void reportEvent(const std::string& name, const AnalyticsParams& params);

    // The outbox, oldest first (tests and a future uploader).
    std::vector<AnalyticsRecord> pending() const;

    ~AnalyticsReporter();
    AnalyticsReporter(const AnalyticsReporter&) = delete;
    AnalyticsReporter& operator=(const AnalyticsReporter&) = delete;

private:
    AnalyticsReporter(std::string path, int capacity, std::int64_t maxBytes);
    void openOutbox();
    bool append(const std::string& name, const std::string& json);
    // Drops every event by removing the outbox's files and starts an empty one; true when it
    // freed anything.
    bool dropAll();

    std::string path_;
    int capacity_;
    std::int64_t maxBytes_;
    std::unique_ptr<engine::SqliteFile> file_;
    int releaser_ = 0;
};

// JSON text of a parameter map (exposed for tests).
std::string analyticsParamsToJson(const AnalyticsParams& params);

} // namespace platform
