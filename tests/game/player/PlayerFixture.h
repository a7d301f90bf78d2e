#pragma once
// The real player and its controls from the template, on a physics world with flat ground, plus
// helpers for the props the player meets.
#include "content/player/PlayerTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/player/JoystickWithRunField.h"
#include "game/player/Joystick.h"
#include "game/player/RunField.h"
#include "game/player/StriderMovement.h"
#include "game/player/TouchField.h"
#include "tests/game/player/ControlsFixture.h"

#include <vector>

namespace player_test {

class PlayerFixture : public ControlsFixture {
protected:
    PlayerFixture() {
        Joystick::InputV = glm::vec2(0.0f);
        RunField::setIsLockRun(false);
        TouchField::touchDist = glm::vec2(0.0f);
        staticBox("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(200, 1, 200));
    }
    ~PlayerFixture() override {
        Joystick::InputV = glm::vec2(0.0f);
        RunField::setIsLockRun(false);
    }

    engine::GameObject* staticBox(const char* name, glm::vec3 centre, glm::vec3 size) {
        engine::GameObject* o = e.createObject(name);
        o->transform().setPosition(centre);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    // The player standing at feet facing +z (yaw 0), settled on the ground for a few frames.
    void spawn(glm::vec3 feet = glm::vec3(0.0f), float yaw = 0.0f) {
        rig = content::buildPlayer(e, feet, yaw);
        movement = rig.movement;
        movement->MoveCondition.addListener([this](MoveConditions c) { heard.push_back(c); });
        frames(10);
        heard.clear();
    }
    // The body's height standing on the ground: half the capsule and the skin width.
    float standingHeight() const { return content::kPlayerHeight * 0.5f + 0.08f; }
    glm::vec3 position() const { return rig.body->transform().position(); }
    float yaw() const { return rig.body->transform().eulerAngles().y; }
    // The look axes, replacing the look area's drag.
    void look(float mx, float my) {
        platform::VirtualInput::setAxisSource("MX", [mx] { return mx; });
        platform::VirtualInput::setAxisSource("MY", [my] { return my; });
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // The screen point at the centre of a control's rectangle.
    static glm::vec2 centreOf(const engine::Component* c) {
        return c->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    }

    engine::PhysicsWorld physics{e};
    content::PlayerRig rig;
    StriderMovement* movement = nullptr;
    std::vector<MoveConditions> heard;
};

} // namespace player_test
