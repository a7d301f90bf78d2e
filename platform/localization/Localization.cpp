#include "platform/localization/Localization.h"

#include "engine/core/Application.h"

#include <map>
#include <span>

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

Table build() {
    Table t = {
        {"en",
         {{"FoundCar", "New car found:"},
          {"WarningAboutEngineStop", "The engine keeps running after you get out. Press I to stop it and save fuel."},
          {"WarningAboutEngineStopTouch", "The engine keeps running after you get out. Tap the orange I key to stop it and save fuel."},
          {"WarningAboutEngineStopPad", "The engine keeps running after you get out. Press Y at the wheel to stop it and save fuel."},
          {"AchievementFound", "Found"},
          {"AchievementNotFound", "Not found yet"},
          {"Car1", "Sedan"},
          {"Car2", "Coupe"},
          {"Car3", "Estate"},
          {"Car4", "Pickup"},
          {"Car5", "Hatchback"},
          {"Car6", "Van"},
          {"Play", "Play"},
          {"Continue", "Continue"},
          {"NewGame", "New game"},
          {"Community", "Community channel"},
          {"Achievements", "Found cars"},
          {"Menu", "Menu"},
          {"Loading", "Loading"},
          {"Odometer", "Odometer, ×100 m"},
          {"Fuel", "Fuel"},
          {"KmPerHour", "km/h"},
          {"CarLacks", "This car needs"},
          {"LacksEngine", "an engine"},
          {"LacksWheel", "a wheel"},
          {"LacksFuel", "fuel"},
          {"ListSeparator", ", "},
          {"Revolutions", "rpm"},
          {"Brake", "STOP"},
          {"Throttle", "GO"},
          {"Paused", "Paused"},
          {"Resume", "Resume"},
          {"Quit", "Quit"},
          {"ScreenshotSaved", "Screenshot saved"},
          {"ScreenshotFailed", "The screenshot could not be saved"},
          {"NoBrowser", "No browser could be opened"},
          {"SaveFailedDiskFull", "Progress cannot be saved: the disk is full"},
          {"SaveFailedReadOnly", "Progress cannot be saved: the data folder is read-only"},
          {"SaveFailedStoreGone", "The save file went away: progress saved anew"},
          {"DropAdTitle", "Free item"},
          {"DropAdHint", "Watch an ad"},
          {"AdCountdown", "Ad in"},
          {"GameOver", "You died of thirst"},
          {"GameOverHint", "Watch a short video to revive with half health and water, or start a new game from the menu."},
          {"Revive", "Revive"},
          {"BackToMenu", "Back to menu"}}},
        {"ru",
         {{"FoundCar", "Найдена новая машина:"},
          {"WarningAboutEngineStop", "Двигатель работает и после выхода из машины. Нажмите I, чтобы заглушить его и сберечь топливо."},
          {"WarningAboutEngineStopTouch", "Двигатель работает и после выхода из машины. Нажмите оранжевую кнопку I, чтобы заглушить его и сберечь топливо."},
          {"WarningAboutEngineStopPad", "Двигатель работает и после выхода из машины. Нажмите Y за рулём, чтобы заглушить его и сберечь топливо."},
          {"AchievementFound", "Найдена"},
          {"AchievementNotFound", "Ещё не найдена"},
          {"Car1", "Седан"},
          {"Car2", "Купе"},
          {"Car3", "Универсал"},
          {"Car4", "Пикап"},
          {"Car5", "Хэтчбек"},
          {"Car6", "Фургон"},
          {"Play", "Играть"},
          {"Continue", "Продолжить"},
          {"NewGame", "Новая игра"},
          {"Community", "Канал сообщества"},
          {"Achievements", "Найденные машины"},
          {"Menu", "Меню"},
          {"Loading", "Загрузка"},
          {"Odometer", "Пробег, ×100 м"},
          {"Fuel", "Топливо"},
          {"KmPerHour", "км/ч"},
          {"CarLacks", "Этой машине нужны:"},
          {"LacksEngine", "двигатель"},
          {"LacksWheel", "колесо"},
          {"LacksFuel", "топливо"},
          {"ListSeparator", ", "},
          {"Revolutions", "об/мин"},
          {"Brake", "СТОП"},
          {"Throttle", "ГАЗ"},
          {"Paused", "Пауза"},
          {"Resume", "Продолжить"},
          {"Quit", "Выход"},
          {"ScreenshotSaved", "Снимок экрана сохранён"},
          {"ScreenshotFailed", "Не удалось сохранить снимок экрана"},
          {"NoBrowser", "Не удалось открыть браузер"},
          {"SaveFailedDiskFull", "Прогресс не сохраняется: диск заполнен"},
          {"SaveFailedReadOnly", "Прогресс не сохраняется: папка данных только для чтения"},
          {"SaveFailedStoreGone", "Файл сохранения пропал: прогресс сохранён заново"},
          {"DropAdTitle", "Бесплатный предмет"},
          {"DropAdHint", "за просмотр рекламы"},
          {"AdCountdown", "Реклама через"},
          {"GameOver", "Вы умерли от жажды"},
          {"GameOverHint", "Посмотрите короткое видео, чтобы ожить с половиной здоровья и воды, или начните новую игру из меню."},
          {"Revive", "Ожить"},
          {"BackToMenu", "В меню"}}},
        {"zh",
         {{"FoundCar", "发现新车："},
          {"WarningAboutEngineStop", "下车后发动机仍在运转。按 I 键熄火以节省燃油。"},
          {"WarningAboutEngineStopTouch", "下车后发动机仍在运转。点按橙色的 I 键熄火以节省燃油。"},
          {"WarningAboutEngineStopPad", "下车后发动机仍在运转。在驾驶座上按手柄的 Y 键熄火以节省燃油。"},
          {"AchievementFound", "已完成"},
          {"AchievementNotFound", "在进行中"},
          {"Car1", "轿车"},
          {"Car2", "双门轿跑车"},
          {"Car3", "旅行车"},
          {"Car4", "皮卡"},
          {"Car5", "掀背车"},
          {"Car6", "厢式车"},
          {"Play", "开始"},
          {"Continue", "继续"},
          {"NewGame", "新游戏"},
          {"Community", "社区频道"},
          {"Achievements", "已找到的车"},
          {"Menu", "菜单"},
          {"Loading", "加载中"},
          {"Odometer", "里程，×100 米"},
          {"Fuel", "燃油"},
          {"KmPerHour", "公里/时"},
          {"CarLacks", "这辆车需要："},
          {"LacksEngine", "发动机"},
          {"LacksWheel", "车轮"},
          {"LacksFuel", "燃油"},
          {"ListSeparator", "、"},
          {"Revolutions", "转/分"},
          {"Brake", "刹车"},
          {"Throttle", "油门"},
          {"Paused", "已暂停"},
          {"Resume", "继续"},
          {"Quit", "退出"},
          {"ScreenshotSaved", "截图已保存"},
          {"ScreenshotFailed", "截图无法保存"},
          {"NoBrowser", "无法打开浏览器"},
          {"SaveFailedDiskFull", "无法保存进度：磁盘已满"},
          {"SaveFailedReadOnly", "无法保存进度：数据文件夹为只读"},
          {"SaveFailedStoreGone", "存档文件丢失：进度已重新保存"},
          {"DropAdTitle", "免费物品"},
          {"DropAdHint", "观看广告"},
          {"AdCountdown", "广告倒计时"},
          {"GameOver", "你渴死了"},
          {"GameOverHint", "观看一段短视频即可带着一半的生命和水复活，或从菜单开始新游戏。"},
          {"Revive", "复活"},
          {"BackToMenu", "返回菜单"}}},
    };
    for (const auto& terms : {std::span<const Term>(kSettingsTerms), std::span<const Term>(kLayoutTerms)})
        for (const Term& term : terms) {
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

std::vector<std::string> Localization::terms() {
    std::vector<std::string> out;
    for (const auto& [key, text] : table().at("en")) out.push_back(key);
    return out;
}

std::string Localization::term(const std::string& key) {
    const auto& lang = table().at(language());
    if (auto it = lang.find(key); it != lang.end()) return it->second;
    const auto& en = table().at("en");
    if (auto it = en.find(key); it != en.end()) return it->second;
    return key;
}

} // namespace platform
