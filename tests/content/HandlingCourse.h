#pragma once
// The real game scene (headless, or on a GL window) and the moves of a player on its on-screen
// controls: walking with the joystick, looking with the look area, aiming, tapping the buttons.
#include "content/player/PlayerTemplate.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "tests/support/GameRuntimeFixture.h"
#include "tests/support/GlWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace handling_course {

using glm::vec2;
using glm::vec3;
using Grabbex::DraggableRigidbody;

class HandlingCourse : public testing_support::GameRuntimeFixture {
protected:
    // The screen, and whether the game draws to a GL window of its size (else headless).
    glm::ivec2 screen{1920, 1080};
    bool inWindow = false;
    std::unique_ptr<engine::GraphicsDevice> makeDevice() const {
        return inWindow ? testing_support::openGlWindow(screen, testing_support::WindowPlace::DisplayIfAny) : nullptr;
    }
    // What a fixture adds to the runtime's options (the sound recorded to a file, say).
    virtual void addOptions(app::RuntimeOptions&) {}

    engine::GameObject* body = nullptr;
    engine::Transform* view = nullptr;
    Grabbex::DraggableRigidbodyController* hands = nullptr;

    void SetUp() override {
        startRuntime();
        enterGameScene();
    }
    // The runtime on the fixture's screen and device, with what the fixture adds to its options.
    void startRuntime() {
        startGame(screen, makeDevice(), [this](app::RuntimeOptions& o) { addOptions(o); });
    }
    // Straight into the game scene; the player's body, view and hands there.
    void enterGameScene() {
        e().scenes().loadScene(2);
        e().stepFrames(20);
        body = GameModeManager::instance->player.get();
        view = &GameModeManager::instance->player_controller->transform();
        hands = GameModeManager::instance->dragController.get();
    }
    engine::Input& input() { return game->input; }
    vec3 position() const { return body->transform().position(); }
    vec3 eye() const { return view->position(); }

    // A point of the look area clear of every control, the joystick's centre and its reach.
    vec2 lookPoint() const { return vec2(screen) * vec2(0.52f, 0.65f); }
    vec2 joystick() { return centreOf(e().find("Joystick")); }
    float stickReach() { return e().find("Joystick")->getComponent<engine::RectTransform>()->screenRect().width() * 0.5f; }
    // At the default sensitivity a drag across the whole screen width turns the view 180 degrees.
    float degreesPerPixel() const { return content::kLookDegreesPerScreen * 8.0f / static_cast<float>(screen.x); }

    vec2 centreOf(engine::GameObject* o) { return o->getComponent<engine::RectTransform>()->screenRect().center(); }
    void tap(int finger, vec2 p) {
        input().touchDown(finger, p);
        e().step();
        input().touchUp(finger, p);
        e().step();
    }
    void tapGrab() { tap(2, centreOf(UI_Manager::instance->getItem)); }

    // A drag of the look area by pixels, 30 pixels a frame.
    void drag(vec2 pixels) {
        int n = std::max(1, static_cast<int>(glm::length(pixels) / 30.0f));
        const vec2 from = lookPoint();
        input().touchDown(1, from);
        e().step();
        for (int i = 1; i <= n; ++i) {
            input().touchMove(1, from + pixels * (static_cast<float>(i) / static_cast<float>(n)));
            e().step();
        }
        input().touchUp(1, from + pixels);
    }
    // Yaw and pitch of a direction, in degrees (pitch positive downwards).
    static vec2 angles(vec3 d) {
        return {std::atan2(d.x, d.z) * 57.2957795f, std::atan2(-d.y, glm::length(vec2(d.x, d.z))) * 57.2957795f};
    }
    // Turns the view onto a point as a player would: drag, look, correct.
    void aimAt(vec3 p) {
        for (int i = 0; i < 4; ++i) {
            vec2 want = angles(p - eye()), have = angles(view->forward());
            vec2 error(std::remainder(want.x - have.x, 360.0f), want.y - have.y);
            if (glm::length(error) < 0.3f) return;
            drag(vec2(error.x, -error.y) / degreesPerPixel());
            e().stepFrames(40);
        }
    }
    void walk(vec2 stick, const std::function<bool()>& until, int maxFrames = 60 * 20) {
        const vec2 at = joystick(), pushed = at + stick * stickReach();
        input().touchDown(0, at);
        e().step();
        input().touchMove(0, pushed);
        e().stepUntil(until, maxFrames);
        input().touchUp(0, pushed);
        e().stepFrames(2);
    }
    float flatDistance(vec3 a, vec3 b) const { return glm::length(vec2(a.x - b.x, a.z - b.z)); }
    // Walks until within `within` of a point as a player would: aim at it, walk a stretch, aim again.
    bool goTo(vec3 point, float within) {
        for (int leg = 0; leg < 20 && flatDistance(position(), point) > within; ++leg) {
            aimAt(vec3(point.x, eye().y, point.z));
            vec3 from = position();
            float legLength = std::min(6.0f, flatDistance(from, point) - within * 0.8f);
            walk(vec2(0, 1), [&] {
                return flatDistance(position(), point) < within || flatDistance(position(), from) >= legLength;
            }, 60 * 8);
        }
        return flatDistance(position(), point) <= within + 0.05f;
    }
    engine::NullAudioDevice& device() { return static_cast<engine::NullAudioDevice&>(game->audio->device()); }
    // Voices now playing the clip.
    int playing(const engine::ClipRef& clip) {
        int n = 0;
        for (const auto& [id, v] : device().voices()) n += v.clip == clip && v.state == engine::VoiceState::Playing;
        return n;
    }
    engine::GameObject* nearest(const std::string& name) {
        engine::GameObject* best = nullptr;
        for (DraggableRigidbody* d : e().findObjectsOfType<DraggableRigidbody>())
            if (d->gameObject().name() == name &&
                (!best || glm::distance(d->transform().position(), position()) < glm::distance(best->transform().position(), position())))
                best = &d->gameObject();
        return best;
    }
};

} // namespace handling_course
