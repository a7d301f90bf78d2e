/*
 * Dresses a car by handing its variant to the old-car art.
 */
#include "content/scenes/Scenes.h"

#include "content/art/OldCar.h"

namespace content {

void dressCar(engine::GameObject* car, int variant) { dressOldCar(car, variant, false); }

} // namespace content
