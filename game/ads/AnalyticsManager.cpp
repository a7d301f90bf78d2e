/*
 * Each overload wraps its call in a lambda and passes it to one guard, which looks up the
 * reporter, runs the call and turns an exception into a log line, so callers need no error
 * handling of their own. Without a reporter the event is dropped silently. The first instance to
 * wake holds the static pointer.
 */
#include "game/ads/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>

AnalyticsManager* AnalyticsManager::instance = nullptr;

namespace {

template <class Send>
void guarded(Send send) {
    try {
        // The lookup is inside the try as well, so an exception thrown while getting the reporter
        // is also caught.
        if (platform::AnalyticsReporter* r = platform::AnalyticsReporter::instance()) send(*r);
    } catch (const std::exception& e) {
        engine::Log::info(std::string("RoadsideAnalytics: reporting an event failed: ") + e.what());
    } catch (...) {
        engine::Log::info("RoadsideAnalytics: reporting an event failed: unknown error");
    }
}

} // namespace

void AnalyticsManager::awake() {
    if (instance) return;
    instance = this;
    gameObject().dontDestroyOnLoad();
}

void AnalyticsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AnalyticsManager::ReportEvent(const std::string& message) {
    guarded([&](platform::AnalyticsReporter& r) { r.reportEvent(message); });
}

void AnalyticsManager::ReportEvent(const std::string& message, const std::string& json) {
    guarded([&](platform::AnalyticsReporter& r) { r.reportEvent(message, json); });
}

void AnalyticsManager::ReportEvent(const std::string& message, const platform::AnalyticsParams& parameters) {
    guarded([&](platform::AnalyticsReporter& r) { r.reportEvent(message, parameters); });
}

void AnalyticsManager::ReportEvent(const std::string& message, const std::string& parameter1,
                                   const std::string& parameter2) {
    guarded([&](platform::AnalyticsReporter& r) {
        // The two strings are wrapped in a parameter object.
        platform::AnalyticsParams p{{parameter1, parameter2}};
        r.reportEvent(message, p);
    });
}
