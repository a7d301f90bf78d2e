#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

std::string numberToText(float value) {
    // The digits of "%.7G" (to_chars follows printf's general format, and drops trailing zeros
    // the same way), without printf's cost or any locale.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
    std::string s(buf, ec == std::errc() ? end : buf);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A'); // 1E-05, INF, NAN as printf writes them
    if (s == "-0") s = "0";
    return s;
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
