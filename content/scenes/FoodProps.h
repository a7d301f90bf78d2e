#pragma once
// Food and drink: loose bodies tagged "Eat" with what eating them gives. The templates are in
// the asset folder under "Items/" (for the item tables); a few lie on the sand ahead of a new
// world's start so that a new player can drink before thirst hurts.
namespace engine {
class Engine;
}

namespace content {

// Adds "Items/" + each kind's name to the asset folder.
void registerFoodTemplates(engine::Engine& engine);
class StarterLoot;
// Two bottles, a can and bread on the sand ahead of a new world's start.
void addStarterFood(StarterLoot& loot);

} // namespace content
