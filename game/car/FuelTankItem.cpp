#include "game/car/FuelTankItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/NumberText.h"
#include "engine/render/TextLabel3D.h"
#include "game/car/InterectableObjects.h"
#include "platform/vehicle/VehicleController.h"

std::string FuelTankItem::VolumeText(float volume, float max) {
    return engine::numberToText(volume) + "/" + engine::numberToText(max) + "L";
}

void FuelTankItem::start() {
    if (currentVolumeText) labelLift_ = glm::length(currentVolumeText->transform().localPosition());
    ShowVolume(currentVolume);
}

void FuelTankItem::lateUpdate() {
    // Upright above the can, so a can leaning into a filler does not bury its label in the car.
    if (currentVolumeText) currentVolumeText->transform().setPosition(transform().position() + glm::vec3(0.0f, labelLift_, 0.0f));
}

void FuelTankItem::update() {
    // Pulled off mid-flow: the pouring stops at once, not at the next step.
    if (!car && pourSound && pourSound->isPlaying()) pourSound->stop();
    // A volume set from outside (a restored save, a fill when the canister is placed again)
    // reaches the label on the next frame.
    if (currentVolume != shownFor_) ShowVolume(engine::roundOneDecimal(currentVolume));
}

void FuelTankItem::StartFuel(InterectableObjects* nowIo) {
    io = nowIo;
    if (!gameObject().activeInHierarchy()) return;
    // One flow per canister: a canister moved to another filler within a step's wait does not
    // pour twice as fast, nor does the old flow release it from its new filler.
    stopRoutine(flow_);
    flow_ = startRoutine(FuelZapravka());
}

engine::Routine FuelTankItem::FuelZapravka() {
    for (;;) {
        if (!car) {
            co_await engine::NextFrame{};
            co_return;
        }
        if (!Pour()) {
            co_await engine::NextFrame{};
            Release();
            co_return;
        }
        co_await engine::WaitSeconds(kPourStepSeconds);
    }
}

bool FuelTankItem::Pour() {
    platform::VehicleController& tank = *car;
    if (tank.fuelLevel >= tank.fuelCapacity - kPourStep || currentVolume <= 0.0f) return false;
    if (currentVolume - kPourStep >= 0.0f) {
        tank.fuelLevel += kPourStep;
        currentVolume -= kPourStep;
    } else {
        // Less than a step left: all of it goes in.
        tank.fuelLevel += currentVolume;
        currentVolume = 0.0f;
    }
    ShowVolume(engine::roundOneDecimal(currentVolume));
    if (pourSound && !pourSound->isPlaying()) pourSound->play();
    return true;
}

void FuelTankItem::Release() {
    if (pourSound) pourSound->stop();
    InterectableObjects* slot = io.get();
    CarDetail* self = gameObject().getComponent<CarDetail>();
    if (slot && self && slot->nowDetail == self) slot->DemontageModification();
}

void FuelTankItem::ShowVolume(float volume) {
    shownFor_ = currentVolume;
    if (currentVolumeText) currentVolumeText->text = VolumeText(volume, maxVolume);
}
