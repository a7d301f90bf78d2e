/*
 * Drives the single analytics manager through the forms of ReportEvent and reads back what reached
 * the reporter's outbox. Without an active reporter the calls vanish silently; with one, a stored
 * event is a row whose parameters are JSON text. The reporter is shared state outside the engine's
 * objects, so TearDown deactivates it whichever test turned it on.
 */
#include "game/ads/AnalyticsManager.h"

#include "tests/game/GameFixture.h"

using platform::AnalyticsReporter;

class AnalyticsManagerTest : public testing_support::GameFixture {
protected:
    AnalyticsManager* manager() {
        // Made on first use only, so repeated calls within a test reach the same instance.
        if (!AnalyticsManager::instance) e.createObject("analytics")->addComponent<AnalyticsManager>();
        return AnalyticsManager::instance;
    }
    void TearDown() override { AnalyticsReporter::deactivate(); }
};

TEST_F(AnalyticsManagerTest, FirstInstanceSurvivesAndLaterCopiesLeaveIt) {
    AnalyticsManager* first = manager();
    e.createObject("second")->addComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::instance, first);
    EXPECT_TRUE(first->gameObject().survivesSceneChange());
}

TEST_F(AnalyticsManagerTest, BeforeActivationEventsAreDroppedWithoutALogLine) {
    engine::LogCapture cap;
    manager()->ReportEvent("StartedNewGame");
    manager()->ReportEvent("CarOpen", "CarName", "1_j_car");
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(AnalyticsManagerTest, EveryFormReachesTheReporter) {
    AnalyticsReporter::activate("key", dir.file("outbox.db"));
    manager()->ReportEvent("StartedNewGame");
    manager()->ReportEvent("CarOpen", "CarName", "");
    // The explicit string picks the form that takes finished JSON, which is stored unchanged.
    manager()->ReportEvent("Json", std::string(R"({"x":"y"})"));
    manager()->ReportEvent("Map", platform::AnalyticsParams{{"Distance2", std::string("100")}});
    auto rows = AnalyticsReporter::instance()->pending();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].paramsJson, R"({"CarName":""})") << "an empty saved name still reports the pair";
    EXPECT_EQ(rows[2].paramsJson, R"({"x":"y"})");
    EXPECT_EQ(rows[3].paramsJson, R"({"Distance2":"100"})");
}

TEST_F(AnalyticsManagerTest, AFailingReportLogsOneLinePerCallAndNeverThrows) {
    AnalyticsReporter::activate("key", dir.file("outbox.db"));
    engine::LogCapture cap;
    EXPECT_NO_THROW(manager()->ReportEvent(""));
    EXPECT_NO_THROW(manager()->ReportEvent("", "a", "b"));
    ASSERT_EQ(cap.lines().size(), 2u);
    // Searching backwards from position 0 can match only at the front, so the reason after the
    // prefix is left open.
    EXPECT_EQ(cap.lines()[0].text.rfind("RoadsideAnalytics: reporting an event failed: ", 0), 0u);
}
