#pragma once
// The found-car list view: one row per achievement, built once on its first frame.
#include "engine/core/Component.h"

#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class GameObject;
}
class AchievementUIElement;

class AchievementUI : public engine::Component {
public:
    std::vector<AchievementUIElement*> acvhievementUIElements;
    // The row template: an inactive row inside the list; its copies become the rows.
    engine::GameObject* prefabUIElement = nullptr;
    glm::vec4 completedColorText{0.35f, 0.8f, 0.35f, 1.0f};
    glm::vec4 otherColorText{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 completedColorIcon{1.0f};
    glm::vec4 otherColorIcon{0.3f, 0.3f, 0.3f, 1.0f};

protected:
    void start() override;
};
