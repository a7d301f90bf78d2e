#pragma once
// Food and drink: loose bodies tagged "Eat" with what eating them gives. The templates are in
// the asset folder under "Items/" (for the item tables); a few lie on the sand ahead of the start so
// that a new player can drink before thirst hurts.
namespace engine {
class Engine;
}

namespace content {

// Adds "Items/" + each kind's name to the asset folder.
void registerFoodTemplates(engine::Engine& engine);
// Copies of the templates on the verge near the player's start.
void buildFoodProps(engine::Engine& engine);

} // namespace content
