#pragma once
// The world save of the game scene and its restore, and the text encodings of positions and
// placements that every save uses: position text "x|y|z" and placement text "x|y|z#ex|ey|ez".
// One world save is one save() of the stored-settings store: the player, the meters, the nearby
// items, the "Car" keys and every saved car's parts go to disk in one transaction, so a process
// that dies part-way leaves the previous world whole.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class Transform;
}
class SaveCarParam;

class SaveItemManager : public engine::Component {
public:
    static SaveItemManager* instance;

    // Every car save component that has started in this scene, in start order; a car destroyed
    // since reads as null and is skipped.
    std::vector<engine::Weak<SaveCarParam>> CarsForSave;
    // Odometer milestones of the "LongDistance" event (999, not 1000).
    const std::array<int, 4> odometrStatistic{1, 10, 100, 999};

    static std::string Vec3ToString(glm::vec3 pos);
    // Exactly three pieces give the point; anything else gives the zero vector.
    static glm::vec3 StringToVec3(const std::string& pos);
    static std::string TransformItemToString(const engine::Transform& item);
    // A place the world can hold: within 100 km of the origin across the ground and up, and not
    // below the under-ground rescue volume. A stored place beyond it is damage, never play.
    static bool InWorldReach(glm::vec3 pos);
    // The position and Euler angles of a placement text; false when it is malformed or its
    // position is beyond the world's reach (then with one error line naming the key).
    static bool DecodePlacement(const std::string& save, glm::vec3& pos, glm::vec3& euler, const std::string& key = "a placement");
    // Applies the position, then the rotation. A malformed text, or one beyond the world's
    // reach, deactivates the object and returns false.
    static bool StringToSetTransform(engine::Transform& item, const std::string& save, const std::string& key = "a placement");

    // The world save: the player, the odometer, the meters, nearby items, then SaveCars. Asked
    // for before the scene's world is first set up (the spawner's first frame, and the parts and
    // fuel of every car live then), it waits and is done in the first frame after; a scene left
    // before then saves nothing, so the stored world stays the last whole one.
    void SaveItems();
    // The scene's world has been set up once; from then on every save is done at once.
    bool WorldSetUp();
    // The nearby cars with their parts and fuel; writes the store with everything before it.
    void SaveCars();
    // The world restore, on the item spawner's first frame once the pools exist.
    void GetSaveItems();
    // Places the saved cars at the end of the restore's frame.
    engine::Routine GetSavedCars();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    bool savePending_ = false;
    bool worldSetUp_ = false;
};
