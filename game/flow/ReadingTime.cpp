/*
 * Counts the words of a UTF-8 text in one pass and turns the count into a reading time.
 */
#include "game/flow/ReadingTime.h"

namespace {

// The code point of the UTF-8 sequence starting at text[i] (0 for a continuation byte), and its length.
char32_t codePointAt(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(text[i]);
    length = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
    // A stray continuation byte or a sequence cut off by the end gives 0, which wordCount() treats
    // as an ordinary letter.
    if (i + length > text.size() || length == 1) return b < 0x80 ? b : 0;
    // For three bytes the mask is 0x0f: E4 B8 AD gives 4, then 0x138, then 0x4e2d.
    char32_t c = b & (0xff >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    return c;
}

bool ideograph(char32_t c) { return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff); }

} // namespace

int wordCount(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = codePointAt(text, i, length);
        if (ideograph(c)) {
            ++words;
            // Latin letters straight after an ideograph start a word of their own.
            inWord = false;
        } else if (c == ' ' || c == '\n' || c == '\t' || c == 0x3000 || c == 0xff0c || c == 0x3002 || c == 0xff1a) {
            inWord = false;
        } else if (!inWord) {
            ++words;
            inWord = true;
        }
        i += length;
    }
    return words;
}

// Ten words give 1.6 seconds, an empty text 1.
float readingSeconds(std::string_view text) { return 1.0f + 0.06f * static_cast<float>(wordCount(text)); }
