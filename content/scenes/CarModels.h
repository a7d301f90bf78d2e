#pragma once
// The car models of the game: one template in the asset folder "Cars/" and one found-car
// achievement each. The first one is the player's first car.
#include <string>
#include <vector>

namespace content {

struct CarModel {
    std::string name;                   // template name, saved name and achievement name
    int variant;                        // body and paint variant of the art
    std::string wheel;                  // the wheel part on its hubs
    std::vector<std::string> bareHubs;  // hubs found without a wheel
};

const std::vector<CarModel>& carModels();

} // namespace content
