#pragma once
// A sound: mono 16-bit samples at a frequency. Made from a WAV file or generated in code
// (ClipSynth). Clips are immutable and shared between sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kFrequency = 44100;

    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency = kFrequency);
    // Samples from -1 to 1; values outside are clipped.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, const std::vector<float>& samples,
                                                int frequency = kFrequency);
    // Any WAV file SDL reads, converted to mono 16-bit 44.1 kHz. nullptr and an error line when it
    // cannot be read or converted.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Seconds.
    double length() const { return static_cast<double>(samples_.size()) / frequency_; }
    // Unique for the run; devices key their uploaded buffers by it.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int frequency_;
    std::uint64_t id_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine
