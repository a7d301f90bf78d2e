#pragma once
// Runs of the balance table in child processes of their own, several at a time: the engine has
// one current instance per process, so the runs cannot share one.
#include "app/balance/SimulatedPlayer.h"

#include <vector>

namespace balance {

struct RunOrder {
    Strategy strategy;
    std::uint64_t seed;
    double km;
};

// One result per order, in order; a child that fails hands back End::Broken.
std::vector<RunResult> runInChildren(const std::vector<RunOrder>& orders, int parallel);

// The cores this process may run on.
int usableCores();

} // namespace balance
