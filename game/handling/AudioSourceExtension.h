#pragma once
// One-shot sounds at points in the world from a pool of reusable sound objects, random clips of
// a list on a given sound source, and the scene's sound listener.
#include "engine/audio/AudioClip.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class AudioListener;
class AudioSource;
class GameObject;
} // namespace engine

namespace Grabbex {

class AudioSourcePoolable;

class AudioSourceExtension {
public:
    // Idle sound objects, the one idle longest first. Entries whose object went with its scene
    // read as null and are dropped when met.
    static std::vector<engine::Weak<AudioSourcePoolable>> m_pool;

    static void PlayAtPosition(const engine::ClipRef& clip, glm::vec3 position, float volume, bool randomizePitch);
    // One random clip of the list.
    static void PlayAtPosition(const std::vector<engine::ClipRef>& clips, glm::vec3 position, float volume,
                               bool randomizePitch);
    // One random clip of the list as a one-shot on the source, with the source's own settings.
    static void PlayOneShot(engine::AudioSource* audioSource, const std::vector<engine::ClipRef>& clips);
    // A uniformly random clip; null for an empty list.
    static engine::ClipRef GetRandom(const std::vector<engine::ClipRef>& clips);

    // A sound object taken out of the pool (or a new copy of the template), active.
    static AudioSourcePoolable* GetAudioSource();
    static void Pool(AudioSourcePoolable* audioSource);

    // The listener set here, else the first one in the scene; null when there is none.
    static engine::AudioListener* Listener();
    static void SetListener(engine::AudioListener* listener);
    // The listener's world position, the origin without one.
    static glm::vec3 ListenerPosition();
    // Raised when a listener is set here.
    static engine::UiEvent<engine::AudioListener*> OnListenerChanged;

private:
    static engine::GameObject* SourcesParent();
    static AudioSourcePoolable* Prefab();

    static engine::Weak<engine::GameObject> _audioSourcesParent;
    static engine::Weak<AudioSourcePoolable> _audioSourcePrefab;
    static engine::Weak<engine::AudioListener> _listener;
};

} // namespace Grabbex
