#pragma once
// The game's wrapper around the analytics reporter: reports named events and never lets a
// reporting failure reach the game (it is written to the log instead).
#include "engine/core/Component.h"
#include "platform/analytics/AnalyticsReporter.h"

#include <string>

class AnalyticsManager : public engine::Component {
public:
    static AnalyticsManager* instance;

    void ReportEvent(const std::string& message);
    void ReportEvent(const std::string& message, const std::string& json);
    void ReportEvent(const std::string& message, const platform::AnalyticsParams& parameters);
    void ReportEvent(const std::string& message, const std::string& parameter1, const std::string& parameter2);

protected:
    void awake() override;
    void onDestroy() override;
};
