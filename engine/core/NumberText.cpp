#include "engine/core/NumberText.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::uint64_t kPow10[] = {1,      10,      100,      1000,      10000,      100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000};

// Plain decimal notation (decimal exponents -4 to 6), worked out exactly from the float's
// binary value in integers, which is what a position or an angle almost always needs. The
// digits are those of "%.7G": the value rounded to 7 significant digits, ties to even, and
// trailing zeros dropped. nullptr when the value needs the general path.
char* writePlain(float value, char* out) {
    const float a = std::fabs(value);
    if (!(a >= 9e-5f && a < 1.1e7f)) return nullptr;
    int e2 = 0;
    const float m = std::frexp(a, &e2);
    // a = mant / 2^shift exactly; shift is 0 to 37 within the range above.
    const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 24));
    const int shift = 24 - e2;
    if (shift < 0) return nullptr;
    // The decimal exponent x: 7 digits of a * 10^(6 - x) lie in [10^6, 10^7).
    int x = a >= 1.0f ? (a >= 1000.0f ? 3 : 0) : (a >= 0.01f ? -2 : -4);
    std::uint64_t scaled = 0;
    for (int tries = 0;; ++tries) {
        const int s = 6 - x;
        if (s < 0 || s > 10 || tries > 8) return nullptr;
        scaled = mant * kPow10[s];
        const std::uint64_t whole = scaled >> shift;
        if (whole < kPow10[6]) --x;
        else if (whole >= kPow10[7]) ++x;
        else break;
    }
    std::uint64_t digits = scaled >> shift;
    if (shift > 0) {
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    }
    if (digits == kPow10[7]) {
        digits = kPow10[6];
        ++x;
    }
    if (x > 6 || x < -4) return nullptr;
    char d[7];
    for (int i = 6; i >= 0; --i, digits /= 10) d[i] = static_cast<char>('0' + digits % 10);
    int last = 6; // the last significant digit kept
    while (last > 0 && last > x && d[last] == '0') --last;
    if (value < 0.0f) *out++ = '-';
    if (x >= 0) {
        for (int i = 0; i <= x; ++i) *out++ = d[i];
        if (last > x) {
            *out++ = '.';
            for (int i = x + 1; i <= last; ++i) *out++ = d[i];
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -x - 1; ++i) *out++ = '0';
        for (int i = 0; i <= last; ++i) *out++ = d[i];
    }
    return out;
}

} // namespace

char* writeNumberText(float value, char* out) {
    if (value == 0.0f) {
        *out = '0'; // "-0" too
        return out + 1;
    }
    if (char* end = writePlain(value, out)) return end;
    // The digits of "%.7G" (to_chars follows printf's general format, and drops trailing zeros
    // the same way), without printf's cost or any locale.
    auto [end, ec] = std::to_chars(out, out + kNumberTextMax, static_cast<double>(value), std::chars_format::general, 7);
    if (ec != std::errc()) return out;
    for (char* c = out; c != end; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A'); // 1E-05, INF, NAN as printf writes them
    return end;
}

std::string numberToText(float value) {
    char buf[kNumberTextMax];
    return std::string(buf, writeNumberText(value, buf));
}

std::optional<float> textToNumber(std::string_view text) {
    if (text.empty() || text.size() > 63) return std::nullopt;
    char buf[64];
    std::size_t n = 0;
    for (char c : text) {
        if (c == ',') c = '.';
        // Only plain decimal notation: no hex, inf, nan or spaces.
        else if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e'))
            return std::nullopt;
        buf[n++] = c;
    }
    // from_chars ignores the locale (strtod would read only the locale's decimal mark) and takes
    // no leading plus, so skip one.
    const char* first = buf;
    if (*first == '+') ++first;
    double v = 0.0;
    auto [end, ec] = std::from_chars(first, buf + n, v);
    if (ec != std::errc() || end != buf + n || first == buf + n) return std::nullopt;
    // Beyond the float range the value would turn into an infinity: not a number we wrote.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

float roundOneDecimal(float value) {
    double scaled = static_cast<double>(value) * 10.0;
    return static_cast<float>(std::nearbyint(scaled) / 10.0);
}

} // namespace engine
