#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

std::string numberToText(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    std::string s(buf);
    // The C locale is in force for snprintf here, but a host may have set another: normalise.
    for (char& c : s)
        if (c == ',') c = '.';
    // Strip trailing zeros of the mantissa (and a dangling point), keeping any exponent.
    std::size_t e = s.find('E');
    std::string mant = s.substr(0, e);
    std::string exp = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    if (mant == "-0") mant = "0";
    return mant + exp;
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
