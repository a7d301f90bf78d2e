/*
 * Builds clips from float samples or WAV files, both ending as 16-bit samples handed to the one
 * constructor, which gives each clip its id. loadWav lets SDL read the file and convert it in a
 * work buffer, then copies out only the converted bytes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
std::uint64_t g_nextClipId = 1;
} // namespace

// A frequency of zero or below falls back to kFrequency, which keeps length() from dividing by
// zero.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency > 0 ? frequency : kFrequency),
      id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, const std::vector<float>& samples, int frequency) {
    std::vector<std::int16_t> pcm(samples.size());
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 rounds to
    // 16384.
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), frequency);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &bytes)) {
        Log::error("AudioClip: cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, kFrequency) < 0) {
        Log::error("AudioClip: cannot convert " + path + ": " + SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    // The conversion works in place in a buffer len_mult times the input.
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, bytes);
    // SDL's buffer can go once copied; the failure return above frees it separately.
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::error("AudioClip: cannot convert " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is the size after conversion: one second of 16-bit stereo at 44.1 kHz shrinks from
    // 176400 to 88200 bytes, or 44100 samples. Without a conversion the input size stands.
    std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    std::vector<std::int16_t> pcm(outBytes / sizeof(std::int16_t));
    std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(std::int16_t));
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. Only the last extension
    // goes, so "a/b.c.wav" is named "b.c".
    std::string name = path.substr(path.find_last_of('/') + 1);
    return std::make_shared<AudioClip>(name.substr(0, name.rfind('.')), std::move(pcm), kFrequency);
}

} // namespace engine
