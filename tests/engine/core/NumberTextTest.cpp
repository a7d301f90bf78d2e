/*
 * Checks conversion between floats and text in both directions, plus rounding to one decimal.
 * Written text is compared with fixed strings and then with snprintf's %.7G; reading is checked
 * through an optional that is empty for rejected input. The numeric locale is process-wide state:
 * one test switches it and has to put it back, because the snprintf comparison follows it.
 */
#include "engine/core/NumberText.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

using namespace engine;

// Scientific notation starts when the decimal exponent is below -4 or reaches 7: 0.0001 stays
// plain but 1e-5 does not, and 1234567 stays plain but 12345678 becomes 1.234568E+07.
TEST(NumberText, GeneralFormatWithSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {12.5f, "12.5"},    {0.0f, "0"},          {-3.0f, "-3"},          {1e-5f, "1E-05"},
        {0.0001f, "0.0001"}, {12345678.0f, "1.234568E+07"}, {1234567.0f, "1234567"},
        {0.1f, "0.1"},      {-0.25f, "-0.25"},    {3.14159265f, "3.141593"}, {1e20f, "1E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << c.value;
}

TEST(NumberText, ReadsPointAndCommaAndRejectsNonNumbers) {
    EXPECT_EQ(textToNumber("12.5"), 12.5f);
    EXPECT_EQ(textToNumber("12,5"), 12.5f);
    EXPECT_EQ(textToNumber("-3"), -3.0f);
    EXPECT_EQ(textToNumber("1E-05"), 1e-5f);
    // strtof alone would take the leading space, nan, inf and 0x10, so the reader has to be
    // stricter.
    for (const char* bad : {"", "abc", "1.5x", " 1", "nan", "inf", "0x10", "--1"})
        EXPECT_FALSE(textToNumber(bad).has_value()) << bad;
}

TEST(NumberText, ReadsOnlyValuesWithinTheFloatRange) {
    // The largest float written out reads back; anything that would become an infinity does not.
    EXPECT_EQ(textToNumber(numberToText(3.4028235e38f)), 3.402823e38f);
    EXPECT_EQ(textToNumber(numberToText(-3.4028235e38f)), -3.402823e38f);
    // 1e39 and 3.5E+38 fit a double and overflow only as a float; 1e400 and -1e309 overflow the
    // double too.
    for (const char* beyond : {"1e39", "-1e39", "3.5E+38", "1e400", "-1e309"})
        EXPECT_FALSE(textToNumber(beyond).has_value()) << beyond;
    EXPECT_EQ(textToNumber("1e-50"), 0.0f) << "a value below the smallest float reads as zero";
}

TEST(NumberText, WritesAPointUnderADecimalCommaLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string returned here.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(numberToText(12.5f), "12.5");
    EXPECT_EQ(textToNumber("12.5"), 12.5f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, RoundsToOneDecimalTiesToEven) {
    EXPECT_FLOAT_EQ(roundOneDecimal(7.25f), 7.2f);
    EXPECT_FLOAT_EQ(roundOneDecimal(7.75f), 7.8f);
    // 7.35f is really about 7.3499999, just under the tie. Multiplying it by ten in float would
    // give exactly 73.5 and round to 7.4.
    EXPECT_FLOAT_EQ(roundOneDecimal(7.35f), 7.3f);
    EXPECT_FLOAT_EQ(roundOneDecimal(0.05f), 0.1f); // 0.05f is slightly above 0.05
    EXPECT_FLOAT_EQ(roundOneDecimal(-1.25f), -1.2f);
}

TEST(NumberText, EveryFloatReadsAsPrintfWritesIt) {
    // Plain and scientific notation, the edges between them, and values whose eighth digit is
    // a 5: the text must be "%.7G" of the value, digit for digit (under the C locale).
    const float edges[] = {1e-4f,        9.9999994e-5f, 1.0000001e-4f, 9999999.0f, 9999999.5f, 10000000.0f,
                           1234567.5f,   1234568.5f,    0.5f,          0.125f,     2.5e-4f,    999999.94f,
                           359.99997f,   1e-45f,        3.4028235e38f, 8388608.5f, 16777215.0f};
    char expected[32];
    for (float v : edges)
        for (float s : {v, -v}) {
            std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(s));
            EXPECT_EQ(numberToText(s), expected) << s;
        }
    // A sweep through every binade, both signs.
    for (std::uint64_t bits = 0; bits < 0x7f800000u; bits += 4099) {
        // The bit patterns stop below 0x7f800000, which is infinity, so each value is finite.
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const auto b = static_cast<std::uint32_t>(bits) | sign;
            float v;
            std::memcpy(&v, &b, sizeof v);
            std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(v));
            const std::string text = numberToText(v);
            // True for both zeros: printf writes -0 for the negative one, while numberToText drops
            // the sign.
            if (v == 0.0f) EXPECT_EQ(text, "0");
            else if (text != expected) ADD_FAILURE() << std::hex << b << ": " << text << " against " << expected;
        }
    }
    char buf[kNumberTextMax];
    // The returned length bounds the string, so no terminator is needed in buf.
    EXPECT_EQ(std::string(buf, writeNumberText(-1.234567e-38f, buf)), "-1.234567E-38");
}
