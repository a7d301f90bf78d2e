/*
 * Plays one fixed session by pressing, dragging and lifting fingers on the screen, then reading
 * the game's objects to see whether each action worked. Small touch moves build up into aiming and
 * walking, those into carrying parts and driving, and run() chains the stages in order. The stages
 * share the car pointer, which fillUp() sets and backToMenuAndContinue() finds again, so the
 * car-relative stages need one of them first. Steps that can fail return false, and the first
 * reason recorded is the one kept, so a chain stops at its first failed step.
 */
#include "tests/app/TypicalPlay.h"

#include "app/GameRuntime.h"
#include "content/player/PlayerTemplate.h"
#include "content/scenes/CarSlots.h"
#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/car/CarDetail.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/survival/EatItem.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/CarParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace testing_support {
namespace {

using glm::vec2;
using glm::vec3;

// Each control has a finger of its own, so touches can overlap: drive() holds a pedal with one
// finger while another presses a steering button.
constexpr int kStick = 0, kLook = 1, kButton = 2, kPedal = 3, kSteer = 4;

GameModeManager* gm() { return GameModeManager::instance; }
float flatDistance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }
// Yaw and pitch of a direction in degrees (pitch positive downwards).
vec2 angles(vec3 d) {
    // Yaw is 0 along +z and 90 along +x. The direction (0, -1, 1) gives yaw 0 and pitch 45, which
    // is looking down.
    return {std::atan2(d.x, d.z) * 57.2957795f, std::atan2(-d.y, glm::length(vec2(d.x, d.z))) * 57.2957795f};
}

} // namespace

TypicalPlay::TypicalPlay(app::GameRuntime& runtime, std::function<void()> frame)
    : runtime_(runtime), frame_(std::move(frame)), input_(runtime.input) {}

engine::Engine& TypicalPlay::e() { return runtime_.engine; }

// Returns false so that callers can write "check || fail(...)". A later call does not replace the
// first reason: when goTo() fails inside offerTo(), the walking message stays.
bool TypicalPlay::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    return false;
}

void TypicalPlay::frame() {
    if (frame_) frame_();
    else e().step();
}
void TypicalPlay::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}
// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frames and one met on the final frame still counts.
bool TypicalPlay::until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

glm::vec2 TypicalPlay::centreOf(const engine::GameObject* o) const {
    return o->getComponent<engine::RectTransform>()->screenRect().center();
}

// The frame between press and release lets the game see the finger down; the one after lets it act
// on the release before the caller checks the result.
void TypicalPlay::tap(int finger, vec2 p) {
    input_.touchDown(finger, p);
    frame();
    input_.touchUp(finger, p);
    frame();
}

bool TypicalPlay::tap(engine::GameObject* button) {
    if (!button || !button->activeInHierarchy())
        return fail("the button " + (button ? button->name() : std::string("?")) + " is not shown");
    tap(kButton, centreOf(button));
    return true;
}

vec3 TypicalPlay::position() const { return gm()->player->transform().position(); }
vec3 TypicalPlay::eye() const { return gm()->player_controller->transform().position(); }

// The path is cut into moves of roughly 30 pixels, one a frame: 100 pixels make 3 moves of about
// 33. The release comes without a frame of its own, so the caller has to run one.
void TypicalPlay::drag(vec2 pixels) {
    const vec2 screen(engine::Application::screenWidth(), engine::Application::screenHeight());
    const vec2 from = screen * vec2(0.52f, 0.65f); // clear of every control
    const int n = std::max(1, static_cast<int>(glm::length(pixels) / 30.0f));
    input_.touchDown(kLook, from);
    frame();
    for (int i = 1; i <= n; ++i) {
        input_.touchMove(kLook, from + pixels * (static_cast<float>(i) / static_cast<float>(n)));
        frame();
    }
    input_.touchUp(kLook, from + pixels);
}

void TypicalPlay::aimAt(vec3 p) {
    // At the default sensitivity a drag across the screen's width turns the view 180 degrees.
    const float degreesPerPixel = content::kLookDegreesPerScreen * 8.0f / static_cast<float>(engine::Application::screenWidth());
    const engine::Transform& view = gm()->player_controller->transform();
    // Each pass measures what error is left and drags again, up to four times. Running out of
    // passes is not reported; callers find out from what they do next.
    for (int i = 0; i < 4; ++i) {
        const vec2 want = angles(p - eye()), have = angles(view.forward());
        // The remainder takes the short way round: wanting 170 while facing -170 gives -20, not
        // 340. Pitch needs no wrapping.
        const vec2 error(std::remainder(want.x - have.x, 360.0f), want.y - have.y);
        if (glm::length(error) < 0.3f) return;
        // Pitch grows downwards, so its sign is turned for the drag: looking lower takes a
        // negative y.
        drag(vec2(error.x, -error.y) / degreesPerPixel);
        frames(40);
    }
}

// Pushes the joystick by a fraction of its half width and holds it until stop() or the frame
// limit. It does not say which ended it, so goTo() measures the distance itself.
void TypicalPlay::walk(vec2 stick, const std::function<bool()>& stop, int maxFrames) {
    engine::GameObject* joystick = e().find("Joystick");
    const vec2 at = centreOf(joystick);
    const float reach = joystick->getComponent<engine::RectTransform>()->screenRect().width() * 0.5f;
    input_.touchDown(kStick, at);
    frame();
    input_.touchMove(kStick, at + stick * reach);
    until(stop, maxFrames);
    input_.touchUp(kStick, at + stick * reach);
    frames(2);
}

bool TypicalPlay::goTo(vec3 point, float within) {
    for (int leg = 0; leg < 60 && flatDistance(position(), point) > within; ++leg) {
        // Aiming at eye height keeps the view level while walking. Aiming afresh on each leg
        // corrects the drift of the one before.
        aimAt(vec3(point.x, eye().y, point.z));
        const vec3 from = position();
        // Legs are at most 6 m, and the last is planned to end inside the circle. With within at
        // 0.3, a point 10 m away gives a leg of 6 m, then one of 3.76 m that stops about 0.24 m
        // short.
        const float legLength = std::min(6.0f, flatDistance(from, point) - within * 0.8f);
        walk(vec2(0, 1), [&] {
            return flatDistance(position(), point) < within || flatDistance(position(), from) >= legLength;
        }, 60 * 8);
    }
    return flatDistance(position(), point) <= within + 0.05f || fail("could not walk to a point");
}

bool TypicalPlay::route(std::initializer_list<vec3> points) {
    for (vec3 p : points)
        if (!goTo(p, 0.3f)) return false;
    return true;
}

// In the car's own space the points used here have +z towards the engine bay and -x on the
// driver's side, so they hold wherever the car stands. car_ must be set.
vec3 TypicalPlay::onCar(vec3 local) const { return car_->transform().transformPoint(local); }

InterectableObjects* TypicalPlay::slot(const char* name) const { return slotOf(*car_, name); }

template <class Pred>
CarDetail* TypicalPlay::nearestPart(Pred pred) {
    return nearestLoosePart(e(), position(), pred);
}

bool TypicalPlay::pickUp(CarDetail* part) {
    if (!part) return fail("no part to pick up");
    if (!goTo(part->transform().position(), 1.3f)) return false;
    aimAt(part->transform().position());
    if (!tap(UI_Manager::instance->getItem)) return false;
    // Compares with this part's own body, so having picked up a neighbour counts as a failure.
    return gm()->dragController->HeldBody() == part->gameObject().getComponent<Grabbex::DraggableRigidbody>() ||
           fail("the part is not in the hands");
}

bool TypicalPlay::offerTo(InterectableObjects* target, vec3 standAt) {
    if (!target || !goTo(standAt, 0.3f)) return fail("no slot to offer the part to");
    aimAt(target->transform().position());
    // Nothing is tapped here: the slot takes the part by itself, within 4 seconds at 60 frames a
    // second. A slot that is already filled passes at once.
    return until([&] { return target->nowDetail != nullptr; }, 60 * 4) || fail("the slot took nothing");
}

bool TypicalPlay::inGame() {
    // Waits for the player as well as the scene number, because the steps that follow read the
    // player's position straight away.
    if (!until([&] { return e().scenes().activeBuildIndex() == 2 && gm() && gm()->player; }, 600))
        return fail("the game scene did not come");
    frames(20);
    return true;
}

bool TypicalPlay::toTheGame() {
    if (!until([&] { return e().scenes().activeBuildIndex() == 1 && e().find("PlayButton"); }, 600))
        return fail("no menu");
    frames(5);
    return tap(e().find("PlayButton")) && inGame();
}

bool TypicalPlay::fillUp() {
    // Set before anything else, since onCar() and slot() both go through this pointer.
    car_ = SpawnItemsManager::instance->CarsToSpawn.front().spawnedPrefab->getComponent<platform::VehicleController>();
    // A jerry can from the verge, round the back of the car to its filler on the road side.
    if (!pickUp(nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Fuel; }))) return false;
    if (!route({onCar({2.5f, 0, -3.6f}), onCar({-2.2f, 0, -3.6f})})) return false;
    if (!offerTo(slot(content::kFuelFillerSlot), onCar({-2.95f, 0, -1.86f}))) return false;
    frames(6 * 60);
    return true;
}

bool TypicalPlay::fitEngineAndWheel() {
    // An engine into the open bay, then a wheel onto the bare hub on the verge side.
    if (!pickUp(nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Engine; }))) return false;
    if (!route({onCar({1.5f, 0, 4.0f})}) || !offerTo(slot(content::kEngineBaySlot), onCar({0, 0, 3.4f}))) return false;
    if (!pickUp(nearestPart([](const CarDetail& d) { return d.detailType == DetailType::Wheel; }))) return false;
    if (!route({onCar({2.8f, 0, 2.0f})}) || !offerTo(slot("WheelRR"), onCar({2.6f, 0, -1.25f}))) return false;
    frames(60);
    return true;
}

bool TypicalPlay::getIn() {
    // Round the front to the driver's side and in through the seat.
    if (!route({onCar({2.4f, 0, 3.4f}), onCar({-2.2f, 0, 3.4f}), onCar({-2.1f, 0, 0.3f})})) return false;
    InterectableObjects* seat = slot(content::kSeatSlot);
    aimAt(seat->transform().position());
    if (!tap(UI_Manager::instance->interactWithItem)) return false;
    if (gm()->myCar != car_) return fail("the seat did not take the player");
    frames(2);
    if (!tap(UI_Manager::instance->StaertEngin)) return false;
    return car_->engineRunning() || fail("the engine did not start");
}

bool TypicalPlay::drive(float metres, bool toWater, float& driven) {
    // The throttle held, the other thumb on the steering buttons keeping to the lane; the road
    // moves back under the car every few hundred metres, which is no distance.
    const vec2 throttle = centreOf(e().find("Throttle")), left = centreOf(e().find("SteerLeft")),
               right = centreOf(e().find("SteerRight"));
    const float laneZ = car_->transform().position().z;
    float lastX = car_->transform().position().x;
    int steering = 0;
    // One finger serves both buttons, so it leaves the old one before pressing the other. Asking
    // for the direction already held sends no touch, and 0 just lets go.
    auto steer = [&](int want) {
        if (want == steering) return;
        if (steering) input_.touchUp(kSteer, steering < 0 ? left : right);
        if (want) input_.touchDown(kSteer, want < 0 ? left : right);
        steering = want;
    };
    input_.touchDown(kPedal, throttle);
    driven = 0.0f;
    const bool far = until([&] {
        const engine::Transform& t = car_->transform();
        const float x = t.position().x;
        // A jump of 50 m or more in one frame is the world being moved, not driving, so it is left
        // out; lastX still follows it, and counting resumes from the new place.
        if (std::abs(x - lastX) < 50.0f) driven += x - lastX;
        lastX = x;
        // Steers by where the car will be 4 m ahead, which turns it back before it crosses the
        // lane. At 0.1 m off with forward z of 0.1, ahead is 0.5, over 0.3, so it presses right.
        const float ahead = t.position().z + 4.0f * t.forward().z - laneZ;
        steer(ahead < -0.3f ? -1 : ahead > 0.3f ? 1 : 0);
        if (driven < metres) return false;
        // Then on until there is water by the road, as a thirsty driver does.
        const engine::GameObject* water = toWater ? nearestWater(t.position()) : nullptr;
        return !toWater || (water && flatDistance(water->transform().position(), t.position()) < 25.0f);
    }, 60 * 60 * 6);
    // Both fingers are lifted before braking: the brake uses the same finger as the throttle.
    steer(0);
    input_.touchUp(kPedal, throttle);
    const vec2 brake = centreOf(e().find("Brake"));
    input_.touchDown(kPedal, brake);
    until([&] { return car_->forwardSpeed() < 0.3f; }, 60 * 10);
    input_.touchUp(kPedal, brake);
    frames(30);
    return far || fail("the car did not get far enough");
}

bool TypicalPlay::getOut() {
    if (!tap(e().find("ExitCar"))) return false;
    return gm()->myCar == nullptr || fail("the player is still in the car");
}

engine::GameObject* TypicalPlay::nearestWater(vec3 from) {
    engine::GameObject* best = nullptr;
    for (EatItem* item : e().findObjectsOfType<EatItem>()) {
        engine::GameObject* o = &item->gameObject();
        // Water that cannot be picked up is passed over, because drink() has to carry it in the
        // hands.
        if (!o->activeInHierarchy() || item->Water <= 0.0f || !o->getComponent<Grabbex::DraggableRigidbody>()) continue;
        if (!best || flatDistance(o->transform().position(), from) < flatDistance(best->transform().position(), from))
            best = o;
    }
    return best;
}

bool TypicalPlay::drink() {
    // The water the car stopped by, then back to the car (a car left far behind is not kept
    // by the save).
    engine::GameObject* water = nearestWater(position());
    if (!water) return fail("nothing to drink in the world");
    if (!goTo(water->transform().position(), 2.3f)) return false;
    aimAt(water->transform().position());
    if (!tap(UI_Manager::instance->getItem) || !gm()->dragController->HeldBody()) return fail("nothing to drink in the hands");
    frames(5);
    if (!tap(UI_Manager::instance->eatButton)) return false;
    // Empty hands are the sign that the drink was used up.
    if (gm()->dragController->HeldBody()) return fail("the drink is still in the hands");
    return goTo(onCar({-2.1f, 0, 0.3f}), 1.0f);
}

bool TypicalPlay::backToMenuAndContinue() {
    // The name is copied now because leaving for the menu changes the scene; after Continue the
    // car is found again by that name.
    const std::string carName = car_->gameObject().name();
    if (!tap(e().find("BackToMenu"))) return false;
    if (!until([&] { return e().scenes().activeBuildIndex() == 1 && e().find("ContinueButton"); }, 600))
        return fail("the menu did not come back");
    frames(5);
    if (!tap(e().find("ContinueButton")) || !inGame()) return false;
    // The car the player left, parked where it was.
    car_ = nullptr;
    for (platform::VehicleController* c : e().findObjectsOfType<platform::VehicleController>())
        if (c->gameObject().name() == carName) car_ = c;
    return car_ || fail("the car is gone after Continue");
}

bool TypicalPlay::run() {
    // The order matters: the car gets fuel, engine and wheel before it is started, and the first
    // drive ends beside water so that drink() has some within reach.
    if (!toTheGame() || !fillUp() || !fitEngineAndWheel() || !getIn() || !drive(2000.0f, true, firstDrive_) || !getOut() || !drink()) return false;
    if (!backToMenuAndContinue() || !getIn() || !drive(300.0f, false, secondDrive_)) return false;
    return true;
}

} // namespace testing_support
