#include "engine/audio/OpenALDevice.h"

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr ALCint kLoopbackRate = 44100;

class OpenALDevice final : public AudioDevice {
public:
    // record: where a loopback device's mix goes (nowhere when null).
    OpenALDevice(ALCdevice* device, ALCcontext* context, bool loopback, std::unique_ptr<WavWriter> record)
        : device_(device), context_(context), loopback_(loopback), record_(std::move(record)) {
        if (loopback_) {
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
            scratch_.resize(kChunk * 2);
        } else if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            resumeDevice_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        }
        // Roll-off and panning come from SpatialMix; sources sit relative to the listener.
        alDistanceModel(AL_NONE);
    }

    ~OpenALDevice() override {
        for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
        voices_.clear();
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    VoiceId createVoice() override {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        VoiceId id = next_++;
        voices_[id] = Voice{s, nullptr};
        return id;
    }

    void destroyVoice(VoiceId v) override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
        purgeBuffers();
    }

    void setClip(VoiceId v, ClipRef clip) override {
        Voice* x = find(v);
        if (!x) return;
        alSourceStop(x->source);
        alSourcei(x->source, AL_BUFFER, static_cast<ALint>(clip ? bufferFor(clip) : 0));
        x->clip = std::move(clip);
        purgeBuffers();
    }

    void setParams(VoiceId v, const VoiceParams& p) override {
        Voice* x = find(v);
        if (!x) return;
        alSourcef(x->source, AL_GAIN, p.gain);
        alSourcef(x->source, AL_PITCH, p.pitch);
        alSourcei(x->source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL looks down -z; the engine looks down +z.
        alSource3f(x->source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
    }

    void play(VoiceId v) override {
        if (Voice* x = find(v)) alSourcePlay(x->source);
    }
    void pause(VoiceId v) override {
        if (Voice* x = find(v)) alSourcePause(x->source);
    }
    void stop(VoiceId v) override {
        if (Voice* x = find(v)) alSourceStop(x->source);
    }

    VoiceState state(VoiceId v) const override {
        const Voice* x = find(v);
        if (!x) return VoiceState::Stopped;
        ALint s = AL_STOPPED;
        alGetSourcei(x->source, AL_SOURCE_STATE, &s);
        if (s == AL_PLAYING) return VoiceState::Playing;
        if (s == AL_PAUSED) return VoiceState::Paused;
        return VoiceState::Stopped;
    }

    double offset(VoiceId v) const override {
        const Voice* x = find(v);
        if (!x) return 0.0;
        ALfloat s = 0.0f;
        alGetSourcef(x->source, AL_SEC_OFFSET, &s);
        return s;
    }

    void seek(VoiceId v, double seconds) override {
        Voice* x = find(v);
        if (!x || !x->clip || seconds < 0.0 || seconds >= x->clip->length()) return;
        alSourcef(x->source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    }

    void setMasterGain(float gain) override {
        masterGain_ = gain;
        applyListenerGain();
    }

    void setPausedAll(bool paused) override {
        if (paused == pausedAll_) return;
        pausedAll_ = paused;
        if (loopback_) return; // advance() stops rendering
        if (pauseDevice_ && resumeDevice_) {
            paused ? pauseDevice_(device_) : resumeDevice_(device_);
        } else {
            if (paused) Log::error("Audio: this OpenAL cannot pause its device; muting instead");
            applyListenerGain();
        }
    }

    void advance(double seconds) override {
        if (!loopback_ || !render_ || seconds <= 0.0) return;
        clock_ += seconds;
        auto target = static_cast<std::int64_t>(std::llround(clock_ * kLoopbackRate));
        if (pausedAll_) {
            // Voices hold still; a recording keeps the game's timeline with silence.
            if (record_) record_->writeSilence(target - rendered_);
            rendered_ = target;
            return;
        }
        while (rendered_ < target) {
            auto n = static_cast<ALCsizei>(std::min<std::int64_t>(target - rendered_, kChunk));
            render_(device_, scratch_.data(), n);
            if (record_) record_->write(scratch_.data(), n);
            rendered_ += n;
        }
    }

    bool silent() const override { return loopback_; }

private:
    static constexpr std::int64_t kChunk = 4096;
    struct Voice {
        ALuint source;
        ClipRef clip;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };

    Voice* find(VoiceId v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Voice* find(VoiceId v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    void applyListenerGain() {
        bool muted = pausedAll_ && !loopback_ && !(pauseDevice_ && resumeDevice_);
        alListenerf(AL_GAIN, muted ? 0.0f : masterGain_);
    }

    // One buffer per clip, uploaded on first use.
    ALuint bufferFor(const ClipRef& clip) {
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.buffer;
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        const auto& s = clip->samples();
        alBufferData(b, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::error("Audio: cannot upload clip " + clip->name());
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers_[clip->id()] = Buffer{clip, b};
        return b;
    }

    // A clip no voice holds any more has no source attached: its buffer can go.
    void purgeBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::unique_ptr<WavWriter> record_;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
    std::vector<ALshort> scratch_;
    double clock_ = 0.0;
    std::int64_t rendered_ = 0;
    bool pausedAll_ = false;
    float masterGain_ = 1.0f;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    VoiceId next_ = 1;
};

ALCdevice* openLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}

// A context made current on the device; nullptr (and the device closed) when that fails.
ALCcontext* makeContext(ALCdevice* device, bool loopback) {
    const ALCint loopbackAttrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                    ALC_FREQUENCY, kLoopbackRate, 0};
    ALCcontext* context = alcCreateContext(device, loopback ? loopbackAttrs : nullptr);
    if (context && alcMakeContextCurrent(context)) return context;
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
}

} // namespace

std::unique_ptr<AudioDevice> openOpenALDevice(std::string& name) {
    bool loopback = false;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        device = openLoopback();
        loopback = device != nullptr;
    }
    if (!device) return nullptr;
    ALCcontext* context = makeContext(device, loopback);
    if (!context) return nullptr;
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    name = loopback ? "loopback" : (deviceName ? deviceName : "default");
    return std::make_unique<OpenALDevice>(device, context, loopback, nullptr);
}

std::unique_ptr<AudioDevice> openOpenALRecorder(const std::string& wavPath) {
    auto record = std::make_unique<WavWriter>(wavPath, 2, kLoopbackRate);
    if (!record->good()) return nullptr;
    ALCdevice* device = openLoopback();
    if (!device) return nullptr;
    ALCcontext* context = makeContext(device, true);
    if (!context) return nullptr;
    return std::make_unique<OpenALDevice>(device, context, true, std::move(record));
}

} // namespace engine
