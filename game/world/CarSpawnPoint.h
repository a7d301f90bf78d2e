#pragma once
// Marks a car spawn location; the spawner's authoring step collects every one in the scene.
#include "engine/core/Component.h"

class CarSpawnPoint : public engine::Component {};
