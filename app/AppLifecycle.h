#pragma once
// The phone's app life, heard through SDL's app events. Going to the background
// (SDL_APP_WILLENTERBACKGROUND) saves the world and holds the game: time scale 0 and all sound
// paused. Back in the foreground (SDL_APP_DIDENTERFOREGROUND) the game gets the time scale and
// the pause of sound it had, so a pause panel the player had open is still open, a game over
// still frozen and muted sound still muted.
// SDL sends these events from the thread that has them (on Android, the activity's thread, which
// waits for nothing once it has sent them): a change from there waits for the frame in progress
// to end and is made before the next one begins. The frame loop holds frameMutex() while it runs
// a frame.
#include <mutex>
#include <thread>

union SDL_Event;

namespace app {

class AppLifecycle {
public:
    // On the game thread.
    AppLifecycle();
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Between the background event and the foreground one; the frame loop draws nothing then.
    bool inBackground() const { return background_; }
    std::mutex& frameMutex() { return frame_; }

private:
    static int watch(void* self, SDL_Event* event);
    void enterBackground();
    void enterForeground();

    std::thread::id gameThread_;
    std::mutex frame_;
    bool background_ = false;
    float foundTimeScale_ = 1.0f;
    bool foundSoundPaused_ = false;
};

} // namespace app
