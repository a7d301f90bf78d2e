#pragma once
// One reusable sound object of the sound pool: a sound source that plays a clip once, then
// deactivates its object and goes back into the pool (AudioSourceExtension).
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Grabbex {

class AudioSourcePoolable : public engine::Component {
public:
    // Each playback gets a pitch between 0.9 and 1.1.
    bool RandomizePitch = false;

    engine::AudioSource* Source();
    engine::Transform& CachedTransform() { return transform(); }

    engine::ClipRef Clip();
    void SetClip(engine::ClipRef clip);
    glm::vec3 Position() { return transform().position(); }
    void SetPosition(glm::vec3 p) { transform().setPosition(p); }
    float Volume();
    void SetVolume(float v);
    float Pitch();
    void SetPitch(float p);
    float MinimumDistance();
    void SetMinimumDistance(float d);
    float MaximumDistance();
    void SetMaximumDistance(float d);
    float SpitialBlend();
    void SetSpitialBlend(float b);

    void SetActive(bool value);
    void SetRandomPitch(float min, float max);
    void PlayOneShot(engine::ClipRef clip);
    // Plays the clip already set.
    void PlayOneShot();

protected:
    void awake() override;

private:
    engine::Routine Playback();

    engine::Weak<engine::AudioSource> _audioSource;
};

} // namespace Grabbex
