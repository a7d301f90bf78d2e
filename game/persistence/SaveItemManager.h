#pragma once
// The world save of the game scene, and the text encodings of positions and placements that
// every save uses: position text "x|y|z" and placement text "x|y|z#ex|ey|ez".
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <string>

namespace engine {
class Transform;
}

class SaveItemManager : public engine::Component {
public:
    static SaveItemManager* instance;

    static std::string Vec3ToString(glm::vec3 pos);
    // Exactly three pieces give the point; anything else gives the zero vector.
    static glm::vec3 StringToVec3(const std::string& pos);
    static std::string TransformItemToString(const engine::Transform& item);
    // Applies the position, then the rotation. A malformed text deactivates the object and
    // returns false.
    static bool StringToSetTransform(engine::Transform& item, const std::string& save);

    // The world save: the player, the odometer, the meters, nearby items and cars.
    void SaveItems();

protected:
    void awake() override;
    void onDestroy() override;
};
