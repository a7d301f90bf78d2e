#pragma once
// The table of store and file faults: hostile stored values, damaged and odd files, a read-only
// folder, a full small disk, faults while the game scene runs. Each row is played by
// tests/app/FaultScenario in a child process of its own (tests/app/StoreFaultsTest).
#include "tests/app/FaultScenario.h"

#include <vector>

namespace store_faults {

const std::vector<FaultCase>& faultCases();

} // namespace store_faults
