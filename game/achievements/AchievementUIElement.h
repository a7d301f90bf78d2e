#pragma once
// One row of the found-car list: icon, the car's name and whether it was found.
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

class AchievementUI;

class AchievementUIElement : public engine::Component {
public:
    engine::Image* iconAchievement = nullptr;
    engine::Text* labelText = nullptr;
    engine::Text* nameText = nullptr;

    // The car's name as the player reads it.
    void SetName(const std::string& title);
    void SetInfo(engine::SpriteRef spriteAchievement, bool isCompleted, AchievementUI* achievementUI);

private:
    AchievementUI* _achievementUI = nullptr;
};
