/*
 * Passes this element's own achievement name on to the achievement system, if there is one.
 */
#include "game/achievements/AchievementElement.h"

#include "game/achievements/AchievementSystem.h"

void AchievementElement::CompleteAchievement() {
    if (AchievementSystem::instance) AchievementSystem::instance->CompleteAchievement(nameAchievement);
}
