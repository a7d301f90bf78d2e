#include "platform/localization/Localization.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <set>

#include <algorithm>
#include <cctype>

using platform::Localization;

TEST(Localization, TermsInEnglishRussianAndChineseWithEnglishAsTheFallback) {
    struct Case {
        const char* language;
        const char* foundCar;
        const char* notFoundYet;
    } cases[] = {
        {"en", "New car found:", "Not found yet"},
        {"ru", "Найдена новая машина:", "Ещё не найдена"},
        {"zh", "发现新车：", "在进行中"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Localization::setLanguage(c.language);
        EXPECT_EQ(Localization::language(), c.language);
        EXPECT_EQ(Localization::term("FoundCar"), c.foundCar);
        EXPECT_EQ(Localization::term("AchievementNotFound"), c.notFoundYet);
    }
    Localization::setLanguage("de");
    EXPECT_EQ(Localization::language(), "en") << "a language without a table falls back to English";
    EXPECT_EQ(Localization::term("NoSuchTerm"), "NoSuchTerm");
}

// A term missing from a language would show the English text (or the key) to its players.
TEST(Localization, EveryTermIsTranslatedIntoEveryLanguage) {
    std::vector<std::string> english;
    Localization::setLanguage("en");
    for (const std::string& key : Localization::terms()) english.push_back(Localization::term(key));
    ASSERT_GT(english.size(), 30u);
    for (const char* language : {"ru", "zh"}) {
        Localization::setLanguage(language);
        const std::vector<std::string> keys = Localization::terms();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Punctuation alone (a list separator) may well be the same.
            const bool words = std::any_of(english[i].begin(), english[i].end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
            if (words) {
                EXPECT_NE(Localization::term(keys[i]), english[i]) << language << ": " << keys[i];
            }
        }
    }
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
