#pragma once
// A fuel canister (a loose car part of kind Fuel). Fitted in a car's fuel filler it pours 0.1
// litre into the tank every 0.2 seconds, showing what is left on its label, until the tank is
// full or the canister empty; then the filler lets go of it.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <string>

namespace engine {
class AudioSource;
class TextLabel3D;
} // namespace engine
namespace platform {
class VehicleController;
}
class InterectableObjects;

class FuelTankItem : public engine::Component {
public:
    static constexpr float kPourStep = 0.1f; // litres a step
    static constexpr double kPourStepSeconds = 0.2;

    float maxVolume = 20.0f;     // litres, 3 to 20
    float currentVolume = 20.0f; // litres, 0 to maxVolume
    engine::Weak<engine::TextLabel3D> currentVolumeText;
    // The car being refuelled; set by the filler when it takes the canister, cleared when it lets go.
    engine::Weak<platform::VehicleController> car;
    // Plays (looping) while fuel flows; optional.
    engine::Weak<engine::AudioSource> pourSound;

    // Remembers the filler holding the canister and starts pouring.
    void StartFuel(InterectableObjects* nowIo);
    // "12.5/20L".
    static std::string VolumeText(float volume, float maxVolume);

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    engine::Routine FuelZapravka();
    // Pours one step; false when the flow is over (tank full or canister empty).
    bool Pour();
    // The filler lets go of the canister, if it still holds this one.
    void Release();
    void ShowVolume(float volume);

    engine::Weak<InterectableObjects> io;
    engine::RoutineHandle flow_ = 0;
    // The volume the label was last written for.
    float shownFor_ = -1.0f;
    // How far above the canister's middle the label stands, straight up however the can leans.
    float labelLift_ = 0.0f;
};
