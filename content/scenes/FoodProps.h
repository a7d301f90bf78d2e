#pragma once
// Food and drink: loose bodies tagged "Eat" with what eating them gives. The templates are in
// the asset folder under "Items/" (for the item tables); a few lie on the verge by the start so
// that a new player can drink before thirst hurts.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace content {

struct FoodKind {
    std::string name; // template name, and the name of every copy
    float eat;        // health it gives
    float water;      // water it gives
};

// The kinds in their table order.
const std::vector<FoodKind>& foodKinds();
// Adds "Items/" + each kind's name to the asset folder.
void registerFoodTemplates(engine::Engine& engine);
// Copies of the templates on the verge near the player's start.
void buildFoodProps(engine::Engine& engine);

} // namespace content
