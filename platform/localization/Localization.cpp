/*
 * Serves the game's texts by term key in English, Russian and Chinese. The constant arrays of
 * terms are gathered once, on first use, into a map from language code to key to text, and lookups
 * read only that map. The chosen language is one string shared by the whole process; it starts
 * empty, which means not chosen yet, and the first lookup or query then fills it from the system
 * language. Every write to it goes through setLanguage, which stores only codes the map has, so
 * lookups can index the map by it without checking.
 */
#include "platform/localization/Localization.h"

#include "engine/core/Application.h"

#include <map>
#include <span>

namespace platform {
namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;

// A term in every language of the table.
struct Term {
    // Matched exactly, case included, and must be unique across all the groups, since they share
    // one map per language. It is also what the player sees when a lookup finds no text.
    const char* key;
    // Like the other three pointers, it must not be null: build() makes a std::string from each,
    // and a row with a text left out would leave a null pointer there, which is undefined
    // behaviour.
    const char* en;
    // Rows are filled by position, so the order of these fields must match the order of the texts
    // in the arrays; a swap would still compile and show the wrong language.
    const char* ru;
    const char* zh;
};

// The notices and notifications: a car found, the engine left running, a screenshot, a link no
// browser opened, a save that failed.
const Term kNoticeTerms[] = {
    {"FoundCar", "New car found:", "Найдена новая машина:", "发现新车："},
    {"WarningAboutEngineStop", "The engine keeps running after you get out. Press I to stop it and save fuel.",
     "Двигатель работает и после выхода из машины. Нажмите I, чтобы заглушить его и сберечь топливо.",
     "下车后发动机仍在运转。按 I 键熄火以节省燃油。"},
    {"WarningAboutEngineStopTouch", "The engine keeps running after you get out. Tap the orange I key to stop it and save fuel.",
     "Двигатель работает и после выхода из машины. Нажмите оранжевую кнопку I, чтобы заглушить его и сберечь топливо.",
     "下车后发动机仍在运转。点按橙色的 I 键熄火以节省燃油。"},
    {"WarningAboutEngineStopPad", "The engine keeps running after you get out. Press Y at the wheel to stop it and save fuel.",
     "Двигатель работает и после выхода из машины. Нажмите Y за рулём, чтобы заглушить его и сберечь топливо.",
     "下车后发动机仍在运转。在驾驶座上按手柄的 Y 键熄火以节省燃油。"},
    {"ScreenshotSaved", "Screenshot saved", "Снимок экрана сохранён", "截图已保存"},
    {"ScreenshotFailed", "The screenshot could not be saved", "Не удалось сохранить снимок экрана", "截图无法保存"},
    {"NoBrowser", "No browser could be opened", "Не удалось открыть браузер", "无法打开浏览器"},
    {"SaveFailedDiskFull", "Progress cannot be saved: the disk is full",
     "Прогресс не сохраняется: диск заполнен",
     "无法保存进度：磁盘已满"},
    {"SaveFailedReadOnly", "Progress cannot be saved: the data folder is read-only",
     "Прогресс не сохраняется: папка данных только для чтения",
     "无法保存进度：数据文件夹为只读"},
    {"SaveFailedStoreGone", "The save file went away: progress saved anew",
     "Файл сохранения пропал: прогресс сохранён заново",
     "存档文件丢失：进度已重新保存"},
};

// The cars: the found-car list, the models' names and what a car still lacks.
const Term kCarTerms[] = {
    {"AchievementFound", "Found", "Найдена", "已完成"},
    {"AchievementNotFound", "Not found yet", "Ещё не найдена", "在进行中"},
    {"Car1", "Sedan", "Седан", "轿车"},
    {"Car2", "Coupe", "Купе", "双门轿跑车"},
    {"Car3", "Estate", "Универсал", "旅行车"},
    {"Car4", "Pickup", "Пикап", "皮卡"},
    {"Car5", "Hatchback", "Хэтчбек", "掀背车"},
    {"Car6", "Van", "Фургон", "厢式车"},
    {"CarLacks", "This car needs", "Этой машине нужны:", "这辆车需要："},
    {"LacksEngine", "an engine", "двигатель", "发动机"},
    {"LacksWheel", "a wheel", "колесо", "车轮"},
    {"LacksFuel", "fuel", "топливо", "燃油"},
    {"ListSeparator", ", ", ", ", "、"},
};

// The menu and the loading screen.
const Term kMenuTerms[] = {
    {"Play", "Play", "Играть", "开始"},
    {"Continue", "Continue", "Продолжить", "继续"},
    {"NewGame", "New game", "Новая игра", "新游戏"},
    {"Community", "Community channel", "Канал сообщества", "社区频道"},
    {"Achievements", "Found cars", "Найденные машины", "已找到的车"},
    {"Menu", "Menu", "Меню", "菜单"},
    {"Loading", "Loading", "Загрузка", "加载中"},
};

// The HUD's meters, gauges and pedals.
const Term kHudTerms[] = {
    {"Odometer", "Odometer, ×100 m", "Пробег, ×100 м", "里程，×100 米"},
    {"Fuel", "Fuel", "Топливо", "燃油"},
    {"KmPerHour", "km/h", "км/ч", "公里/时"},
    {"Revolutions", "rpm", "об/мин", "转/分"},
    {"Brake", "STOP", "СТОП", "刹车"},
    {"Throttle", "GO", "ГАЗ", "油门"},
};

// The pause panel.
const Term kPauseTerms[] = {
    {"Paused", "Paused", "Пауза", "已暂停"},
    {"Resume", "Resume", "Продолжить", "继续"},
    {"Quit", "Quit", "Выход", "退出"},
};

// The ad offers: the free item and the countdown before an interstitial.
const Term kAdTerms[] = {
    {"DropAdTitle", "Free item", "Бесплатный предмет", "免费物品"},
    {"DropAdHint", "Watch an ad", "за просмотр рекламы", "观看广告"},
    {"AdCountdown", "Ad in", "Реклама через", "广告倒计时"},
};

// The game-over panel.
const Term kGameOverTerms[] = {
    {"GameOver", "You died of thirst", "Вы умерли от жажды", "你渴死了"},
    {"GameOverHint", "Watch a short video to revive with half health and water, or start a new game from the menu.",
     "Посмотрите короткое видео, чтобы ожить с половиной здоровья и воды, или начните новую игру из меню.",
     "观看一段短视频即可带着一半的生命和水复活，或从菜单开始新游戏。"},
    {"Revive", "Revive", "Ожить", "复活"},
    {"BackToMenu", "Back to menu", "В меню", "返回菜单"},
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
    {"TiltSteering", "Tilt steering", "Руль наклоном", "倾斜转向"},
    {"TiltOn", "On", "Вкл.", "开启"},
};

// The touch layout editor.
const Term kLayoutTerms[] = {
    {"TouchLayout", "Touch layout", "Раскладка", "按键布局"},
    {"OnFoot", "On foot", "Пешком", "步行"},
    {"AtTheWheel", "At the wheel", "За рулём", "驾驶"},
    {"Reset", "Reset", "Сбросить", "重置"},
    {"Done", "Done", "Готово", "完成"},
    {"LayoutHint", "Drag a control to move it, pinch it with two fingers to resize it",
     "Перетащите кнопку, чтобы передвинуть её, или сведите и разведите два пальца, чтобы изменить размер",
     "拖动按键可移动位置，双指捏合可调整大小"},
    {"LayoutTooSmall", "Too small for a finger: it went back", "Слишком мала для пальца: кнопка вернулась на место",
     "太小，手指难以点按：已恢复原位"},
    {"LayoutOutside", "Too near the edge of the screen: it went back", "Слишком близко к краю экрана: кнопка вернулась на место",
     "太靠近屏幕边缘：已恢复原位"},
    {"LayoutOverlaps", "That place is taken: it went back", "Это место занято: кнопка вернулась на место",
     "该位置已被占用：已恢复原位"},
    {"LayoutResetDone", "Every control is back in its place", "Все кнопки снова на своих местах", "所有按键已恢复原位"},
    {"LayoutMeters", "Health and water", "Здоровье и вода", "生命与水"},
    {"LayoutAdOffers", "Ad offers", "Реклама", "广告"},
    {"LayoutNotices", "Messages", "Сообщения", "消息"},
    {"LayoutGauges", "Fuel and speed", "Топливо и скорость", "燃油与车速"},
};

// Every group of terms, each a screen or a kind of message.
const std::span<const Term> kGroups[] = {kNoticeTerms, kCarTerms, kMenuTerms, kHudTerms, kPauseTerms,
                                         kAdTerms, kGameOverTerms, kSettingsTerms, kLayoutTerms};

// Turns the rows into one map per language. Each row adds its key to all three maps, so they hold
// the same set of keys.
Table build() {
    Table t;
    // Only groups listed in kGroups get here. The terms of an array left out of that list would
    // show as their bare keys.
    for (std::span<const Term> terms : kGroups)
        for (const Term& term : terms) {
            // emplace keeps the text already there, so with a repeated key the earlier group wins
            // in all three languages: a second "Fuel" added to the settings terms would be ignored
            // and the HUD's text kept. These codes are also the ones setLanguage accepts, so a new
            // language needs a field in Term and a line here.
            t["en"].emplace(term.key, term.en);
            t["ru"].emplace(term.key, term.ru);
            t["zh"].emplace(term.key, term.zh);
        }
    return t;
}

const Table& table() {
    // Built on the first call and constant afterwards, so references into it stay valid between
    // calls.
    static const Table t = build();
    return t;
}

std::string& current() {
    // Empty until a language is chosen. Keeping it inside the function means it exists even when
    // another file's static initialiser asks for a text.
    static std::string lang;
    return lang;
}

} // namespace

// A setLanguage call made before the first use wins, because the string is then no longer empty
// and the system is not asked.
const std::string& Localization::language() {
    std::string& lang = current();
    // setLanguage writes to the very string lang refers to, so the return below already gives the
    // new code. It never leaves the string empty, so this branch runs at most once.
    if (lang.empty()) setLanguage(engine::Application::systemLanguage());
    return lang;
}

// The code must match exactly: "ru" is kept, while "ru-RU", "RU" or an empty string all become
// "en".
void Localization::setLanguage(const std::string& code) { current() = table().count(code) ? code : "en"; }

std::vector<std::string> Localization::terms() {
    std::vector<std::string> out;
    // The English map stands for all of them, as the key sets are equal; the keys come out in
    // sorted order, not in the order of the arrays.
    for (const auto& [key, text] : table().at("en")) out.push_back(key);
    return out;
}

// With "ru" chosen, "Car1" gives "Седан"; "Car9" is in neither map and comes back as "Car9", so a
// mistyped key shows up on screen instead of failing.
std::string Localization::term(const std::string& key) {
    // at() cannot throw here, since language() returns only codes that are in the table.
    const auto& lang = table().at(language());
    // An empty text counts as found and is returned as it is, without trying English.
    if (auto it = lang.find(key); it != lang.end()) return it->second;
    const auto& en = table().at("en");
    if (auto it = en.find(key); it != en.end()) return it->second;
    return key;
}

} // namespace platform
