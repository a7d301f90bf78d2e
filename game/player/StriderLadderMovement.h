#pragma once
// Climbing a ladder: takes the body over from walking, slides it onto the standing point in
// front of the ladder, faces it, moves it up and down by the joystick's forward axis, lets it
// look 60 degrees either way, and hands it back at the top, at the bottom, or when it stops at
// the height where it grabbed the ladder. At the top, pushing on steps the body over the top
// towards the ladder until it stands over what the ladder leads to. Off until a ladder is touched.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

#include <glm/glm.hpp>

class StriderLadderMovement : public engine::Component {
public:
    float normalizationSpeed = 0.0f;  // slide onto the standing point, fractions of the way per second
    float climbSpeed = 0.0f;          // units per second at full joystick deflection
    float clingPlayerRotation = 0.0f; // world yaw facing the ladder, degrees
    engine::Weak<StriderMovement> controller;
    glm::vec3 moveDiraction{0.0f};
    glm::vec3 endLadderPosition{0.0f};    // top (its height is used)
    glm::vec3 begginLadderPosition{0.0f}; // bottom (its height is used)
    glm::vec3 playerLadderPosition{0.0f}; // the standing point (its x and z are used)
    glm::vec3 oldPlayerPosition{0.0f};
    glm::vec2 rotateAngle{0.0f};          // y: look yaw relative to the ladder, -60 to 60
    float t = 0.0f;
    glm::vec3 towardsLadder{0.0f};        // horizontal direction the body faces on the ladder
    float steppedOff = 0.0f;              // distance stepped over the top so far

    // The longest step over the top before the body is handed back anyway.
    static constexpr float kMaxStepOff = 1.5f;

    void Cling(engine::Transform& ladderTransform, glm::vec3 begginLadderPosition, glm::vec3 endLadderPosition);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void climb();
    void stepOffTop(engine::CharacterController& cc, float v, float dt);
    void turn();
    void ClimbDown();
};
