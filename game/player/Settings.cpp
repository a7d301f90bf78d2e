/*
 * Keeps three sliders and the values they control in step. Showing copies the current values into
 * the sliders, and the Change methods copy a slider back to its owner. Horizontal smoothing
 * belongs to the body and vertical smoothing to the camera, so each goes through a different
 * object.
 */
#include "game/player/Settings.h"

#include "engine/core/GameObject.h"

void Settings::start() { showValues(); }

void Settings::onEnable() { showValues(); }

void Settings::showValues() {
    // Limits come before values, so each value is placed on the slider's final range.
    if (sensivity) sensivity->setMaxValue(20.0f);
    if (cameraSpeedSmoothX) cameraSpeedSmoothX->setMaxValue(30.0f);
    if (cameraSpeedSmoothY) cameraSpeedSmoothY->setMaxValue(30.0f);
    if (controller) {
        if (sensivity) sensivity->setValue(controller->Sensivity());
        if (cameraSpeedSmoothX) cameraSpeedSmoothX->setValue(controller->RotateSpeedSmooth());
    }
    if (cameraRotation && cameraSpeedSmoothY) cameraSpeedSmoothY->setValue(cameraRotation->RotateSpeedSmooth());
}

void Settings::EnableSettings() {
    if (settingsField) settingsField->setActive(!settingsField->activeSelf());
}

void Settings::ChangeSensivity() {
    if (controller && sensivity) controller->setSensivity(sensivity->value());
}

void Settings::ChangeCameraSpeedSmoothX() {
    if (controller && cameraSpeedSmoothX) controller->setRotateSpeedSmooth(cameraSpeedSmoothX->value());
}

void Settings::ChangeCameraSpeedSmoothY() {
    if (cameraRotation && cameraSpeedSmoothY) cameraRotation->setRotateSpeedSmooth(cameraSpeedSmoothY->value());
}
