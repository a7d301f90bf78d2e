#pragma once
// How long a short text must stay at full opacity to be read: a second, and 60 ms a word.
#include <string_view>

// Words are runs between spaces; in Chinese or Japanese text every character counts as one.
int wordCount(std::string_view text);
float readingSeconds(std::string_view text);
