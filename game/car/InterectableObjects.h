#pragma once
// An interactable slot of a car (hinged part, seat, body part, modification slot). The slot
// behaviour arrives with the car-parts code; Interact() is the entry the seat and doors use.
#include "engine/core/Component.h"

class InterectableObjects : public engine::Component {
public:
    void Interact() {}
};
