#include "app/AppLifecycle.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/SaveItemManager.h"

#include <SDL.h>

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
    if (event->type != SDL_APP_WILLENTERBACKGROUND && event->type != SDL_APP_DIDENTERFOREGROUND) return 1;
    // On the game thread the events arrive while it pumps them, between frames.
    std::unique_lock<std::mutex> lock(self->frame_, std::defer_lock);
    if (std::this_thread::get_id() != self->gameThread_) lock.lock();
    if (event->type == SDL_APP_WILLENTERBACKGROUND) self->enterBackground();
    else self->enterForeground();
    return 1;
}

void AppLifecycle::enterBackground() {
    if (background_) return;
    background_ = true;
    foundTimeScale_ = engine::Time::timeScale();
    foundSoundPaused_ = engine::AudioSystem::pause();
    engine::Time::setTimeScale(0.0f);
    engine::AudioSystem::setPause(true);
    // The game may never come back: the world as it is now goes to disk.
    if (SaveItemManager::instance) SaveItemManager::instance->SaveItems();
    else engine::SettingsStore::shared().save();
    engine::Log::info("In the background: world saved, game paused");
}

void AppLifecycle::enterForeground() {
    if (!background_) return;
    background_ = false;
    engine::Time::setTimeScale(foundTimeScale_);
    engine::AudioSystem::setPause(foundSoundPaused_);
    engine::Log::info("Back in the foreground");
}

} // namespace app
