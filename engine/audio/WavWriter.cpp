/*
 * Writes a header with zero sizes, appends samples behind it while counting frames, and on
 * destruction goes back to write the header again with the real sizes.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

// Lowest byte first, whatever the machine's own order: 44100 is 0xAC44 and is written as 44 AC 00
// 00.
void put32(std::ofstream& out, std::uint32_t v) {
    const std::array<char, 4> b{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                                static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.write(b.data(), b.size());
}
void put16(std::ofstream& out, std::uint16_t v) {
    const std::array<char, 2> b{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(b.data(), b.size());
}

} // namespace

WavWriter::WavWriter(const std::string& path, int channels, int frequency)
    : out_(path, std::ios::binary | std::ios::trunc), channels_(channels), frequency_(frequency) {
    if (out_) writeHeader();
}

WavWriter::~WavWriter() {
    if (!out_) return;
    // The header is 44 bytes both times, so the second one covers the first exactly and leaves the
    // samples alone.
    out_.seekp(0);
    writeHeader();
}

void WavWriter::writeHeader() {
    // Bytes per frame, two for each channel: 4 in stereo, so one second at 44100 Hz is 176400
    // bytes of data.
    const auto blockAlign = static_cast<std::uint32_t>(channels_ * 2);
    // A RIFF chunk cannot say more than 4 GiB; a longer recording keeps the largest size it can.
    const std::uint64_t bytes = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames_) * blockAlign, 0xffffffffu - 36u);
    out_.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes and the samples.
    put32(out_, static_cast<std::uint32_t>(36 + bytes));
    out_.write("WAVEfmt ", 8);
    put32(out_, 16);
    put16(out_, 1); // PCM
    put16(out_, static_cast<std::uint16_t>(channels_));
    put32(out_, static_cast<std::uint32_t>(frequency_));
    put32(out_, static_cast<std::uint32_t>(frequency_) * blockAlign);
    put16(out_, static_cast<std::uint16_t>(blockAlign));
    put16(out_, 16);
    out_.write("data", 4);
    put32(out_, static_cast<std::uint32_t>(bytes));
}

void WavWriter::write(const std::int16_t* samples, std::int64_t frames) {
    if (!out_ || frames <= 0) return;
    // WAV is little-endian, as every machine the game runs on.
    out_.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(frames * channels_ * 2));
    frames_ += frames;
}

void WavWriter::writeSilence(std::int64_t frames) {
    static const std::vector<std::int16_t> zeros(4096 * 8, 0);
    // The shared zeros hold 32768 samples, which is 16384 stereo frames, so 40000 frames go out as
    // 16384, 16384 and 7232. A count of zero or less writes nothing.
    const std::int64_t chunk = static_cast<std::int64_t>(zeros.size()) / channels_;
    for (std::int64_t left = frames; left > 0; left -= chunk) write(zeros.data(), std::min(left, chunk));
}

} // namespace engine
