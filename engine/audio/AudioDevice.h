#pragma once
// The sound device behind the audio system: voices that play a clip with a gain, pitch and
// direction, a master gain and a pause of all output. OpenALDevice is the real one;
// NullAudioDevice keeps the same clip timing without a sound card.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// 0 is no voice.
using VoiceId = std::uint32_t;

struct VoiceParams {
    float gain = 1.0f;  // source volume times roll-off; the master gain applies on top
    float pitch = 1.0f; // also the playback speed
    bool loop = false;
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // listener space, unit length
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // 0 when the device has no voice left.
    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId v) = 0;
    virtual void setClip(VoiceId v, ClipRef clip) = 0;
    virtual void setParams(VoiceId v, const VoiceParams& p) = 0;
    // Resumes a paused voice; otherwise starts from the position set while stopped (0 by
    // default), restarting a playing one.
    virtual void play(VoiceId v) = 0;
    virtual void pause(VoiceId v) = 0;
    // Stops and rewinds to 0.
    virtual void stop(VoiceId v) = 0;
    virtual VoiceState state(VoiceId v) const = 0;
    // Playback position in seconds of the clip.
    virtual double offset(VoiceId v) const = 0;
    virtual void seek(VoiceId v, double seconds) = 0;

    virtual void setMasterGain(float gain) = 0;
    // Holds every voice where it is; playing voices still read as playing.
    virtual void setPausedAll(bool paused) = 0;
    // Real time passed; devices without their own clock advance their voices by it.
    virtual void advance(double seconds) = 0;
    // No sound reaches a speaker (null device, or no sound card).
    virtual bool silent() const = 0;
};

} // namespace engine
