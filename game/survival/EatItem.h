#pragma once
// A food or drink item (a draggable body tagged "Eat"): what eating it adds to the meters.
#include "engine/core/Component.h"

class EatItem : public engine::Component {
public:
    float Eat = 0.0f;   // health, 0..100
    float Water = 0.0f; // water level, 0..100
};
