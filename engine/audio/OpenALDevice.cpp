/*
 * Plays voices through OpenAL, either on the default output, which mixes by itself, or on a
 * loopback device whose mix is pulled by hand. The two open functions pick the device and make its
 * context current before the class is built. From then on advance() drives everything: it moves
 * the book, then renders the loopback mix, checks that the output is still there, or counts down
 * to the next try at opening one. Clip data is uploaded into buffers shared between voices and
 * dropped once the clip is gone.
 */
#include "engine/audio/OpenALDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The loopback context, the WAV header and the frame count in render() share this rate; if they
// differed, a recording would play at the wrong speed.
constexpr ALCint kLoopbackRate = 44100;
std::atomic<bool> g_unplugged{false};

// A context made current on the device; nullptr (and the device closed) when that fails.
ALCcontext* makeContext(ALCdevice* device, bool loopback) {
    // Pairs of name and value, ended by 0. Stereo shorts must match scratch_, which holds two
    // ALshort per frame.
    const ALCint loopbackAttrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                    ALC_FREQUENCY, kLoopbackRate, 0};
    ALCcontext* context = alcCreateContext(device, loopback ? loopbackAttrs : nullptr);
    if (context && alcMakeContextCurrent(context)) return context;
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
}

std::string deviceName(ALCdevice* device) {
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "default";
}

// The voices are kept twice: as OpenAL sources while an output is open, and always in the null
// device's book with the same ids, advanced by the same real time, so that when the output goes
// the book carries on from where the sources were and the new sources start from the book.
class OpenALDevice final : public AudioDevice {
public:
    // record: where a loopback device's mix goes (nowhere when null).
    OpenALDevice(ALCdevice* device, ALCcontext* context, bool loopback, std::unique_ptr<WavWriter> record)
        : device_(device), context_(context), loopback_(loopback), record_(std::move(record)) {
        if (loopback_) {
            // Extension functions are looked up at run time; if this one is missing, render() does
            // nothing.
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
            scratch_.resize(kChunk * 2);
        }
        setUpOutput();
    }

    // Members are destroyed after this body, so record_ completes its file once the device is
    // closed.
    ~OpenALDevice() override { closeOutput(); }

    VoiceId createVoice() override {
        // The book hands out the id, so both records of a voice agree on it.
        VoiceId id = book_.createVoice();
        if (!device_) return id;
        // Reading the error clears an older one, so the check below sees only what alGenSources
        // did.
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            // With no source to be had, the book's entry is taken back too. The book counts ids
            // from 1, so 0 can stand for no voice.
            book_.destroyVoice(id);
            return 0;
        }
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        sources_[id] = s;
        return id;
    }

    void destroyVoice(VoiceId v) override {
        // The book lets go of the clip first, so that purgeBuffers() can find it expired. The
        // source is deleted before that purge because OpenAL will not delete a buffer still
        // attached to a source.
        book_.destroyVoice(v);
        auto it = sources_.find(v);
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        sources_.erase(it);
        purgeBuffers();
    }

    void setClip(VoiceId v, ClipRef clip) override {
        if (ALuint s = source(v)) {
            // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped
            // first. Buffer 0 detaches the old clip, which also happens when the upload fails.
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, static_cast<ALint>(clip ? bufferFor(clip) : 0));
        }
        // The clip is moved away here, so bufferFor() has to come before. The old clip may expire
        // at this point, which is why the purge follows.
        book_.setClip(v, std::move(clip));
        purgeBuffers();
    }

    void setParams(VoiceId v, const VoiceParams& p) override {
        book_.setParams(v, p);
        if (ALuint s = source(v)) applyParams(s, p);
    }

    void play(VoiceId v) override {
        book_.play(v);
        if (ALuint s = source(v)) alSourcePlay(s);
    }
    void pause(VoiceId v) override {
        book_.pause(v);
        if (ALuint s = source(v)) alSourcePause(s);
    }
    void stop(VoiceId v) override {
        book_.stop(v);
        if (ALuint s = source(v)) alSourceStop(s);
    }

    VoiceState state(VoiceId v) const override {
        // While a source exists its own state counts, not the book's. A source that has not played
        // yet is in OpenAL's initial state and reads as Stopped.
        ALuint src = source(v);
        if (!src) return book_.state(v);
        ALint s = AL_STOPPED;
        alGetSourcei(src, AL_SOURCE_STATE, &s);
        if (s == AL_PLAYING) return VoiceState::Playing;
        if (s == AL_PAUSED) return VoiceState::Paused;
        return VoiceState::Stopped;
    }

    double offset(VoiceId v) const override {
        ALuint src = source(v);
        if (!src) return book_.offset(v);
        ALfloat s = 0.0f;
        alGetSourcef(src, AL_SEC_OFFSET, &s);
        return s;
    }

    void seek(VoiceId v, double seconds) override {
        book_.seek(v, seconds);
        // The same test as the book's seek(), so that both records take the new position or both
        // ignore it.
        auto it = book_.voices().find(v);
        if (it == book_.voices().end() || !it->second.clip || seconds < 0.0 || seconds >= it->second.clip->length()) return;
        if (ALuint s = source(v)) alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    }

    void setMasterGain(float gain) override {
        masterGain_ = gain;
        applyListenerGain();
    }

    void setPausedAll(bool paused) override {
        if (paused == pausedAll_) return;
        pausedAll_ = paused;
        book_.setPausedAll(paused);
        if (loopback_ || !device_) return; // advance() stops rendering; the book holds still
        if (pauseDevice_ && resumeDevice_) {
            paused ? pauseDevice_(device_) : resumeDevice_(device_);
        } else {
            if (paused) Log::error("Audio: this OpenAL cannot pause its device; muting instead");
            applyListenerGain();
        }
    }

    void advance(double seconds) override {
        // The book moves on whether or not there is an output, so its positions are current if the
        // output turns out to be lost below.
        book_.advance(seconds);
        if (loopback_) {
            render(seconds);
        } else if (device_) {
            if (!outputConnected()) {
                Log::info("Audio: the sound device went away; running silent until one returns");
                closeOutput();
            }
        } else if ((untilRetry_ -= seconds) <= 0.0) {
            // Set before the attempt, so a failed one waits the full time again. With steps of 0.5
            // s, the fourth call after a loss makes the first try.
            untilRetry_ = kRetrySeconds;
            reopenOutput();
        }
    }

    bool silent() const override { return loopback_ || !device_; }

private:
    // The most frames rendered in one call; scratch_ holds this many in stereo, 8192 samples.
    static constexpr std::int64_t kChunk = 4096;
    static constexpr double kRetrySeconds = 2.0;
    struct Buffer {
        // Weak, so that the buffer cache does not keep a clip alive by itself.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };

    // 0 is not a valid source name in OpenAL, so callers use it to mean that the voice lives only
    // in the book.
    ALuint source(VoiceId v) const {
        auto it = sources_.find(v);
        return it == sources_.end() ? 0 : it->second;
    }

    static void applyParams(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL looks down -z; the engine looks down +z.
        alSource3f(s, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
    }

    // The device's own settings: its pause functions, the listener and the pause of all sound.
    void setUpOutput() {
        // This runs again for each reopened output, and functions found for the last device must
        // not carry over to one without the extension.
        pauseDevice_ = nullptr;
        resumeDevice_ = nullptr;
        if (!loopback_ && alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            resumeDevice_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        }
        canDisconnect_ = !loopback_ && alcIsExtensionPresent(device_, "ALC_EXT_disconnect");
        // Roll-off and panning come from SpatialMix; sources sit relative to the listener.
        alDistanceModel(AL_NONE);
        applyListenerGain();
        // A new device starts out running, so a pause that began earlier is applied again.
        if (pausedAll_ && !loopback_ && pauseDevice_) pauseDevice_(device_);
    }

    bool outputConnected() const {
        if (g_unplugged) return false;
        // Without the extension a loss cannot be noticed, so the output counts as connected.
        if (!canDisconnect_) return true;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        return connected != ALC_FALSE;
    }

    // Everything made on the output goes with it; the book keeps the voices.
    void closeOutput() {
        // After a lost output the destructor comes here again and finds nothing left to close.
        if (!device_) return;
        // Sources go before the buffers attached to them, and both while the context is still
        // current, as OpenAL calls need one.
        for (auto& [id, s] : sources_) alDeleteSources(1, &s);
        sources_.clear();
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        buffers_.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        device_ = nullptr;
        context_ = nullptr;
        untilRetry_ = kRetrySeconds;
    }

    void reopenOutput() {
        if (g_unplugged) return;
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) return;
        ALCcontext* context = makeContext(device, false);
        // makeContext() has already closed the device when it fails.
        if (!context) return;
        device_ = device;
        context_ = context;
        // Comes before the voices, so that a held pause and the listener gain are in place before
        // any source starts.
        setUpOutput();
        for (const auto& [id, v] : book_.voices()) restoreVoice(id, v);
        Log::info("Audio: playing through " + deviceName(device_) + " again");
    }

    // A source with the book's clip, settings, position and state.
    void restoreVoice(VoiceId id, const NullAudioDevice::Voice& v) {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return; // stays in the book, silent
        sources_[id] = s;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        applyParams(s, v.params);
        if (!v.clip) return;
        // closeOutput() dropped the buffers, so the first voice with this clip uploads it again
        // and later ones share it.
        alSourcei(s, AL_BUFFER, static_cast<ALint>(bufferFor(v.clip)));
        // A stopped source takes the offset at its next play; a paused one is set again once
        // paused, since the mixer may have run on between the play and the pause.
        const auto at = static_cast<ALfloat>(v.offset);
        if (v.offset > 0.0) alSourcef(s, AL_SEC_OFFSET, at);
        if (v.state == VoiceState::Stopped) return;
        alSourcePlay(s);
        if (v.state != VoiceState::Paused) return;
        alSourcePause(s);
        alSourcef(s, AL_SEC_OFFSET, at);
    }

    void render(double seconds) {
        if (!render_ || seconds <= 0.0) return;
        clock_ += seconds;
        // The target comes from the total time, so rounding errors do not add up. A step of 1/144
        // s is 306.25 frames: four steps reach frame 1225, while rounding each step alone would
        // give 1224.
        auto target = static_cast<std::int64_t>(std::llround(clock_ * kLoopbackRate));
        if (pausedAll_) {
            // Voices hold still; a recording keeps the game's timeline with silence.
            if (record_) record_->writeSilence(target - rendered_);
            // The paused frames count as done; otherwise the first render after the pause would
            // try to catch up on them.
            rendered_ = target;
            return;
        }
        while (rendered_ < target) {
            // A long step is split to fit scratch_: 0.25 s is 11025 frames, rendered as 4096, 4096
            // and 2833.
            auto n = static_cast<ALCsizei>(std::min<std::int64_t>(target - rendered_, kChunk));
            render_(device_, scratch_.data(), n);
            if (record_) record_->write(scratch_.data(), n);
            rendered_ += n;
        }
    }

    void applyListenerGain() {
        if (!device_) return;
        // Muting stands in for a pause only on a real output without pause functions. A master
        // gain set meanwhile is stored and heard once the pause ends.
        bool muted = pausedAll_ && !loopback_ && !(pauseDevice_ && resumeDevice_);
        alListenerf(AL_GAIN, muted ? 0.0f : masterGain_);
    }

    // One buffer per clip, uploaded on first use.
    ALuint bufferFor(const ClipRef& clip) {
        // Found by clip id, so voices playing the same clip share one buffer.
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.buffer;
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        const auto& s = clip->samples();
        // OpenAL pans only mono buffers, so the direction set in applyParams() depends on this
        // format. The size is in bytes, two per sample.
        alBufferData(b, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::error("Audio: cannot upload clip " + clip->name());
            alDeleteBuffers(1, &b);
            // The failure is not cached, so the next use of the clip tries again.
            return 0;
        }
        buffers_[clip->id()] = Buffer{clip, b};
        return b;
    }

    // A clip no voice holds any more has no source attached: its buffer can go.
    void purgeBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            // A clip still held outside the voices keeps its buffer, ready for the next play
            // without an upload.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device_;   // null while the output is away
    ALCcontext* context_;
    bool loopback_;
    std::unique_ptr<WavWriter> record_;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
    bool canDisconnect_ = false;
    double untilRetry_ = kRetrySeconds;
    std::vector<ALshort> scratch_;
    // Seconds rendered or paused so far; rendered_ is the same span in frames, and render() closes
    // the gap between them.
    double clock_ = 0.0;
    std::int64_t rendered_ = 0;
    bool pausedAll_ = false;
    float masterGain_ = 1.0f;
    NullAudioDevice book_;
    // Empty while the output is away. A voice whose source could not be made again is missing here
    // but stays in the book.
    std::unordered_map<VoiceId, ALuint> sources_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
};

ALCdevice* openLoopback() {
    // A null device asks about the library itself, since no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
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
    // Written only on success; a caller's string is left alone when nothing opens.
    name = loopback ? "loopback" : deviceName(device);
    return std::make_unique<OpenALDevice>(device, context, loopback, nullptr);
}

std::unique_ptr<AudioDevice> openOpenALRecorder(const std::string& wavPath) {
    // Two channels, to match the stereo mix the loopback context is asked for.
    auto record = std::make_unique<WavWriter>(wavPath, 2, kLoopbackRate);
    if (!record->good()) return nullptr;
    ALCdevice* device = openLoopback();
    if (!device) return nullptr;
    ALCcontext* context = makeContext(device, true);
    if (!context) return nullptr;
    return std::make_unique<OpenALDevice>(device, context, true, std::move(record));
}

void setOpenALOutputUnplugged(bool unplugged) { g_unplugged = unplugged; }

} // namespace engine
