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
AudioSystem* g_system = nullptr;
float g_masterVolume = 1.0f;
bool g_paused = false;

std::vector<AudioSource*>& enabledSources() {
    static std::vector<AudioSource*> list;
    return list;
}

std::unique_ptr<AudioDevice> makeDevice(AudioBackend backend) {
    if (backend == AudioBackend::Null) return std::make_unique<NullAudioDevice>();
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

AudioSystem::AudioSystem(Engine& engine, AudioBackend backend)
    : engine_(engine), device_(makeDevice(backend)), seenUnscaledNs_(engine.time().unscaledNs) {
    device_->setMasterGain(g_masterVolume);
    device_->setPausedAll(g_paused);
    g_system = this;
    engine_.addSubsystem(this);
}

AudioSystem::~AudioSystem() {
    engine_.removeSubsystem(this);
    for (AudioSource* s : enabledSources()) s->forgetVoices();
    if (g_system == this) g_system = nullptr;
}

AudioSystem* AudioSystem::current() { return g_system; }

float AudioSystem::masterVolume() { return g_masterVolume; }

void AudioSystem::setMasterVolume(float volume) {
    g_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (g_system) g_system->device_->setMasterGain(g_masterVolume);
}

bool AudioSystem::pause() { return g_paused; }

void AudioSystem::setPause(bool paused) {
    g_paused = paused;
    if (g_system) g_system->device_->setPausedAll(paused);
}

glm::vec3 AudioSystem::toListener(glm::vec3 world) const {
    AudioListener* l = AudioListener::current();
    if (!l) return world;
    const Transform& t = l->transform();
    return glm::inverse(t.rotation()) * (world - t.position());
}

void AudioSystem::frameBegin() {
    std::int64_t now = engine_.time().unscaledNs;
    device_->advance(static_cast<double>(now - seenUnscaledNs_) * 1e-9);
    seenUnscaledNs_ = now;
}

void AudioSystem::afterLateUpdate() {
    for (AudioSource* s : enabledSources()) s->sync();
}

void AudioSystem::sourceEnabled(AudioSource* s) { enabledSources().push_back(s); }

void AudioSystem::sourceDisabled(AudioSource* s) {
    auto& list = enabledSources();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

} // namespace engine
