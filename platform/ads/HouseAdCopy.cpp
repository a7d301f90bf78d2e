/*
 * Holds both translations as constant tables and picks one by language code. Callers get a
 * reference to a shared table, not a copy.
 */
#include "platform/ads/HouseAdCopy.h"

namespace platform {

const HouseAdCopy& houseAdCopy(const std::string& language) {
    // Built on the first call and kept until the program exits, so returned references stay valid.
    // Values are matched to the struct's fields by position: reordering fields of the same type
    // would silently swap texts.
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
    // Has the same number of banners, tips and captions as the English table, in the same order.
    // The reward countdown text keeps its trailing space because the seconds are appended to it.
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
    // The match is exact and case-sensitive: "ru-RU" or "RU" gets English.
    return language == "ru" ? russian : english;
}

} // namespace platform
