#pragma once
// A small physics scene for tests: an engine, a physics world and builders for the usual props.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace testing_support {

// Records every trigger-enter and controller hit its object receives.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> triggers; // names of the other colliders' objects
    std::vector<std::string> hits;
    void onTriggerEnter(engine::Collider& other) override { triggers.push_back(other.gameObject().name()); }
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& t : triggers) n += t == name;
        return n;
    }
};

struct PhysicsScene {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};

    PhysicsScene() { engine::Log::setStderrEnabled(false); }

    engine::GameObject* object(const std::string& name, glm::vec3 pos, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine.createObject(name, parent);
        o->transform().setPosition(pos);
        return o;
    }
    // A static box whose top face is at top.
    engine::GameObject* ground(float top = 0.0f, glm::vec3 size = {100.0f, 1.0f, 100.0f}) {
        engine::GameObject* g = object("Ground", {0.0f, top - size.y * 0.5f, 0.0f});
        g->addComponent<engine::BoxCollider>()->setSize(size);
        return g;
    }
    engine::GameObject* staticBox(const std::string& name, glm::vec3 centre, glm::vec3 size) {
        engine::GameObject* o = object(name, centre);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    engine::Rigidbody* box(const std::string& name, glm::vec3 pos, float mass = 1.0f, glm::vec3 size = glm::vec3(1.0f)) {
        engine::GameObject* o = object(name, pos);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
    engine::GameObject* trigger(const std::string& name, glm::vec3 centre, glm::vec3 size) {
        engine::GameObject* o = staticBox(name, centre, size);
        o->getComponent<engine::BoxCollider>()->setTrigger(true);
        return o;
    }
    void seconds(double s) { engine.stepFrames(static_cast<int>(s * 60.0 + 0.5)); }
    // Frames until exactly one more physics step has run.
    void oneStep() {
        std::int64_t n = engine.time().physicsSteps;
        while (engine.time().physicsSteps == n) engine.step();
    }
};

} // namespace testing_support
