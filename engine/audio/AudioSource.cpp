/*
 * Turns a source's public settings into calls on the current system's device. The clip plays on
 * one voice, created at first use and kept until the source is disabled, while each one-shot gets
 * a voice of its own. play() and playOneShot() push parameters at once, and sync() repeats this
 * for each enabled source so that later changes and movement are heard. Voice ids belong to one
 * device, so they must be dropped when that device goes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SpatialMix.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// Reads AudioSystem::current() unchecked, so call it only while a system exists. Volume is clamped
// to 0..1 but volumeScale only from below: volume 0.5, scale 2 and a spatial gain of 0.5 give 0.5.
VoiceParams AudioSource::params(float volumeScale) const {
    SpatialMix m = spatialMix(AudioSystem::current()->toListener(transform().position()), spatialBlend, minDistance,
                              maxDistance);
    VoiceParams p;
    p.gain = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale) * m.gain;
    p.pitch = std::max(0.0f, pitch);
    p.loop = loop;
    p.direction = m.direction;
    return p;
}

void AudioSource::play() {
    AudioSystem* sys = AudioSystem::current();
    if (!sys || !clip) return;
    if (!isActiveAndEnabled()) {
        Log::error("AudioSource: cannot play a disabled source on " + gameObject().name());
        return;
    }
    AudioDevice& d = sys->device();
    if (!voice_ && !(voice_ = d.createVoice())) {
        Log::error("AudioSource: no free voice for " + clip->name());
        return;
    }
    // Setting a clip stops and rewinds the voice, so it is done only when the clip has changed;
    // otherwise a paused voice could not resume where it was.
    if (voiceClip_ != clip) {
        d.setClip(voice_, clip);
        voiceClip_ = clip;
    }
    d.setParams(voice_, params(1.0f));
    d.play(voice_);
}

void AudioSource::stop() {
    AudioSystem* sys = AudioSystem::current();
    if (!sys) return;
    if (voice_) sys->device().stop(voice_);
    // One-shot voices are never started again, so they are destroyed, while the clip's own voice
    // is kept for the next play().
    for (const OneShot& o : oneShots_) sys->device().destroyVoice(o.voice);
    oneShots_.clear();
}

void AudioSource::pause() {
    AudioSystem* sys = AudioSystem::current();
    if (!sys) return;
    if (voice_) sys->device().pause(voice_);
    for (const OneShot& o : oneShots_) sys->device().pause(o.voice);
}

void AudioSource::playOneShot(ClipRef oneShot, float volumeScale) {
    AudioSystem* sys = AudioSystem::current();
    if (!sys || !oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::error("AudioSource: cannot play a disabled source on " + gameObject().name());
        return;
    }
    AudioDevice& d = sys->device();
    VoiceId v = d.createVoice();
    if (!v) {
        Log::error("AudioSource: no free voice for " + oneShot->name());
        return;
    }
    d.setClip(v, std::move(oneShot));
    VoiceParams p = params(volumeScale);
    // A looping one-shot would never reach Stopped, and sync() would never free its voice.
    p.loop = false;
    d.setParams(v, p);
    d.play(v);
    oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = AudioSystem::current();
    return sys && voice_ && sys->device().state(voice_) == VoiceState::Playing;
}

float AudioSource::time() const {
    AudioSystem* sys = AudioSystem::current();
    return sys && voice_ ? static_cast<float>(sys->device().offset(voice_)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    AudioSystem* sys = AudioSystem::current();
    if (!sys || !clip || !isActiveAndEnabled()) return;
    AudioDevice& d = sys->device();
    if (!voice_ && !(voice_ = d.createVoice())) return;
    // The clip goes on first, because setting it rewinds the voice and the device checks the
    // position against the clip's length.
    if (voiceClip_ != clip) {
        d.setClip(voice_, clip);
        voiceClip_ = clip;
    }
    d.seek(voice_, seconds);
}

void AudioSource::sync() {
    AudioDevice& d = AudioSystem::current()->device();
    if (voice_) d.setParams(voice_, params(1.0f));
    auto finished = [&d](const OneShot& o) {
        if (d.state(o.voice) != VoiceState::Stopped) return false;
        d.destroyVoice(o.voice);
        return true;
    };
    // The predicate also destroys the voice. That works because remove_if tests each element
    // exactly once, and the survivors are updated only afterwards. A paused one-shot is not
    // Stopped, so it stays.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), finished), oneShots_.end());
    for (const OneShot& o : oneShots_) {
        VoiceParams p = params(o.volumeScale);
        p.loop = false;
        d.setParams(o.voice, p);
    }
}

void AudioSource::forgetVoices() {
    voice_ = 0;
    // Without this reset, a later play() with the same clip would skip setClip() on its new voice
    // and leave it empty.
    voiceClip_.reset();
    oneShots_.clear();
}

void AudioSource::releaseVoices() {
    if (AudioSystem* sys = AudioSystem::current()) {
        if (voice_) sys->device().destroyVoice(voice_);
        for (const OneShot& o : oneShots_) sys->device().destroyVoice(o.voice);
    }
    forgetVoices();
}

void AudioSource::onEnable() {
    AudioSystem::sourceEnabled(this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    releaseVoices();
    AudioSystem::sourceDisabled(this);
}

} // namespace engine
