#pragma once
// A device without output: voices keep their clip position, advanced by the time the audio
// system passes in, so waits for a clip's length behave as with a sound card. Tests read what
// reached each voice.
#include "engine/audio/AudioDevice.h"

#include <map>
#include <vector>

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        ClipRef clip;
        VoiceParams params;
        VoiceState state = VoiceState::Stopped;
        double offset = 0.0;
    };

    VoiceId createVoice() override;
    void destroyVoice(VoiceId v) override;
    void setClip(VoiceId v, ClipRef clip) override;
    void setParams(VoiceId v, const VoiceParams& p) override;
    void play(VoiceId v) override;
    void pause(VoiceId v) override;
    void stop(VoiceId v) override;
    VoiceState state(VoiceId v) const override;
    double offset(VoiceId v) const override;
    void seek(VoiceId v, double seconds) override;
    void setMasterGain(float gain) override { masterGain_ = gain; }
    void setPausedAll(bool paused) override { pausedAll_ = paused; }
    void advance(double seconds) override;
    bool silent() const override { return true; }

    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    float masterGain() const { return masterGain_; }
    bool pausedAll() const { return pausedAll_; }

private:
    Voice* find(VoiceId v);
    const Voice* find(VoiceId v) const;

    std::map<VoiceId, Voice> voices_;
    // Entries of destroyed voices, kept for the next ones: a one-shot sound allocates nothing.
    std::vector<std::map<VoiceId, Voice>::node_type> spare_;
    VoiceId next_ = 1;
    float masterGain_ = 1.0f;
    bool pausedAll_ = false;
};

} // namespace engine
