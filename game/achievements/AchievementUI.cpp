/*
 * Fills the achievement list with one copy of the template row per entry, in the system's order
 * and under the template's own parent.
 */
#include "game/achievements/AchievementUI.h"

#include "engine/core/Engine.h"
#include "game/achievements/AchievementSystem.h"
#include "game/achievements/AchievementUIElement.h"
#include "game/achievements/CarTitle.h"

void AchievementUI::start() {
    if (!AchievementSystem::instance || !prefabUIElement) return;
    engine::Transform* list = prefabUIElement->transform().parent();
    const auto& all = AchievementSystem::instance->Achievemnts;
    for (const AchievementSystem::Achievement& a : all) {
        engine::GameObject* row = engine().clone(*prefabUIElement, list);
        if (!row) return;
        // The template row is kept inactive, so its copy has to be switched on to show.
        row->setActive(true);
        if (auto* element = row->getComponent<AchievementUIElement>()) {
            element->SetName(carTitle(a.nameAchievement));
            element->SetInfo(a.iconAchievement, a.isCompleted, this);
        }
    }
}
