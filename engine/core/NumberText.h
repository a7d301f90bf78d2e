#pragma once
// Numbers inside stored strings: the general format with at most 7 significant digits, plain
// for decimal exponents -4 to 6, otherwise d.ddddddE+XX. Always written with a decimal point;
// read back with either a point or a comma so saves made under another phone language load.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Room enough for any number's text ("-1.234567E+38" is the longest).
inline constexpr std::size_t kNumberTextMax = 16;

std::string numberToText(float value);
// The same text written at out, which has room for kNumberTextMax characters; returns its end.
char* writeNumberText(float value, char* out);
// The whole text must be one number within the float range; anything else gives nothing.
std::optional<float> textToNumber(std::string_view text);
// One decimal place, ties to even (7.25 gives 7.2, 7.75 gives 7.8).
float roundOneDecimal(float value);

} // namespace engine
