/*
 * Wraps a sound source so that it can be set up, played once and returned to the pool. The
 * accessors go through Source() and cope with a missing source: setters do nothing, getters give a
 * fixed fallback. PlayOneShot() starts Playback(), which plays, waits, deactivates the object and
 * pools it.
 */
#include "game/handling/AudioSourcePoolable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/handling/AudioSourceExtension.h"

namespace Grabbex {

void AudioSourcePoolable::awake() {
    if (!gameObject().getComponent<engine::AudioSource>()) gameObject().addComponent<engine::AudioSource>();
}

engine::AudioSource* AudioSourcePoolable::Source() {
    // Looked up once and kept weakly; if the source is destroyed, the next call searches again.
    if (!_audioSource) _audioSource = gameObject().getComponent<engine::AudioSource>();
    return _audioSource.get();
}

engine::ClipRef AudioSourcePoolable::Clip() { return Source() ? Source()->clip : nullptr; }
void AudioSourcePoolable::SetClip(engine::ClipRef clip) {
    if (Source()) Source()->clip = std::move(clip);
}
float AudioSourcePoolable::Volume() { return Source() ? Source()->volume : 0.0f; }
void AudioSourcePoolable::SetVolume(float v) {
    if (Source()) Source()->volume = v;
}
// The fallback pitch is 1, normal speed, while the other numeric getters fall back to 0.
float AudioSourcePoolable::Pitch() { return Source() ? Source()->pitch : 1.0f; }
void AudioSourcePoolable::SetPitch(float p) {
    if (Source()) Source()->pitch = p;
}
float AudioSourcePoolable::MinimumDistance() { return Source() ? Source()->minDistance : 0.0f; }
void AudioSourcePoolable::SetMinimumDistance(float d) {
    if (Source()) Source()->minDistance = d;
}
float AudioSourcePoolable::MaximumDistance() { return Source() ? Source()->maxDistance : 0.0f; }
void AudioSourcePoolable::SetMaximumDistance(float d) {
    if (Source()) Source()->maxDistance = d;
}
float AudioSourcePoolable::SpitialBlend() { return Source() ? Source()->spatialBlend : 0.0f; }
void AudioSourcePoolable::SetSpitialBlend(float b) {
    if (Source()) Source()->spatialBlend = b;
}

void AudioSourcePoolable::SetActive(bool value) { gameObject().setActive(value); }

void AudioSourcePoolable::SetRandomPitch(float min, float max) { SetPitch(engine::Random::range(min, max)); }

void AudioSourcePoolable::PlayOneShot(engine::ClipRef clip) {
    // The clip stays set afterwards, so a later call without an argument plays it again.
    SetClip(std::move(clip));
    PlayOneShot();
}

void AudioSourcePoolable::PlayOneShot() { startRoutine(Playback()); }

engine::Routine AudioSourcePoolable::Playback() {
    engine::AudioSource* source = Source();
    if (!source) co_return;
    // Ends whatever the source is still playing, so the clip starts from its beginning.
    source->stop();
    // Replaces any pitch the caller set before.
    if (RandomizePitch) SetRandomPitch(0.9f, 1.1f);
    source->play();
    // Game time: while the game stands still (time scale 0) the object stays busy.
    co_await engine::WaitSeconds(source->clip ? source->clip->length() : 0.0);
    SetActive(false);
    source->stop();
    // Pooled last, when the object is inactive and silent, since GetAudioSource() may give it out
    // from now on. There is no wait after the deactivation, so these steps run in one go.
    AudioSourceExtension::Pool(this);
}

} // namespace Grabbex
