#pragma once
// One simulated player in the game scene, headless with a seed: it searches the start for an
// engine and a wheel, fits them, then drives the first car down the lane at 90 km/h, the road
// relocating as in play. Its strategy says at which loot points it stops. It drinks, eats,
// refuels and swaps in a better engine or wheel by fixed rules, and the run ends at death of
// thirst, at an empty tank with no fuel within 2 km on foot, or at the run's length. The car is
// carried a few metres a frame (the spawner still rolls every point); the meters and the tank
// follow the simulated clock at the game's own rates. The result also counts what the roadside
// gave at every point that rolled, stopped at or not.
#include <cstdint>

namespace balance {

enum class Strategy {
    Careless, // stops for nothing
    Typical,  // stops at one loot point in three within 15 m of the lane
    Thorough, // stops at every loot point within 15 m of the lane
    Survey,   // drives the whole length without stopping, never dies, never runs dry
};
const char* strategyName(Strategy s);

enum class End { Length, Thirst, Fuel, NoCar, Broken };
const char* endName(End e);

// Plain data, so a child process can hand it back through a pipe.
struct RunResult {
    static constexpr int kMaxKinds = 16;
    Strategy strategy = Strategy::Careless;
    std::uint64_t seed = 0;
    End end = End::Length;
    double km = 0.0;           // driven by the car
    double gameSeconds = 0.0;  // the simulated clock at the end
    double wallSeconds = 0.0;  // what the run cost on this machine
    double litresFound = 0.0, litresBurnt = 0.0;
    double waterFound = 0.0, waterDrunk = 0.0;
    int stops = 0, engineSwaps = 0, wheelSwaps = 0;
    // The start: the walk from the player's start to a drivable car, and how far from the start
    // the nearest of each kind lay when the world began.
    double walkToCar = 0.0;
    double nearestEngine = 0.0, nearestWheel = 0.0, nearestCan = 0.0, nearestWater = 0.0;
    // The roadside over the whole drive, at every point that rolled.
    int kinds = 0;
    char kindName[kMaxKinds][24] = {};
    double kindCount[kMaxKinds] = {};
    double items = 0.0, carParts = 0.0, roadsideLitres = 0.0, cars = 0.0;
    int emptyRewardDrops = -1; // loot ad drops that gave nothing, of kRewardDrops (survey only)
};
constexpr int kRewardDrops = 1000;

RunResult playRun(Strategy strategy, std::uint64_t seed, double maxKm);

} // namespace balance
