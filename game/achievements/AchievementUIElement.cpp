/*
 * Fills one list row from outside with its texts, icon and colours, skipping whichever widgets are
 * not set.
 */
#include "game/achievements/AchievementUIElement.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementUI.h"
#include "platform/localization/Localization.h"

void AchievementUIElement::SetName(const std::string& title) {
    if (nameText) nameText->text = title;
}

void AchievementUIElement::SetInfo(engine::SpriteRef spriteAchievement, bool isCompleted, AchievementUI* achievementUI) {
    if (iconAchievement) iconAchievement->sprite = std::move(spriteAchievement);
    if (labelText) labelText->text = platform::Localization::term(isCompleted ? "AchievementFound" : "AchievementNotFound");
    _achievementUI = achievementUI;
    // The colours belong to the list, so without one the icon and label are set but keep their
    // present colours.
    if (!achievementUI) return;
    if (labelText) labelText->color = isCompleted ? achievementUI->completedColorText : achievementUI->otherColorText;
    // An empty sprite leaves the icon's colour as it was.
    if (iconAchievement && iconAchievement->sprite)
        iconAchievement->color = isCompleted ? achievementUI->completedColorIcon : achievementUI->otherColorIcon;
}
