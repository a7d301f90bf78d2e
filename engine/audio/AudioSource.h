#pragma once
// A sound emitter on a scene object: plays its clip, and one-shots over it, from the object's
// position. Settings changed during a frame reach the device at the end of that frame's late
// steps (AudioSystem); play() applies them at once.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // also the playback speed
    bool loop = false;
    float spatialBlend = 0.0f; // 0 flat, 1 fully 3D
    float minDistance = 1.0f;  // full volume up to here
    float maxDistance = 500.0f; // silent from here on; linear between
    bool playOnAwake = true;   // play the clip whenever the source is enabled

    // Starts the clip from the beginning; a paused clip resumes instead.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    // Plays clip once over whatever plays, with this source's settings and volume times volumeScale.
    void playOneShot(ClipRef oneShot, float volumeScale = 1.0f);
    // The clip is playing. Also true while AudioSystem::setPause holds all output; false after pause().
    bool isPlaying() const;
    // Position in the clip, seconds.
    float time() const;
    void setTime(float seconds);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    VoiceParams params(float volumeScale) const;
    // Pushes settings and position to the device and frees finished one-shots.
    void sync();
    // The device is going away: forget every voice without touching it.
    void forgetVoices();
    void releaseVoices();

    VoiceId voice_ = 0;
    ClipRef voiceClip_;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
