// The car's controls as a new player meets them in the real game scene: the aim and Use on every
// panel of every car model, shut and open, and the driver's door and window side by side.
#include "tests/content/CarSceneFixture.h"

#include "content/art/OldCar.h"
#include "content/art/RoadsideLayout.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/CarSlots.h"
#include "engine/core/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/persistence/SaveCarParam.h"

#include <gtest/gtest.h>

namespace {

using glm::vec3;

class CarControlsTest : public testing_support::CarSceneFixture {
protected:
    // Every body part of the car on its hinge, settled.
    void fitAll(engine::GameObject* c) {
        e().stepFrames(70); // past the dead time of a part the car was found without
        for (InterectableObjects* s : c->getComponent<SaveCarParam>()->savedObjects) {
            s->interactCollider->gameObject().setActive(true);
            if (s->dragObj->transform().parent() != &s->transform()) s->Montage();
        }
        e().stepFrames(2);
    }
    // Points all over the panel's own shape, a little in from its edges.
    static std::vector<vec3> pointsOn(InterectableObjects* s) {
        const auto& vs = s->dragObj->gameObject().getComponent<engine::MeshRenderer>()->mesh()->vertices();
        vec3 centre(0.0f);
        for (const engine::Vertex& v : vs) centre += v.position;
        centre /= static_cast<float>(vs.size());
        std::vector<vec3> out;
        for (std::size_t k = 0; k < vs.size(); k += 3) out.push_back(s->dragObj->transform().transformPoint(glm::mix(vs[k].position, centre, 0.25f)));
        return out;
    }
    engine::GameObject* aimed(vec3 from, vec3 at) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(from, glm::normalize(at - from), hit, hands->m_range, hands->m_grabMask)) return nullptr;
        return &hit.collider->gameObject();
    }
};

TEST_F(CarControlsTest, TheAimMeetsEveryPanelAllOverItShutAndOpenOnEveryModel) {
    float x = 60.0f;
    for (const content::CarModel& model : content::carModels()) {
        SCOPED_TRACE(model.name);
        engine::GameObject* o = e().instantiate(*e().assets().load("Cars/" + model.name), {x += 12.0f, content::kRoadTop + 0.3f, 1.8f},
                                                engine::math::euler(0, 90, 0));
        fitAll(o);
        const std::vector<InterectableObjects*>& parts = o->getComponent<SaveCarParam>()->savedObjects;
        ASSERT_EQ(parts.size(), 4u);
        engine::GameObject* seat = &o->transform().find(content::kSeatSlot)->gameObject();
        // Doors from their sides, the hood from the front, the trunk or tailgate from behind;
        // a standing player's eye, straight out and from either side.
        const vec3 outOf[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0.3f, 1}, {0, 0.3f, -1}};
        for (bool open : {false, true}) {
            if (open) {
                for (InterectableObjects* s : parts) s->Interact();
                e().stepFrames(100);
            }
            for (std::size_t i = 0; i < parts.size(); ++i) {
                InterectableObjects* s = parts[i];
                ASSERT_EQ(s->IsOpen(), open);
                int missed = 0, total = 0;
                std::string example;
                for (vec3 p : pointsOn(s))
                    for (float away : {1.2f, 2.0f})
                        for (float turn : {-35.0f, 0.0f, 35.0f}) {
                            vec3 eye = p + engine::math::euler(0, turn, 0) * o->transform().transformDirection(glm::normalize(outOf[i])) * away;
                            eye.y = content::kRoadTop + 1.65f;
                            engine::GameObject* got = aimed(eye, p);
                            // The shut driver's door has the driver's window in it: the way in. A
                            // door's corner seen past its wheel meets the wheel first.
                            InterectableObjects* other = got ? got->getComponent<InterectableObjects>() : nullptr;
                            const bool ok = got == &s->gameObject() || (i == 0 && !open && got == seat) || (other && other->wheel);
                            ++total;
                            if (!ok && ++missed == 1) example = got ? got->name() : "nothing";
                        }
                EXPECT_EQ(missed, 0) << s->gameObject().name() << (open ? " open" : " shut") << ": " << missed << " of " << total
                                     << " aims met something else, such as " << example;
            }
        }
    }
}

TEST_F(CarControlsTest, UseOnTheOpenDriversDoorShutsItAndTheWindowOfTheShutDoorLetsYouIn) {
    UI_Manager* ui = UI_Manager::instance;
    GameModeManager* gm = GameModeManager::instance;
    fitAll(&car->gameObject());
    InterectableObjects* door = slot("DoorFLHinge");
    InterectableObjects* seat = slot(content::kSeatSlot);
    ASSERT_TRUE(door && seat);
    // Its top edge, in the door's own space: the window frame.
    const auto& vs = door->dragObj->gameObject().getComponent<engine::MeshRenderer>()->mesh()->vertices();
    vec3 top = vs.front().position, centre(0.0f);
    for (const engine::Vertex& v : vs) {
        centre += v.position;
        if (v.position.y > top.y) top = v.position;
    }
    centre /= static_cast<float>(vs.size());
    const vec3 frame = glm::mix(top, centre, 0.3f);
    const vec3 below = content::oldCarPanels(0)[0].boxCenter;

    ASSERT_TRUE(route({onCar({-2.2f, 0, 0.3f}), onCar({-2.0f, 0, -0.2f})}));
    struct Step {
        vec3 aimOnDoor; // in the door's space
        bool openAfter;
    };
    int n = 0;
    for (Step s : {Step{below, true}, Step{frame, false}, Step{below, true}, Step{frame, false}}) {
        SCOPED_TRACE(++n);
        aimAt(door->dragObj->transform().transformPoint(s.aimOnDoor));
        ASSERT_TRUE(ui->interactWithItem->activeSelf()) << "Use answers the aim at the door";
        tap(ui->interactWithItem);
        e().stepFrames(90);
        EXPECT_EQ(door->IsOpen(), s.openAfter);
        ASSERT_EQ(gm->myCar, nullptr) << "Use on the door swings it, it does not seat the player";
    }
    // The shut door's window is the way in.
    aimAt(door->dragObj->transform().transformPoint(frame));
    ASSERT_TRUE(ui->interactWithItem->activeSelf());
    tap(ui->interactWithItem);
    EXPECT_EQ(gm->myCar, car);
}

// The label of a can pouring in the filler is in plain sight of the player who put it there: no
// part of the car stands between the eye and the label.
TEST_F(CarControlsTest, ThePourLabelOfACanInTheFillerIsNotHiddenByTheCar) {
    InterectableObjects* filler = slot(content::kFuelFillerSlot);
    ASSERT_NE(filler, nullptr);
    CarDetail* can = nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Fuel; });
    pickUp(can);
    ASSERT_TRUE(route({onCar({2.5f, 0, -3.6f}), onCar({-2.2f, 0, -3.6f})}));
    offerTo(filler, onCar({-2.95f, 0, -1.86f}));
    auto* label = can->gameObject().getComponent<FuelTankItem>()->currentVolumeText.get();
    ASSERT_NE(label, nullptr);
    // From where the player stands, looking at the can, and a step back and to either side.
    for (vec3 stand : {vec3(-2.95f, 0, -1.86f), vec3(-2.4f, 0, -1.2f), vec3(-2.6f, 0, -2.6f), vec3(-3.6f, 0, -1.86f)}) {
        ASSERT_TRUE(goTo(onCar(stand), 0.3f));
        aimAt(label->transform().position());
        e().stepFrames(10);
        const vec3 from = eye(), to = label->transform().position();
        engine::RaycastHit hit;
        const bool blocked = engine::Physics::raycast(from, glm::normalize(to - from), hit, glm::distance(from, to),
                                                      engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore,
                                                      can->detailRB.get());
        EXPECT_FALSE(blocked) << "from " << stand.x << "," << stand.z << " the label is behind " << hit.collider->gameObject().name();
        EXPECT_GT(to.y, can->transform().position().y + 0.1f) << "the label stands above the can";
    }
}

// A part carried up to the car and pushed at its side stays outside the body.
TEST_F(CarControlsTest, APartCarriedAtTheCarStaysOutsideItsBody) {
    for (DetailType type : {DetailType::Engine, DetailType::Wheel}) {
        SCOPED_TRACE(static_cast<int>(type));
        CarDetail* part = nearestPart([type](const CarDetail& d) { return d.detailType == type; });
        ASSERT_NE(part, nullptr);
        // A new world's parts lie far down the road; this one is laid on the verge by the car.
        const vec3 lay = onCar({3.0f, 0.0f, -5.0f});
        part->transform().setPosition({lay.x, part->transform().position().y, lay.z});
        e().stepFrames(30);
        pickUp(part);
        ASSERT_TRUE(route({onCar({2.6f, 0, -3.6f}), onCar({2.4f, 0, -0.4f})}));
        aimAt(onCar({0.0f, 0.7f, -0.4f}));
        e().stepFrames(60);
        ASSERT_EQ(hands->HeldBody(), part->gameObject().getComponent<Grabbex::DraggableRigidbody>());
        auto* box = dynamic_cast<engine::BoxCollider*>(part->detailCollider.get());
        const vec3 centre = part->transform().transformPoint(box ? box->center() : vec3(0.0f));
        std::string inside;
        for (engine::Collider* c : engine::Physics::overlapSphere(centre, 0.12f, engine::Layers::mask(platform::VehicleController::kLayer),
                                                                  engine::QueryTriggerInteraction::Ignore))
            inside += c->gameObject().name() + " ";
        EXPECT_EQ(inside, "") << "the carried part's middle is inside the car";
        tapGrab();
        e().stepFrames(60);
    }
}

// The start view: the jerry cans, the one by the crates and those on the verge past the car, are
// not hidden under the Jump button.
TEST_F(CarControlsTest, TheJerrycansLieClearOfTheJumpButtonInTheStartView) {
    const auto* camera = GameModeManager::instance->player_controller->getComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    std::vector<engine::Component*> cans;
    for (CarDetail* d : e().findObjectsOfType<CarDetail>())
        if (d->detailType == DetailType::Fuel && d->gameObject().activeInHierarchy()) cans.push_back(d);
    ASSERT_FALSE(cans.empty());
    engine::GameObject* first = e().find("Jerrycan");
    ASSERT_NE(first, nullptr);
    cans.push_back(first->getComponent<engine::BoxCollider>());
    for (glm::ivec2 size : {glm::ivec2(2400, 1080), glm::ivec2(2048, 1536), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::Application::setScreenSize(size.x, size.y);
        e().stepFrames(2);
        const engine::UiRect jump = e().find("JumpButton")->getComponent<engine::RectTransform>()->screenRect();
        for (engine::Component* can : cans) {
            auto* box = can->gameObject().getComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            // The can's box corners on the screen.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (int i = 0; i < 8; ++i) {
                const vec3 half = 0.5f * box->size();
                const vec3 corner = box->center() + vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
                const vec3 sp = camera->worldToScreenPoint(can->transform().transformPoint(corner));
                const glm::vec2 p(sp.x, sp.y);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const bool onScreen = hi.x > 0 && lo.x < size.x && hi.y > 0 && lo.y < size.y;
            const bool under = lo.x < jump.max.x && jump.min.x < hi.x && lo.y < jump.max.y && jump.min.y < hi.y;
            EXPECT_FALSE(onScreen && under) << can->gameObject().name() << " under the Jump button";
        }
    }
}

} // namespace
