#pragma once
// Writes 16-bit PCM frames to a WAV file as they come; the header's sizes are filled in when the
// writer closes, so a file cut short by a crash still holds everything written before it.
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

class WavWriter {
public:
    // good() is false when the file cannot be created.
    WavWriter(const std::string& path, int channels, int frequency);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool good() const { return out_.good(); }
    // frames: interleaved samples, channels per frame.
    void write(const std::int16_t* samples, std::int64_t frames);
    void writeSilence(std::int64_t frames);
    std::int64_t framesWritten() const { return frames_; }

private:
    void writeHeader();

    std::ofstream out_;
    int channels_;
    int frequency_;
    std::int64_t frames_ = 0;
};

} // namespace engine
