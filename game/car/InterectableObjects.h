#pragma once
// An interactable slot of a car (hinged part, seat, body part, modification slot). The slot
// behaviour arrives with the car-parts code; the drag controller already reads the fields below
// and calls the operations.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/car/CarDetail.h"
#include "game/handling/DraggableRigidbody.h"

// How a slot reacts to the interact command.
enum class TypeInteract { rotateAnimation = 0, seatCar = 1, onlyAction = 2 };

class InterectableObjects : public engine::Component {
public:
    TypeInteract thisInteractibe = TypeInteract::rotateAnimation;
    // The detachable body part as the drag controller sees it; none for slots without one.
    engine::Weak<Grabbex::DraggableRigidbody> dragObj;
    // A modification slot, and the part fitted in it.
    bool modifacation = false;
    engine::Weak<CarDetail> nowDetail;

    // The interact command: swing a hinged part, or get in through the seat.
    void Interact() {}
    // Takes the detachable body part off: it becomes a free body for the player's hands.
    void Demontage() {}
    // Takes the fitted part out of a modification slot.
    void DemontageModification() {}
};
