#pragma once
// The loose car parts, templates in the asset folder under "CarParts/": engines, wheels and
// jerry cans. Each is a draggable body with its CarDetail; a can also carries its FuelTankItem,
// the volume label "VolumeText" and a looping pouring sound.
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace content {

struct World;

inline const std::string kCarPartsFolder = "CarParts/";

struct EngineModel {
    std::string name; // template and object name
    int look;         // engine art kind
    int torque;       // N m
    float fuelRashod; // litres per ten seconds at full load
    float mass;
};
struct WheelModel {
    std::string name;
    float radius; // metres
    bool offroad;
    float mass;
};
struct CanisterModel {
    std::string name; // begins with a lowercase "f": saved with its volume
    float litres;
    float mass;
};

const std::vector<EngineModel>& engineModels();
const std::vector<WheelModel>& wheelModels();
const std::vector<CanisterModel>& canisterModels();

void registerCarParts(engine::Engine& engine);

// A part from its template ("engine_v6", not the folder path); null for an unknown name.
engine::GameObject* makeCarPart(engine::Engine& engine, const std::string& name);

class StarterLoot;
// A few of each lying on the verge past the first car of a new world.
void addStarterParts(StarterLoot& loot, const World& world);

} // namespace content
