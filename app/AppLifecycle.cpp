/*
 * Turns SDL's background and foreground events into one held state of the game and back. watch()
 * picks the change out of an event and hands it to apply(), directly on the game thread or under
 * frame_ on another. What it cannot hand over in time stays in pending_ until applyPending() takes
 * it. background_ tells apply() which way the game stands.
 */
#include "app/AppLifecycle.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/SaveItemManager.h"

#include <SDL.h>
#include <chrono>

namespace app {

AppLifecycle::AppLifecycle() : gameThread_(std::this_thread::get_id()) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_AddEventWatch(&AppLifecycle::watch, this);
}

AppLifecycle::~AppLifecycle() {
    SDL_DelEventWatch(&AppLifecycle::watch, this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int AppLifecycle::watch(void* data, SDL_Event* event) {
    auto* self = static_cast<AppLifecycle*>(data);
    Change change = event->type == SDL_APP_WILLENTERBACKGROUND   ? Change::Background
                    : event->type == SDL_APP_DIDENTERFOREGROUND ? Change::Foreground
                                                                 : Change::None;
    if (change == Change::None) return 1;
    // On the game thread the events arrive while it pumps them, between frames.
    if (std::this_thread::get_id() == self->gameThread_) {
        self->apply(change);
        return 1;
    }
    std::unique_lock<std::timed_mutex> frame(self->frame_, std::chrono::seconds(2));
    if (frame.owns_lock()) self->apply(change);
    else self->pending_ = change;
    return 1;
}

void AppLifecycle::applyPending() {
    if (pending_ == Change::None) return;
    std::lock_guard<std::timed_mutex> frame(frame_); // against a change another thread makes meanwhile
    // pending_ keeps the latest change alone: a background change overtaken by a foreground one
    // comes out as Foreground, which apply() drops if the game was not held.
    apply(pending_.exchange(Change::None));
}

void AppLifecycle::apply(Change change) {
    if (change == Change::None || (change == Change::Background) == background_) return;
    background_ = change == Change::Background;
    if (background_) {
        // Read before the two setters below, or 0 and paused would become the state to go back to.
        // The early return above guards these values against a second background event in the same
        // way.
        foundTimeScale_ = engine::Time::timeScale();
        foundSoundPaused_ = engine::AudioSystem::pause();
        engine::Time::setTimeScale(0.0f);
        engine::AudioSystem::setPause(true);
        // The game may never come back: the world as it is now goes to disk.
        if (SaveItemManager::instance) SaveItemManager::instance->SaveItems();
        else engine::SettingsStore::shared().save();
        engine::Log::info("In the background: world saved, game paused");
    } else {
        engine::Time::setTimeScale(foundTimeScale_);
        engine::AudioSystem::setPause(foundSoundPaused_);
        engine::Log::info("Back in the foreground");
    }
}

} // namespace app
