/*
 * Starts an asynchronous scene load in a routine, which copies its progress to the slider once a
 * frame and lets the scene activate from 0.9 on.
 */
#include "game/flow/StartScreenLoad.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"

void StartScreenLoad::start() { startRoutine(LoadSceneAsync()); }

engine::Routine StartScreenLoad::LoadSceneAsync() {
    auto op = engine().scenes().loadSceneAsync(startSceneNum);
    op->setAllowSceneActivation(false);
    for (;;) {
        if (op->isDone()) co_return;
        if (loadingSlider) loadingSlider->setValue(op->progress());
        if (op->progress() >= 0.9f) op->setAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}
