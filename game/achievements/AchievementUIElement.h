#pragma once
// One row of the found-car list: icon and completed / in-progress label.
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class AchievementUI;

class AchievementUIElement : public engine::Component {
public:
    engine::Image* iconAchievement = nullptr;
    engine::Text* labelText = nullptr;

    void SetInfo(engine::SpriteRef spriteAchievement, bool isCompleted, AchievementUI* achievementUI);

private:
    AchievementUI* _achievementUI = nullptr;
};
