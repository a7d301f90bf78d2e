#pragma once
// The found-car achievements: the list, their completion in the tamper-resistant store, and the
// new-game reset that wipes both stores but keeps completed achievements and the odometer.
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

class AchievementSystem : public engine::Component {
public:
    struct Achievement {
        std::string nameAchievement;
        engine::SpriteRef iconAchievement;
        bool isCompleted = false;
        Achievement(std::string _nameAchievement, engine::SpriteRef _iconAchievement, bool _isCompleted)
            : nameAchievement(std::move(_nameAchievement)), iconAchievement(std::move(_iconAchievement)),
              isCompleted(_isCompleted) {}
    };

    static AchievementSystem* instance;

    // Display order.
    std::vector<Achievement> Achievemnts;

    void CompleteAchievement(const std::string& nameAchievement);
    void CompleteAchievement(int index);
    // The new-game reset.
    void ClearAllSaves();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void complete(Achievement& a);
};
