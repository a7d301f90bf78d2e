#pragma once
// The balance run's chart: for each strategy the km every seed reached, its range and median,
// and what fuel and water the median run found and used.
#include "app/balance/SimulatedPlayer.h"

#include <string>
#include <vector>

namespace balance {

bool writeStrategyChart(const std::vector<std::vector<RunResult>>& byStrategy, double maxKm, const std::string& path);

} // namespace balance
