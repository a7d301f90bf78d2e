#pragma once
// A recorded WAV file read back for checks: loudness over a stretch of time and the pitch of a
// periodic sound, found by autocorrelation.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace audio_test {

class RecordedSound {
public:
    static constexpr double kRate = engine::AudioClip::kFrequency;

    // Empty when the file cannot be read (SDL's WAV reader, mixed down to mono).
    explicit RecordedSound(const std::string& path) {
        if (auto clip = engine::AudioClip::loadWav(path))
            for (std::int16_t v : clip->samples()) samples_.push_back(static_cast<float>(v) / 32768.0f);
    }

    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    std::size_t size() const { return samples_.size(); }

    // Root mean square from t0 to t1 seconds (clipped to the recording); 0 for an empty stretch.
    double rms(double t0, double t1) const {
        auto [a, b] = range(t0, t1);
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }
    // The loudest rms of any 20 ms stretch from t0 to t1.
    double peakRms(double t0, double t1) const {
        double best = 0.0;
        for (double t = t0; t + 0.02 <= t1 + 1e-9; t += 0.01) best = std::max(best, rms(t, t + 0.02));
        return best;
    }
    // The repetition rate in hertz of the sound from t0 to t1, between minHz and maxHz: the
    // shortest lag whose normalised autocorrelation comes within 10 % of the best one (so a
    // sound that also repeats at twice its period is not read an octave low). 0 when nothing
    // repeats (best correlation under 0.5).
    double pitch(double t0, double t1, double minHz, double maxHz) const {
        auto [a, b] = range(t0, t1);
        const auto minLag = static_cast<std::size_t>(kRate / maxHz), maxLag = static_cast<std::size_t>(kRate / minHz);
        if (b <= a + 2 * maxLag) return 0.0;
        std::vector<double> r(maxLag + 1, 0.0);
        double best = 0.0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double xy = 0.0, xx = 0.0, yy = 0.0;
            for (std::size_t i = a; i + lag < b; ++i) {
                xy += static_cast<double>(samples_[i]) * samples_[i + lag];
                xx += static_cast<double>(samples_[i]) * samples_[i];
                yy += static_cast<double>(samples_[i + lag]) * samples_[i + lag];
            }
            r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
            best = std::max(best, r[lag]);
        }
        if (best < 0.5) return 0.0;
        for (std::size_t lag = minLag + 1; lag < maxLag; ++lag)
            if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) return kRate / static_cast<double>(lag);
        return 0.0;
    }

private:
    std::pair<std::size_t, std::size_t> range(double t0, double t1) const {
        auto at = [&](double t) { return std::min(samples_.size(), static_cast<std::size_t>(std::max(0.0, t) * kRate)); };
        return {at(t0), std::max(at(t0), at(t1))};
    }

    std::vector<float> samples_;
};

} // namespace audio_test
