/*
 * Switches the static language of Localization and looks up terms: an unknown term comes back as
 * its own name, and an unknown language selects English, which stays set after the test.
 */
#include "platform/localization/Localization.h"

#include <gtest/gtest.h>

using platform::Localization;

TEST(Localization, TermsInEnglishAndRussianWithEnglishAsTheFallback) {
    Localization::setLanguage("ru");
    EXPECT_EQ(Localization::language(), "ru");
    EXPECT_EQ(Localization::term("FoundCar"), "Найдена новая машина! Модель");
    EXPECT_FALSE(Localization::term("WarningAboutEngineStop").empty());
    Localization::setLanguage("de");
    EXPECT_EQ(Localization::language(), "en") << "a language without a table falls back to English";
    EXPECT_EQ(Localization::term("FoundCar"), "New car found! Model");
    EXPECT_EQ(Localization::term("NoSuchTerm"), "NoSuchTerm");
}
