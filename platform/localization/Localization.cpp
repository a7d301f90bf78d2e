#include "platform/localization/Localization.h"

#include "engine/core/Application.h"

#include <map>

namespace platform {
namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;

// A term in every language of the table.
struct Term {
    const char* key;
    const char* en;
    const char* ru;
    const char* zh;
};

// The settings panels: the menu's, the pause panel's and the look settings.
const Term kSettingsTerms[] = {
    {"Settings", "Settings", "Настройки", "设置"},
    {"Volume", "Volume", "Громкость", "音量"},
    {"Mute", "Mute", "Без звука", "静音"},
    {"Quality", "Quality", "Качество", "画质"},
    {"Low", "Low", "Низкое", "低"},
    {"Medium", "Medium", "Среднее", "中"},
    {"High", "High", "Высокое", "高"},
    {"Resolution", "Resolution", "Разрешение", "分辨率"},
    {"Sensitivity", "Look sensitivity", "Чувствительность обзора", "视角灵敏度"},
    {"SoundAndPicture", "Sound and picture", "Звук и изображение", "声音与画面"},
    {"LookControls", "Look controls", "Управление обзором", "视角控制"},
    {"TurnSmoothing", "Turn smoothing", "Плавность поворота", "转向平滑"},
    {"PitchSmoothing", "Look up and down smoothing", "Плавность обзора вверх и вниз", "上下视角平滑"},
};

Table build() {
    Table t = {
        {"en",
         {{"FoundCar", "New car found! Model"},
          {"WarningAboutEngineStop", "The engine keeps running after you get out. Press I to stop it and save fuel."},
          {"Play", "Play"},
          {"Continue", "Continue"},
          {"NewGame", "New game"},
          {"Community", "Community channel"},
          {"Achievements", "Found cars"},
          {"Menu", "Menu"},
          {"Loading", "Loading"},
          {"Odometer", "Odometer, ×100 m"},
          {"Fuel", "Fuel"},
          {"Paused", "Paused"},
          {"Resume", "Resume"},
          {"Quit", "Quit"},
          {"ScreenshotSaved", "Screenshot saved"},
          {"ScreenshotFailed", "The screenshot could not be saved"},
          {"NoBrowser", "No browser could be opened"},
          {"DropAdTitle", "Free item"},
          {"DropAdHint", "Watch an ad"},
          {"AdCountdown", "Ad in"},
          {"GameOver", "You died of thirst"},
          {"GameOverHint", "Watch a short video to revive with half health and water, or start a new game from the menu."},
          {"Revive", "Revive"},
          {"BackToMenu", "Back to menu"}}},
        {"ru",
         {{"FoundCar", "Найдена новая машина! Модель"},
          {"WarningAboutEngineStop", "Двигатель работает и после выхода из машины. Нажмите I, чтобы заглушить его и сберечь топливо."},
          {"Play", "Играть"},
          {"Continue", "Продолжить"},
          {"NewGame", "Новая игра"},
          {"Community", "Канал сообщества"},
          {"Achievements", "Найденные машины"},
          {"Menu", "Меню"},
          {"Loading", "Загрузка"},
          {"Odometer", "Пробег, ×100 м"},
          {"Fuel", "Топливо"},
          {"Paused", "Пауза"},
          {"Resume", "Продолжить"},
          {"Quit", "Выход"},
          {"ScreenshotSaved", "Снимок экрана сохранён"},
          {"ScreenshotFailed", "Не удалось сохранить снимок экрана"},
          {"NoBrowser", "Не удалось открыть браузер"},
          {"DropAdTitle", "Бесплатный предмет"},
          {"DropAdHint", "за просмотр рекламы"},
          {"AdCountdown", "Реклама через"},
          {"GameOver", "Вы умерли от жажды"},
          {"GameOverHint", "Посмотрите короткое видео, чтобы ожить с половиной здоровья и воды, или начните новую игру из меню."},
          {"Revive", "Ожить"},
          {"BackToMenu", "В меню"}}},
    };
    for (const Term& term : kSettingsTerms) {
        t["en"].try_emplace(term.key, term.en);
        t["ru"].try_emplace(term.key, term.ru);
        t["zh"].try_emplace(term.key, term.zh);
    }
    return t;
}

const Table& table() {
    static const Table t = build();
    return t;
}

std::string& current() {
    static std::string lang;
    return lang;
}

} // namespace

const std::string& Localization::language() {
    std::string& lang = current();
    if (lang.empty()) setLanguage(engine::Application::systemLanguage());
    return lang;
}

void Localization::setLanguage(const std::string& code) { current() = table().count(code) ? code : "en"; }

std::string Localization::term(const std::string& key) {
    const auto& lang = table().at(language());
    if (auto it = lang.find(key); it != lang.end()) return it->second;
    const auto& en = table().at("en");
    if (auto it = en.find(key); it != en.end()) return it->second;
    return key;
}

} // namespace platform
