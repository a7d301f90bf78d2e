/*
 * Plays sounds through a pool of reusable sound objects and keeps track of the scene's listener.
 * PlayAtPosition() takes an object from GetAudioSource(), sets it up and starts it; when its
 * playback ends the object hands itself back through Pool(). All state is static and outlives a
 * scene, so the objects are held by weak references and made again when found gone. New sound
 * objects are clones of one inactive prefab, kept under a common parent.
 */
#include "game/handling/AudioSourceExtension.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/handling/AudioSourcePoolable.h"

namespace Grabbex {
namespace {

engine::UiEvent<engine::AudioListener*> makeListenerEvent() {
    engine::UiEvent<engine::AudioListener*> e;
    e.addListener([](engine::AudioListener*) {});
    return e;
}

// The sound object every copy is made from: fully 3D, heard from 1 to 20 units with a linear
// roll-off, silent until told to play.
const engine::Template& sourceTemplate() {
    // Built once, at the first call; later calls return the same template.
    static const engine::Template t{"audio_source", [](engine::Engine& e) {
                                        engine::GameObject* o = e.createObject("audio_source");
                                        auto* source = o->addComponent<engine::AudioSource>();
                                        source->spatialBlend = 1.0f;
                                        source->minDistance = 1.0f;
                                        source->maxDistance = 20.0f;
                                        source->playOnAwake = false;
                                        o->addComponent<AudioSourcePoolable>();
                                        return o;
                                    }};
    return t;
}

} // namespace

std::vector<engine::Weak<AudioSourcePoolable>> AudioSourceExtension::m_pool;
engine::Weak<engine::GameObject> AudioSourceExtension::_audioSourcesParent;
engine::Weak<AudioSourcePoolable> AudioSourceExtension::_audioSourcePrefab;
engine::Weak<engine::AudioListener> AudioSourceExtension::_listener;
engine::UiEvent<engine::AudioListener*> AudioSourceExtension::OnListenerChanged = makeListenerEvent();

void AudioSourceExtension::PlayAtPosition(const engine::ClipRef& clip, glm::vec3 position, float volume,
                                          bool randomizePitch) {
    if (!clip) return;
    AudioSourcePoolable* s = GetAudioSource();
    if (!s) return;
    s->SetPosition(position);
    s->SetVolume(volume);
    s->SetClip(clip);
    // The pitch is set on every use, because a reused object still has the one from its last
    // sound. Playback() draws its own instead if the object's RandomizePitch is on.
    s->SetPitch(randomizePitch ? engine::Random::range(0.8f, 1.2f) : 1.0f);
    s->PlayOneShot();
}

void AudioSourceExtension::PlayAtPosition(const std::vector<engine::ClipRef>& clips, glm::vec3 position, float volume,
                                          bool randomizePitch) {
    // An empty list gives a null clip, so nothing is played and no object leaves the pool.
    if (engine::ClipRef clip = GetRandom(clips)) PlayAtPosition(clip, position, volume, randomizePitch);
}

void AudioSourceExtension::PlayOneShot(engine::AudioSource* audioSource, const std::vector<engine::ClipRef>& clips) {
    if (!audioSource || !audioSource->isActiveAndEnabled()) return;
    if (engine::ClipRef clip = GetRandom(clips)) audioSource->playOneShot(clip);
}

engine::ClipRef AudioSourceExtension::GetRandom(const std::vector<engine::ClipRef>& clips) {
    if (clips.empty()) return nullptr;
    // The upper bound has to be exclusive: with 3 clips the valid indices are 0, 1 and 2.
    return clips[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(clips.size())))];
}

AudioSourcePoolable* AudioSourceExtension::GetAudioSource() {
    AudioSourcePoolable* s = nullptr;
    // Takes entries from the front until one is still alive. Dead ones are erased on the way, so
    // the loop ends with a usable object or an empty pool.
    while (!s && !m_pool.empty()) {
        s = m_pool.front().get();
        m_pool.erase(m_pool.begin());
    }
    if (!s) {
        engine::Engine* e = engine::Engine::current();
        AudioSourcePoolable* prefab = Prefab();
        if (!e || !prefab) return nullptr;
        engine::GameObject* copy = e->clone(prefab->gameObject(), &SourcesParent()->transform());
        s = copy ? copy->getComponent<AudioSourcePoolable>() : nullptr;
        if (!s) return nullptr;
    }
    // Both a pooled object and a fresh clone of the prefab arrive inactive; the object must be
    // active before its playback routine is started.
    s->SetActive(true);
    return s;
}

void AudioSourceExtension::Pool(AudioSourcePoolable* audioSource) {
    // The list is not checked for duplicates: hand an object back once per use, or two callers
    // would get the same one.
    if (audioSource) m_pool.emplace_back(audioSource);
}

engine::GameObject* AudioSourceExtension::SourcesParent() {
    // Made at first need, and again after the old parent has gone with its scene.
    if (!_audioSourcesParent) {
        if (engine::Engine* e = engine::Engine::current()) _audioSourcesParent = e->createObject("audio_sources");
    }
    return _audioSourcesParent.get();
}

AudioSourcePoolable* AudioSourceExtension::Prefab() {
    if (!_audioSourcePrefab) {
        engine::Engine* e = engine::Engine::current();
        engine::GameObject* parent = SourcesParent();
        if (!e || !parent) return nullptr;
        engine::GameObject* o = e->instantiate(sourceTemplate(), &parent->transform());
        if (!o) return nullptr;
        // The prefab stays inactive and never enters the pool; it serves only as the source for
        // clones.
        o->setActive(false);
        _audioSourcePrefab = o->getComponent<AudioSourcePoolable>();
    }
    return _audioSourcePrefab.get();
}

engine::AudioListener* AudioSourceExtension::Listener() {
    if (_listener) return _listener.get();
    engine::Engine* e = engine::Engine::current();
    // The listener found here is not stored, so each call searches the scene until SetListener()
    // has been given one.
    return e ? e->findObjectOfType<engine::AudioListener>() : nullptr;
}

void AudioSourceExtension::SetListener(engine::AudioListener* listener) {
    // Stored before the event is raised, so a handler that calls Listener() already gets the new
    // one. Setting null brings back the search and raises the event too.
    _listener = listener;
    OnListenerChanged.invoke(listener);
}

glm::vec3 AudioSourceExtension::ListenerPosition() {
    engine::AudioListener* l = Listener();
    return l ? l->transform().position() : glm::vec3(0.0f);
}

} // namespace Grabbex
