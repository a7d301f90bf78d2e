#pragma once
// The name a player sees for a car: its model's name in the player's language, found by the
// part of the car's name before its first underscore ("1" of "1_j_car" is the sedan).
#include <string>

std::string carTitle(const std::string& carName);
