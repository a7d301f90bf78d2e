/*
 * Holds the table of cars and registers a template for each one, after the loose parts.
 * Instantiating a template runs its builder: a fixture car is created, named, dressed in its
 * variant, given its save and achievement records, and fitted with slots from the same table row.
 */
#include "content/scenes/CarModels.h"

#include "content/scenes/CarParts.h"
#include "content/scenes/CarSlots.h"
#include "content/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "game/achievements/AchievementElement.h"
#include "game/persistence/SaveCarParam.h"
#include "platform/vehicle/FixtureCar.h"
#include "platform/vehicle/VehicleController.h"

namespace content {

const std::vector<CarModel>& carModels() {
    // Every car is found without an engine; some also lack a wheel. One body each: sedan,
    // coupe, estate, pickup, hatchback, van.
    static const std::vector<CarModel> models = {
        {"1_j_car", 0, "wheel_steel", {"WheelRR"}},
        {"2_v_car", 1, "wheel_steel", {}},
        {"3_n_car", 2, "wheel_offroad", {"WheelFL"}},
        {"4_p_car", 3, "wheel_offroad", {}},
        {"5_h_car", 4, "wheel_steel", {"WheelFR"}},
        {"6_b_car", 5, "wheel_steel", {}},
    };
    return models;
}

void registerAssets(engine::Engine& engine) {
    registerCarParts(engine);
    for (const CarModel& model : carModels()) {
        // The row is captured by copy, since the builder runs only when a car is instantiated,
        // after this loop has moved on.
        engine::Template car{model.name, [model](engine::Engine& e) {
                                 engine::GameObject* root = e.instantiate(platform::fixtureCarTemplate());
                                 root->setName(model.name);
                                 dressCar(root, model.variant);
                                 // The saved name equals the asset name, so renaming a row also
                                 // changes what its saved data is filed under.
                                 root->addComponent<SaveCarParam>()->CarNameInPrefs = model.name;
                                 root->addComponent<AchievementElement>()->nameAchievement = model.name;
                                 fitCarSlots(root, model);
                                 return root;
                             }};
        engine.assets().add("Cars/" + model.name, std::move(car));
    }
}

} // namespace content
