#pragma once
// Marks a car: finding it completes the achievement of this name.
#include "engine/core/Component.h"

#include <string>

class AchievementElement : public engine::Component {
public:
    std::string nameAchievement;
    void CompleteAchievement();
};
