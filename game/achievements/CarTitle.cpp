#include "game/achievements/CarTitle.h"

#include "platform/localization/Localization.h"

std::string carTitle(const std::string& carName) {
    const std::string model = carName.substr(0, carName.find('_'));
    const std::string key = "Car" + model;
    const std::string title = platform::Localization::term(key);
    // A car the table does not name keeps its model number.
    return title == key ? model : title;
}
