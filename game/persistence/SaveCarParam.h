#pragma once
// A car's own save of its body parts and fuel. The save and restore arrive with the car-save
// code; its name in the store and its list of slots are already read by the game-mode manager.
#include "engine/core/Component.h"

#include <string>
#include <vector>

class InterectableObjects;

class SaveCarParam : public engine::Component {
public:
    std::string CarNameInPrefs;
    std::vector<InterectableObjects*> savedObjects;
};
