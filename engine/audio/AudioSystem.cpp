/*
 * Chooses the output device once, then feeds it each frame: frameBegin advances it by the real
 * time passed, and afterLateUpdate has the enabled sources push their settings. Volume, pause and
 * the source list live outside the system object, so they outlast it and can be set while none
 * exists.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
float g_masterVolume = 1.0f;
bool g_paused = false;

// Non-owning pointers: a source must be removed before it is destroyed, or the next sync reads a
// dead object.
std::vector<AudioSource*>& enabledSources() {
    static std::vector<AudioSource*> list;
    return list;
}

std::unique_ptr<AudioDevice> makeDevice(AudioBackend backend, const std::string& recordPath) {
    if (backend == AudioBackend::Null) return std::make_unique<NullAudioDevice>();
    if (backend == AudioBackend::Record) {
        if (std::unique_ptr<AudioDevice> device = openOpenALRecorder(recordPath)) {
            Log::info("Audio: recording to " + recordPath);
            return device;
        }
        Log::error("Audio: cannot record to " + recordPath + ", running silent");
        return std::make_unique<NullAudioDevice>();
    }
    std::string name;
    std::unique_ptr<AudioDevice> device = openOpenALDevice(name);
    if (!device) {
        Log::info("Audio: no sound device, running silent");
        return std::make_unique<NullAudioDevice>();
    }
    Log::info(device->silent() ? "Audio: no sound device, running silent (OpenAL loopback)"
                               : "Audio: playing through " + name);
    return device;
}
} // namespace

AudioSystem::AudioSystem(Engine& engine, AudioBackend backend, const std::string& recordPath)
    : CurrentSubsystem(engine, SubsystemOrder::Audio), engine_(engine), device_(makeDevice(backend, recordPath)), seenUnscaledNs_(engine.time().unscaledNs) {
    // A new device knows nothing of a volume or pause set earlier, so both are handed over here.
    device_->setMasterGain(g_masterVolume);
    device_->setPausedAll(g_paused);
}

AudioSystem::~AudioSystem() {
    // Runs while device_ still exists; sources that outlive it must not keep its voice ids.
    for (AudioSource* s : enabledSources()) s->forgetVoices();
}

float AudioSystem::masterVolume() { return g_masterVolume; }

void AudioSystem::setMasterVolume(float volume) {
    g_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (current()) current()->device_->setMasterGain(g_masterVolume);
}

bool AudioSystem::pause() { return g_paused; }

void AudioSystem::setPause(bool paused) {
    g_paused = paused;
    if (current()) current()->device_->setPausedAll(paused);
}

glm::vec3 AudioSystem::toListener(glm::vec3 world) const {
    AudioListener* l = AudioListener::current();
    if (!l) return world;
    const Transform& t = l->transform();
    // Undoes the listener's position, then its rotation: unrotated at (10, 0, 0), it hears (13, 0,
    // 0) at (3, 0, 0).
    return glm::inverse(t.rotation()) * (world - t.position());
}

void AudioSystem::frameBegin() {
    std::int64_t now = engine_.time().unscaledNs;
    // Subtracting as integers keeps precision late in a long run; 16,000,000 ns becomes 0.016 s.
    device_->advance(static_cast<double>(now - seenUnscaledNs_) * 1e-9);
    seenUnscaledNs_ = now;
}

void AudioSystem::afterLateUpdate() {
    // sync() must not enable or disable a source, since changing the list would invalidate this
    // loop.
    for (AudioSource* s : enabledSources()) s->sync();
}

void AudioSystem::sourceEnabled(AudioSource* s) { enabledSources().push_back(s); }

void AudioSystem::sourceDisabled(AudioSource* s) {
    auto& list = enabledSources();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

} // namespace engine
