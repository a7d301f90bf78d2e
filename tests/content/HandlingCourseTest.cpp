// Handling in the real game scene, played only with injected touches on the on-screen controls
// (the buttons, the look area and the joystick): aim at a crate, grab it, carry it 10 m, throw
// it farther than a plain drop lands, and open and shut the kiosk door, which locks itself with
// its closing sound. And where the handling buttons sit on phone and tablet screens.
#include "tests/content/HandlingCourse.h"

#include "engine/core/Application.h"
#include "engine/physics/HingeJoint.h"
#include "engine/ui/Selectable.h"
#include "game/handling/DraggableDoor.h"

namespace {

using namespace handling_course;

class HandlingCourseTest : public HandlingCourse {
protected:
    // Up to the crate, aim: the grab button and the cursor answer.
    void grab(engine::GameObject* crate) {
        DraggableRigidbody* crateBody = crate->getComponent<DraggableRigidbody>();
        ASSERT_TRUE(goTo(crate->transform().position(), 1.4f));
        aimAt(crate->transform().position());
        EXPECT_TRUE(UI_Manager::instance->getItem->activeSelf());
        EXPECT_EQ(hands->TargetHandle(), crateBody);
        EXPECT_TRUE(e().find("InteractiveCursor")) << "the cursor over something to grab";
        tapGrab();
        ASSERT_EQ(hands->HeldBody(), crateBody);
        EXPECT_TRUE(hands->IsCarrying());
        EXPECT_TRUE(e().find("HoldCursor"));
    }
    // Carry it 10 m down the verge, looking ahead.
    void carryTenMetres(engine::GameObject* crate) {
        DraggableRigidbody* crateBody = crate->getComponent<DraggableRigidbody>();
        aimAt(eye() + vec3(10.0f, 0.0f, 0.0f));
        const vec3 carryFrom = crate->transform().position(), walkFrom = position();
        const vec2 heading = glm::normalize(vec2(view->forward().x, view->forward().z));
        bool heldAll = true;
        walk(vec2(0, 1), [&] {
            heldAll &= hands->HeldBody() == crateBody;
            return flatDistance(crate->transform().position(), carryFrom) >= 10.0f;
        });
        EXPECT_TRUE(heldAll);
        EXPECT_GE(flatDistance(crate->transform().position(), carryFrom), 10.0f);
        // Straight on along the heading the walk began with (the aim itself may be a little off).
        const vec2 walked(position().x - walkFrom.x, position().z - walkFrom.z);
        EXPECT_LT(std::fabs(walked.x * heading.y - walked.y * heading.x), 0.1f) << "the carried crate does not push the player aside";
        EXPECT_LT(glm::distance(crate->transform().position(), eye() + 1.98f * view->forward()), 0.25f) << "held ahead";
    }
    // A plain drop: let go standing still; it falls at the hand. How far from the player it lay.
    float drop(engine::GameObject* crate) {
        const vec3 dropAt = position();
        tapGrab();
        EXPECT_EQ(hands->HeldBody(), nullptr);
        EXPECT_EQ(playing(hands->m_onReleaseClip), 1);
        EXPECT_EQ(playing(hands->m_onThrowClip), 0);
        e().stepFrames(90);
        EXPECT_GT(crate->transform().position().y, 0.2f) << "on the ground, not in it";
        return flatDistance(crate->transform().position(), dropAt);
    }
    // Pick it up again, face away from the road and look down, then flick the view up and let go
    // halfway through the flick: a throw.
    void throwFartherThan(engine::GameObject* crate, float dropped) {
        ASSERT_TRUE(goTo(crate->transform().position(), 1.4f));
        aimAt(crate->transform().position());
        tapGrab();
        ASSERT_EQ(hands->HeldBody(), crate->getComponent<DraggableRigidbody>());
        aimAt(eye() + vec3(0.0f, -0.7f, -1.0f));
        e().stepFrames(40);
        const vec3 throwAt = position();
        const vec2 look = lookPoint();
        input().touchDown(1, look);
        e().step();
        for (int i = 1; i <= 10; ++i) {
            input().touchMove(1, look + vec2(0, 60.0f * static_cast<float>(i)));
            if (i == 6) input().touchDown(2, centreOf(UI_Manager::instance->getItem));
            if (i == 7) input().touchUp(2, centreOf(UI_Manager::instance->getItem));
            e().step();
        }
        input().touchUp(1, look + vec2(0, 600.0f));
        EXPECT_EQ(hands->HeldBody(), nullptr);
        EXPECT_EQ(playing(hands->m_onThrowClip), 1) << "let go trailing the hand: a throw";
        e().stepFrames(150);
        const float thrown = flatDistance(crate->transform().position(), throwAt);
        EXPECT_GT(thrown, dropped + 3.0f) << "dropped " << dropped << " m, thrown " << thrown << " m";
        EXPECT_GT(crate->transform().position().y, 0.2f);
    }
    // The kiosk door: aim at its handle, grab (it unlocks with a click), walk back to swing it
    // open, then walk in again to push it shut and let go: it locks with its closing sound.
    void openAndShutTheKioskDoor() {
        engine::GameObject* door = nearest("KioskDoor");
        ASSERT_NE(door, nullptr);
        auto* kioskDoor = door->getComponent<Grabbex::DraggableDoor>();
        auto* hinge = door->getComponent<engine::HingeJoint>();
        engine::Transform* grip = door->transform().find("Handle");
        ASSERT_TRUE(kioskDoor->IsLocked());
        ASSERT_TRUE(goTo(grip->position() + vec3(0, 0, 1.3f), 0.3f));
        aimAt(grip->position());
        EXPECT_TRUE(UI_Manager::instance->getItem->activeSelf());
        tapGrab();
        ASSERT_EQ(hands->HeldBody(), kioskDoor);
        EXPECT_FALSE(kioskDoor->IsLocked());
        EXPECT_EQ(playing(kioskDoor->m_openHandleClips[0]), 1);
        walk(vec2(0, -1), [] { return false; }, 60);
        e().stepFrames(30);
        EXPECT_LT(hinge->angle(), -45.0f) << "swung open, outwards";
        EXPECT_TRUE(kioskDoor->IsOpened());
        EXPECT_FALSE(kioskDoor->IsLocked()) << "never locks while held";
        walk(vec2(0, 1), [&] { return std::fabs(hinge->angle()) < 1.0f; }, 240);
        e().stepFrames(20);
        EXPECT_FALSE(kioskDoor->IsLocked());
        tapGrab();
        EXPECT_EQ(hands->HeldBody(), nullptr);
        e().stepFrames(5);
        EXPECT_TRUE(kioskDoor->IsLocked());
        EXPECT_EQ(playing(kioskDoor->m_closeLightClips[0]) + playing(kioskDoor->m_closeHeavyClips[0]), 1) << "a closing sound";
    }
};

TEST_F(HandlingCourseTest, AimGrabCarryThrowAndShutTheKioskDoorWithTouchesOnly) {
    engine::GameObject* crate = nearest("Crate");
    ASSERT_NE(crate, nullptr);
    ASSERT_NO_FATAL_FAILURE(grab(crate));
    carryTenMetres(crate);
    const float dropped = drop(crate);
    ASSERT_NO_FATAL_FAILURE(throwFartherThan(crate, dropped));
    openAndShutTheKioskDoor();
}

TEST_F(HandlingCourseTest, TheHandlingButtonsAndTheCursorOverlapNoOtherControlOnPhoneAndTabletScreens) {
    UI_Manager* ui = UI_Manager::instance;
    engine::GameObject* cursor = e().find("AimCursor");
    ASSERT_NE(cursor, nullptr);
    auto rectOf = [](engine::GameObject* o) { return o->getComponent<engine::RectTransform>()->screenRect(); };
    // Everything else on screen a thumb can press or an eye must read.
    auto others = [&](const std::vector<engine::GameObject*>& mine) {
        std::vector<engine::GameObject*> out;
        for (engine::Selectable* c : e().findObjectsOfType<engine::Selectable>())
            if (std::find(mine.begin(), mine.end(), &c->gameObject()) == mine.end()) out.push_back(&c->gameObject());
        for (const char* name : {"Joystick", "RunField", "OdometerPanel", "FuelGauge", "Dashboard"})
            if (engine::GameObject* o = e().find(name)) out.push_back(o);
        return out;
    };
    for (bool driving : {false, true}) {
        ui->playerControllPanel->setActive(!driving);
        ui->carControllPanel->setActive(driving);
        for (glm::ivec2 screen : {glm::ivec2(2400, 1080), glm::ivec2(1920, 1080), glm::ivec2(2048, 1536)}) {
            engine::Application::setScreenSize(screen.x, screen.y);
            e().step();
            std::vector<engine::GameObject*> mine{ui->interactWithItem, cursor};
            if (!driving) mine.insert(mine.end(), {ui->getItem, ui->eatButton});
            for (engine::GameObject* b : mine) b->setActive(true);
            const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y) + (driving ? " driving" : "");
            for (std::size_t i = 0; i < mine.size(); ++i) {
                engine::UiRect r = rectOf(mine[i]);
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y) << mine[i]->name() << " " << where;
                if (mine[i] != cursor && screen == glm::ivec2(2400, 1080)) {
                    EXPECT_GE(std::min(r.width(), r.height()), 143.0f) << mine[i]->name() << ": 9 mm on a 6.5-inch phone";
                }
                for (std::size_t j = i + 1; j < mine.size(); ++j)
                    EXPECT_TRUE(r.intersect(rectOf(mine[j])).empty()) << mine[i]->name() << " / " << mine[j]->name() << " " << where;
                for (engine::GameObject* o : others(mine))
                    EXPECT_TRUE(r.intersect(rectOf(o)).empty()) << mine[i]->name() << " / " << o->name() << " " << where;
            }
            // The grab, interact and eat buttons sit at the lower right, above jump and crouch.
            if (!driving) {
                engine::UiRect jump = rectOf(e().find("JumpButton")), crouch = rectOf(e().find("CrouchButton"));
                for (engine::GameObject* b : {ui->getItem, ui->interactWithItem, ui->eatButton}) {
                    engine::UiRect r = rectOf(b);
                    EXPECT_GT(r.center().x, screen.x * 0.5f) << b->name() << " " << where;
                    EXPECT_GE(r.min.y, std::max(jump.max.y, crouch.max.y)) << b->name() << " " << where;
                }
            }
        }
    }
}

} // namespace
