#include "platform/localization/Localization.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <set>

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

// The settings panels' terms are in all three languages, Chinese chosen from a locale such as
// zh_CN.UTF-8 as the others are.
TEST(Localization, SettingsTermsInEnglishRussianAndChinese) {
    const char* keys[] = {"Settings", "Volume", "Mute", "Quality", "Low", "Medium", "High", "Resolution",
                          "Sensitivity", "SoundAndPicture", "LookControls", "TurnSmoothing", "PitchSmoothing"};
    // Per key, its texts in the three languages: a missing one falls back to English.
    std::map<std::string, std::set<std::string>> texts;
    for (const char* lang : {"en", "ru", "zh"}) {
        Localization::setLanguage(lang);
        ASSERT_EQ(Localization::language(), lang);
        for (const char* key : keys) texts[key].insert(Localization::term(key));
    }
    for (const char* key : keys) EXPECT_EQ(texts[key].size(), 3u) << key << " is not translated in every language";
    const char* was = std::getenv("LC_ALL");
    const std::string saved = was ? was : "";
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    Localization::setLanguage(engine::Application::systemLanguage());
    EXPECT_EQ(Localization::term("Volume"), "音量");
    if (was) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
    Localization::setLanguage("en");
}
