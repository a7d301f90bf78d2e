#pragma once
// The phone's app life, heard through SDL's app events. Going to the background
// (SDL_APP_WILLENTERBACKGROUND) saves the world and holds the game: time scale 0 and all sound
// paused. Back in the foreground (SDL_APP_DIDENTERFOREGROUND) the game gets the time scale and
// the pause of sound it had, so a pause panel the player had open is still open, a game over
// still frozen and muted sound still muted.
// SDL sends these events from the thread that has them (on Android, the activity's thread, and
// the app may be stopped as soon as they are sent): a change from there waits for the frame in progress
// to end and is made before the next one begins; the frame loop holds frameMutex() while it runs
// a frame. A frame that does not end within two seconds (it may itself be waiting to send SDL an
// event while SDL holds its watch lock for this one) leaves the change to applyPending().
#include <atomic>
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
    bool inBackground() const { return background_.load(); }
    std::timed_mutex& frameMutex() { return frame_; }
    // The game thread, between frames: a change another thread could not make.
    void applyPending();

private:
    enum class Change { None, Background, Foreground };
    static int watch(void* self, SDL_Event* event);
    void apply(Change change);

    std::thread::id gameThread_;
    std::timed_mutex frame_;
    std::atomic<Change> pending_{Change::None};
    std::atomic<bool> background_{false};
    float foundTimeScale_ = 1.0f;
    bool foundSoundPaused_ = false;
};

} // namespace app
