#pragma once
// The kill tests' world saves, stamped so that a mix of two shows: just before save n the
// odometer is set to n, the water level to a value of n, every nearby loose item turned to a
// heading of n and every car's tank filled to a level of n. The game in the child process stamps
// and says what it restored; the parent looks for the stamps in the stores a kill left.
#include "tests/support/StoredFile.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace platform {
class VehicleController;
}

namespace kill_test {

float waterOf(int n);
float headingOf(int n);
float fuelOf(int n);

// ---- In the child, in the game scene running now ----------------------------------------------

// Stamps the world with save n.
void stampWorld(int n);
// Says "restored <odometer> <water level> <items in play>", then "car <record> <name in the
// store>" for each car that saves; exits with 4 where the scene's managers are not all there.
void sayRestored(int fd);
// The first car where it is in play, or null.
platform::VehicleController* firstCar();
// Seats the player in the car, carried: the runs are about saving, not driving.
void seatCarried(platform::VehicleController* car);
// Carries the car (or, without one, the player) down the lane at 25 m/s for `frames` frames.
void carryDownTheLane(engine::Engine& e, platform::VehicleController* car, int frames);

// ---- In the parent ----------------------------------------------------------------------------

bool near(double a, double b, double tolerance = 0.01);
// A key of a car's record ("Car" and its number).
bool isCarRecordKey(const std::string& key);
// What in the rows is not of save n: the water level, an item's heading (by more than `degrees`
// round the circle), a car record's car's fuel (carNames: record -> the car's name in the store).
std::vector<std::string> stampProblems(const std::map<std::string, testing_support::StoredRow>& rows, int n,
                                       const std::map<int, std::string>& carNames, double degrees);

} // namespace kill_test
