/*
 * Holds the wording of the house ads in English, Russian and Chinese and hands out the set for a
 * language code. The sets are built on the first call and live until the program ends, so callers
 * may keep the returned reference.
 */
#include "platform/ads/HouseAdCopy.h"

namespace platform {

const HouseAdCopy& houseAdCopy(const std::string& language) {
    // The strings fill HouseAdCopy by position, in the order of its fields. Swapping two
    // neighbouring strings still compiles and shows only on screen, and a new field needs its text
    // at the same place in all three sets.
    static const HouseAdCopy english{
        "AD",
        {{"Roadside drivers' community", "Tips, found cars and stories from the road", "Open"},
         {"Roadside tip", "Canisters by the road keep your tank going", "More tips"}},
        "Roadside tip",
        {"A canister fills the tank a tenth of a litre at a time. Hold it in the filler until it runs dry.",
         "Water runs out first, then health. Drink before the daylight turns dusky.",
         "Doors, wheels and engines come off old cars. Fit them to yours and drive on."},
        "More tips in the community",
        "ROADSIDE",
        {"The road never ends. Neither does the heat.", "Find canisters, fit parts, keep driving.",
         "Tell the community about your longest drive."},
        "Reward in ",
        "Reward earned",
        "Close now: no reward",
        "Join the community"};
    // As in the English set, the reward line ends in a space because the seconds left follow it
    // directly.
    static const HouseAdCopy russian{
        "РЕКЛАМА",
        {{"Сообщество водителей", "Советы, находки и истории с дороги", "Открыть"},
         {"Совет Roadside", "Канистры у дороги не дают баку опустеть", "Ещё советы"}},
        "Совет Roadside",
        {"Канистра наливает в бак по десятой доле литра. Держите её у горловины, пока она не опустеет.",
         "Сначала кончается вода, потом здоровье. Пейте, пока свет не потускнел.",
         "Со старых машин снимаются двери, колёса и двигатели. Ставьте их на свою и езжайте дальше."},
        "Больше советов в сообществе",
        "ROADSIDE",
        {"Дорога не кончается. Жара тоже.", "Ищите канистры, ставьте детали, езжайте дальше.",
         "Расскажите сообществу о самой дальней поездке."},
        "Награда через ",
        "Награда получена",
        "Закрыть сейчас — без награды",
        "В сообщество"};
    static const HouseAdCopy chinese{
        "广告",
        {{"Roadside 车手社区", "路上的技巧、找到的车和故事", "打开"},
         {"Roadside 小贴士", "路边的油桶让你的油箱不空", "更多贴士"}},
        "Roadside 小贴士",
        {"油桶每次向油箱加十分之一升。把它放在加油口，直到倒空。",
         "先耗尽的是水，然后是生命。在天色变暗之前喝水。",
         "旧车上可以拆下车门、车轮和发动机。装到你的车上，继续上路。"},
        "社区里有更多贴士",
        "ROADSIDE",
        {"路没有尽头，炎热也没有。", "找油桶，装零件，继续开。", "告诉社区你开得最远的一次。"},
        "奖励倒计时 ",
        "已获得奖励",
        "现在关闭：没有奖励",
        "加入社区"};
    // The code must match exactly: "zh" gives Chinese, while "zh-CN" or "RU" falls through to
    // English.
    if (language == "ru") return russian;
    return language == "zh" ? chinese : english;
}

} // namespace platform
