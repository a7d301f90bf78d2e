#pragma once
// A ladder: a renderer spanning the climbable height and a trigger collider. A player body that
// enters the trigger clings to it. The ladder's local x axis points to the side climbed from.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

class LadderArea : public engine::Component {
public:
    glm::vec3 endLadderPosition{0.0f};    // the bottom: minimum corner of the renderer's world bounds
    glm::vec3 begginLadderPosition{0.0f}; // the top: maximum corner

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void start() override;
};
