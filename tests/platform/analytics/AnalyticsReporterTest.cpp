#include "platform/analytics/AnalyticsReporter.h"

#include "engine/core/Log.h"
#include "engine/storage/DiskSpace.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::AnalyticsReporter;

TEST(AnalyticsReporter, ExistsOnlyWithAKey) {
    testing_support::TempDir dir;
    AnalyticsReporter::activate("", dir.file("outbox.db"));
    EXPECT_EQ(AnalyticsReporter::instance(), nullptr);
    AnalyticsReporter::activate("build-key", dir.file("outbox.db"));
    EXPECT_NE(AnalyticsReporter::instance(), nullptr);
    AnalyticsReporter::deactivate();
    EXPECT_EQ(AnalyticsReporter::instance(), nullptr);
}

TEST(AnalyticsReporter, RecordsEveryFormWithTimeNameAndParameters) {
    testing_support::TempDir dir;
    AnalyticsReporter::activate("k", dir.file("outbox.db"));
    AnalyticsReporter& r = *AnalyticsReporter::instance();
    r.reportEvent("StartedNewGame");
    // The string form is stored as given, while the parameter lists below are turned into JSON,
    // with quotes escaped and numbers and booleans kept as such.
    r.reportEvent("Raw", std::string(R"({"a":1})"));
    r.reportEvent("CarOpen", platform::AnalyticsParams{{"CarName", std::string("1_j_\"car\"")}});
    r.reportEvent("Mixed", platform::AnalyticsParams{{"n", std::int64_t{3}}, {"ok", true}});
    auto rows = r.pending();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "StartedNewGame");
    EXPECT_EQ(rows[0].paramsJson, "{}");
    EXPECT_EQ(rows[1].paramsJson, R"({"a":1})");
    EXPECT_EQ(rows[2].paramsJson, R"({"CarName":"1_j_\"car\""})");
    EXPECT_EQ(rows[3].paramsJson, R"({"n":3,"ok":true})");
    EXPECT_GT(rows[0].timeMs, 1700000000000);
    EXPECT_THROW(r.reportEvent(""), std::invalid_argument);
    AnalyticsReporter::deactivate();
}

TEST(AnalyticsReporter, ParametersAreAlwaysValidJson) {
    // Awkward values still give a JSON object a reader can parse: control characters escaped,
    // text that is not UTF-8 replaced, numbers that JSON has no form for written as null.
    const std::string text = platform::analyticsParamsToJson(platform::AnalyticsParams{
        {"ctl", std::string("a\x01\n")}, {"bytes", std::string("\xff\xfe")}, {"ratio", 0.1}, {"nan", std::nan("")}});
    // With exceptions switched off, a parse error gives a discarded value, which is no object, so
    // the next line fails and prints the text.
    const nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(back.is_object()) << text;
    EXPECT_EQ(back["ctl"], "a\x01\n");
    EXPECT_EQ(back["bytes"], "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(back["ratio"], 0.1);
    EXPECT_TRUE(back["nan"].is_null());
}

TEST(AnalyticsReporter, OutboxIsBoundedAndDropsTheOldestFirst) {
    testing_support::TempDir dir;
    AnalyticsReporter::activate("k", dir.file("outbox.db"), 10);
    // 25 events against a limit of 10: e0 to e14 are dropped and e15 to e24 stay.
    for (int i = 0; i < 25; ++i) AnalyticsReporter::instance()->reportEvent("e" + std::to_string(i));
    auto rows = AnalyticsReporter::instance()->pending();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().name, "e15");
    EXPECT_EQ(rows.back().name, "e24");
    AnalyticsReporter::deactivate();
}

TEST(AnalyticsReporter, OutboxIsBoundedBySizeAndDropsTheOldestFirst) {
    testing_support::TempDir dir;
    // The count limit is out of reach here, so only the 10000 bytes of names and parameters can
    // take effect. Events of a little over 100 bytes leave room for just under a hundred; the
    // lower bound of 9000 catches an outbox that drops more than it has to.
    AnalyticsReporter::activate("k", dir.file("outbox.db"), 1000000, 10000);
    const std::string params = "{\"text\":\"" + std::string(88, 'x') + "\"}"; // 100 bytes
    for (int i = 0; i < 500; ++i) AnalyticsReporter::instance()->reportEvent("e" + std::to_string(i), params);
    auto rows = AnalyticsReporter::instance()->pending();
    std::size_t bytes = 0;
    for (const auto& r : rows) bytes += r.name.size() + r.paramsJson.size();
    EXPECT_LE(bytes, 10000u);
    EXPECT_GE(bytes, 9000u);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().name, "e499");
    AnalyticsReporter::deactivate();
    EXPECT_LT(std::filesystem::file_size(dir.file("outbox.db")), 64u * 1024u);
}

TEST(AnalyticsReporter, ADamagedOutboxIsMovedAsideAndAnalyticsStaysOn) {
    testing_support::TempDir dir;
    // An SQLite file does not begin with these bytes, so the reporter has to set the file aside
    // and start a new one. The error it logs is expected: stderr is silenced, and the capture
    // still counts it.
    std::ofstream(dir.file("outbox.db"), std::ios::binary) << std::string(4096, '\x07');
    engine::Log::setStderrEnabled(false);
    engine::LogCapture log;
    AnalyticsReporter::activate("k", dir.file("outbox.db"));
    engine::Log::setStderrEnabled(true);
    ASSERT_NE(AnalyticsReporter::instance(), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("outbox.db.corrupt-1")));
    AnalyticsReporter::instance()->reportEvent("after");
    EXPECT_EQ(AnalyticsReporter::instance()->pending().size(), 1u);
    AnalyticsReporter::deactivate();
}

TEST(AnalyticsReporter, WhenTheDiskIsFullTheOutboxEventsGoFirst) {
    testing_support::TempDir dir;
    AnalyticsReporter::activate("k", dir.file("outbox.db"));
    for (int i = 0; i < 50; ++i) AnalyticsReporter::instance()->reportEvent("e" + std::to_string(i));
    engine::LogCapture log;
    // Asks for space directly, without filling a disk. The 50 events go, but the outbox stays open
    // and takes the next one.
    EXPECT_TRUE(engine::DiskSpace::release());
    EXPECT_TRUE(log.contains("Analytics: the disk is full; dropped the 50 events of the outbox"));
    EXPECT_TRUE(AnalyticsReporter::instance()->pending().empty());
    AnalyticsReporter::instance()->reportEvent("after");
    EXPECT_EQ(AnalyticsReporter::instance()->pending().size(), 1u);
    AnalyticsReporter::deactivate();
    EXPECT_FALSE(engine::DiskSpace::release()) << "no releaser is left behind";
}

TEST(AnalyticsReporter, AProcessKilledWhileReportingLosesAtMostTheEventBeingWritten) {
    testing_support::TempDir dir;
    std::string path = dir.file("outbox.db");
    for (int round = 0; round < 10; ++round) {
        // Killed a while after its first reported event, a little later each round.
        const testing_support::KilledChild child = testing_support::killChildAfter(
            std::chrono::microseconds(round * 1500), true, [&](int done) {
                AnalyticsReporter::activate("k", path, 1000000);
                for (int i = 0;; ++i) {
                    AnalyticsReporter::instance()->reportEvent("r" + std::to_string(round), platform::AnalyticsParams{{"i", std::int64_t{i}}});
                    testing_support::confirmDone(done);
                }
            });
        ASSERT_GE(child.confirmed, 1) << "round " << round << ": the child stopped before its first event";

        AnalyticsReporter::activate("k", path, 1000000);
        ASSERT_NE(AnalyticsReporter::instance(), nullptr) << "the outbox opens after every crash";
        int inOutbox = 0;
        for (const auto& row : AnalyticsReporter::instance()->pending())
            if (row.name == "r" + std::to_string(round)) ++inOutbox;
        AnalyticsReporter::deactivate();
        // Every reported event is there; at most the one being written when killed is extra.
        EXPECT_GE(inOutbox, child.confirmed) << "round " << round;
        EXPECT_LE(inOutbox, child.confirmed + 1) << "round " << round;
    }
}
