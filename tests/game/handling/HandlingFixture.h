#pragma once
// A small handling scene: flat ground, a camera 1.7 m up looking along +z with the hand (a
// kinematic body) under it, the HUD manager with its grab, interact and eat buttons, the drag
// controller, and the null sound device. Builders for loose bodies, doors and slots.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/AudioSourceExtension.h"
#include "game/handling/DraggableDoor.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/handling/DraggableRigidbodyHandle.h"
#include "tests/game/GameFixture.h"

#include <vector>

namespace handling_test {

using glm::vec3;

class HandlingFixture : public testing_support::GameFixture {
protected:
    HandlingFixture() {
        Grabbex::AudioSourceExtension::m_pool.clear();
        engine::Application::setScreenSize(1920, 1080);
        ground = e.createObject("Ground");
        ground->transform().setPosition(vec3(0, -0.5f, 0));
        ground->addComponent<engine::BoxCollider>()->setSize(vec3(200, 1, 200));

        cameraObject = e.createObject("ViewCamera");
        cameraObject->transform().setPosition(vec3(0, 1.7f, 0));
        camera = cameraObject->addComponent<engine::Camera>();
        engine::GameObject* handObject = e.createObject("Hand", cameraObject);
        handObject->transform().setLocalPosition(vec3(0, 0, 1.98f));
        hand = handObject->addComponent<engine::Rigidbody>();
        hand->setKinematic(true);

        engine::GameObject* managers = e.createObject("GamesManagers");
        ui = managers->addComponent<UI_Manager>();
        ui->getItem = e.createObject("GetItem");
        ui->interactWithItem = e.createObject("InteractWithItem");
        ui->eatButton = e.createObject("EatButton");
        for (engine::GameObject* b : buttons()) b->setActive(false);
        controller = managers->addComponent<Grabbex::DraggableRigidbodyController>();
        controller->m_camera = camera;
        controller->m_onGrabClip = grabClip;
        controller->m_onReleaseClip = releaseClip;
        controller->m_onThrowClip = throwClip;
        holdListener = Grabbex::DraggableRigidbodyController::OnHold.addListener([this](bool h) { holds.push_back(h); });
        e.step();
    }
    ~HandlingFixture() override {
        // The scene goes before the sound and physics systems it talks to.
        e.destroyAllObjects();
        Grabbex::DraggableRigidbodyController::OnHold.removeListener(holdListener);
        engine::Application::setScreenSize(1280, 720);
    }

    std::vector<engine::GameObject*> buttons() const { return {ui->getItem, ui->interactWithItem, ui->eatButton}; }
    // Shown states of grab, interact and eat.
    std::vector<bool> shown() const {
        return {ui->getItem->activeSelf(), ui->interactWithItem->activeSelf(), ui->eatButton->activeSelf()};
    }

    // A loose box body with a draggable body on it, resting at centre.
    Grabbex::DraggableRigidbody* looseBox(const char* name, vec3 centre, float mass = 2.0f, vec3 size = vec3(0.4f)) {
        engine::GameObject* o = e.createObject(name);
        o->transform().setPosition(centre);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        o->addComponent<engine::Rigidbody>()->setMass(mass);
        return o->addComponent<Grabbex::DraggableRigidbody>();
    }
    template <class T = Grabbex::DraggableDoor>
    T* door(const char* name, vec3 centre, Grabbex::DraggableDoor::Type type) {
        engine::GameObject* o = e.createObject(name);
        o->transform().setPosition(centre);
        o->addComponent<engine::BoxCollider>()->setSize(vec3(0.8f, 1.8f, 0.05f));
        o->addComponent<engine::Rigidbody>()->setUseGravity(false);
        T* d = o->addComponent<T>();
        if constexpr (std::is_same_v<T, Grabbex::DraggableDoor>) d->m_type = type;
        return d;
    }
    void press(engine::KeyCode key) {
        platform::VirtualInput::pressKey(key);
        e.step();
    }
    void seconds(double s) { e.stepFrames(static_cast<int>(s * 60.0 + 0.5)); }
    // Frames until exactly one more physics step has run.
    void oneStep() {
        std::int64_t n = e.time().physicsSteps;
        while (e.time().physicsSteps == n) e.step();
    }
    // Turns the view so that the camera looks at a point.
    void lookAt(vec3 p) {
        cameraObject->transform().setRotation(engine::math::lookRotation(p - cameraObject->transform().position()));
    }
    engine::NullAudioDevice& device() { return static_cast<engine::NullAudioDevice&>(audio.device()); }
    // Voices of the device now playing clip.
    int playing(const engine::ClipRef& clip) {
        int n = 0;
        for (const auto& [id, v] : device().voices()) n += v.clip == clip && v.state == engine::VoiceState::Playing;
        return n;
    }

    engine::PhysicsWorld physics{e};
    engine::AudioSystem audio{e, engine::AudioBackend::Null};
    engine::ClipRef grabClip = engine::ClipSynth::tone(300, 0.2f);
    engine::ClipRef releaseClip = engine::ClipSynth::tone(400, 0.2f);
    engine::ClipRef throwClip = engine::ClipSynth::tone(500, 0.2f);
    engine::GameObject* ground = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::Rigidbody* hand = nullptr;
    UI_Manager* ui = nullptr;
    Grabbex::DraggableRigidbodyController* controller = nullptr;
    std::vector<bool> holds;
    int holdListener = 0;
};

} // namespace handling_test
