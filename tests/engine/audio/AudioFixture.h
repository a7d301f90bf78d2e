/*
 * Base for audio tests that need a running engine but no sound card: tests place sources with
 * makeSource, step the engine and read the result back from the device's voices. Master volume and
 * pause are static, so they are reset on both sides of each test.
 */
#pragma once
// An engine with the null sound device, a listener at the origin and helpers to place sources.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace testing_support {

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        engine::Log::setStderrEnabled(false);
        // Has to come before the system is built, because a new AudioSystem takes over the static
        // volume and pause.
        resetStatics();
        audio = std::make_unique<engine::AudioSystem>(engine, engine::AudioBackend::Null);
    }
    ~AudioFixture() override { resetStatics(); }

    static void resetStatics() {
        engine::AudioSystem::setMasterVolume(1.0f);
        engine::AudioSystem::setPause(false);
    }

    // The cast holds only while audio was built with the Null backend, and audio must not be null.
    engine::NullAudioDevice& device() { return static_cast<engine::NullAudioDevice&>(audio->device()); }

    engine::AudioSource* makeSource(engine::ClipRef clip, glm::vec3 position = glm::vec3(0.0f), bool playOnAwake = false) {
        engine::GameObject* o = engine.createObject("source");
        o->transform().setPosition(position);
        // Holds back the activation until the scope closes on return, so playOnAwake finds the
        // clip and flag set below.
        engine::Engine::BuildScope scope(engine);
        auto* s = o->addComponent<engine::AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        return s;
    }

    // The voice playing clip, or nullptr.
    const engine::NullAudioDevice::Voice* voiceOf(const engine::ClipRef& clip) {
        // Returns the first match, so tests give each source its own clip when they look up a
        // voice.
        for (const auto& [id, v] : device().voices())
            if (v.clip == clip) return &v;
        return nullptr;
    }

    // Declared before audio so that it is destroyed after it; the system is built on this engine.
    engine::Engine engine;
    std::unique_ptr<engine::AudioSystem> audio;
};

} // namespace testing_support
