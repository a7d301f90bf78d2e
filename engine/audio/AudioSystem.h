#pragma once
// The sound subsystem: owns the device (chosen here, once), places the listener and pushes every
// source's settings after the late steps, and keeps the master volume and the pause of all
// sound. Clip time follows real (unscaled) time, so sounds keep playing at time scale 0; only
// setPause(true) holds them.
#include "engine/audio/AudioDevice.h"
#include "engine/core/CurrentSubsystem.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {

class Engine;
class AudioSource;

enum class AudioBackend {
    OpenAL, // the sound card; without one, OpenAL Soft's loopback device, silent
    Null,   // no output at all, same clip timing (tests, headless runs)
    Record, // OpenAL's mix written to a WAV file at the game's clock instead of a speaker
};

class AudioSystem : public CurrentSubsystem<AudioSystem> {
public:
    // recordPath: the WAV file of AudioBackend::Record. When it cannot be written the game runs
    // silent with an error line.
    explicit AudioSystem(Engine& engine, AudioBackend backend = AudioBackend::OpenAL, const std::string& recordPath = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& device() { return *device_; }
    bool silent() const { return device_->silent(); }

    // 0..1, kept across audio systems and scenes.
    static float masterVolume();
    static void setMasterVolume(float volume);
    // Holds every source where it is; false resumes them.
    static bool pause();
    static void setPause(bool paused);

    // Listener-space position of a world point, for the current listener.
    glm::vec3 toListener(glm::vec3 world) const;

    void frameBegin() override;
    void afterLateUpdate() override;

private:
    friend class AudioSource;
    static void sourceEnabled(AudioSource* s);
    static void sourceDisabled(AudioSource* s);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::int64_t seenUnscaledNs_;
};

} // namespace engine
