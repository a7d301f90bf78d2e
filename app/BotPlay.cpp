/*
 * Plays the game by itself through made-up keys, mouse drags and touches, with its decisions drawn
 * from a seeded generator. step() runs once a frame: it lets menu() or game() send input for the
 * scene that is active, then advances the engine. In the game, choose() draws the next action and
 * presses its first keys, and play() carries that action on each frame. age_ counts up from its
 * start to time single key presses, while frames_ counts down to the next choice.
 */
#include "app/BotPlay.h"

#include "app/GameRuntime.h"
#include "content/scenes/Scenes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/survival/EatItem.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace app {
namespace {

using engine::KeyCode;

constexpr int kRightButton = 1;
constexpr int kFinger = 6;
constexpr float kPi = 3.14159265f;

// Depth first, starting with the object itself: the first match in child order wins. Inactive
// objects are searched as well, and null means that no object has the name.
engine::GameObject* findIn(engine::GameObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (engine::Transform* c : o.transform().children())
        if (engine::GameObject* f = findIn(c->gameObject(), name)) return f;
    return nullptr;
}

// The signed angle in degrees from a to b about the vertical, and the difference in pitch.
float yawOf(glm::vec3 v) { return std::atan2(v.x, v.z) * 180.0f / kPi; }
float pitchOf(glm::vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * 180.0f / kPi; }
// Brings a difference of angles to the shorter way round, between -180 and 180. From a heading of
// -170 to one of 170 the plain difference is 340, which would turn the view nearly full circle;
// this gives -20.
float wrap(float degrees) { return std::remainder(degrees, 360.0f); }

GameModeManager* gm() { return GameModeManager::instance; }
// Null as long as there is no game mode manager or it has no controller, so callers check it
// before use.
Grabbex::DraggableRigidbodyController* hands() { return gm() ? gm()->dragController.get() : nullptr; }

} // namespace

// The generator works with 32 bits of seed, so two seeds that differ only above those play alike.
BotPlay::BotPlay(GameRuntime& runtime, std::uint64_t seed)
    : runtime_(runtime), random_(static_cast<std::mt19937::result_type>(seed)) {}

// The engine runs a whole frame between finger down and finger up, so the press is seen before the
// lift. step() then runs its own frame, which means that a tap moves the game on by two. A missing
// or inactive object, or one without a rectangle, gives false and sends nothing.
bool BotPlay::tap(const char* name) {
    engine::GameObject* o = runtime_.engine.find(name);
    auto* rect = o && o->activeInHierarchy() ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    runtime_.input.touchDown(kFinger, rect->screenRect().center());
    runtime_.engine.step();
    runtime_.input.touchUp(kFinger, rect->screenRect().center());
    return true;
}

void BotPlay::step() {
    const int scene = runtime_.engine.scenes().activeBuildIndex();
    // game() uses both managers without checking them, so a frame in which the scene is active but
    // either is still missing passes without its input.
    if (scene == content::kGameScene && gm() && EatManager::instance) game();
    else if (scene == 1) menu();
    runtime_.engine.step();
}

void BotPlay::menu() {
    // The scene may have changed in the middle of an action: its keys are let go and its target,
    // which belonged to the game scene, is dropped.
    release();
    action_ = Action::None;
    target_ = nullptr;
    // A moment in the menu, then into the game as a player would.
    if (++menuFrames_ < 30) return;
    // Starting again from 0 means that a tap without effect is followed by another try 30 calls
    // later.
    menuFrames_ = 0;
    engine::GameObject* next = runtime_.engine.find("ContinueButton");
    const bool canContinue = next && next->activeInHierarchy();
    // A new game in one of four visits. The generator is asked only if there is a game to
    // continue, as && stops at the first false.
    if (canContinue && random_() % 4 == 0) {
        count("new game");
        tap("NewGame");
    } else if (canContinue) {
        count("continue");
        tap("ContinueButton");
    } else {
        count("play");
        tap("PlayButton");
    }
}

void BotPlay::release() {
    engine::Input& in = runtime_.input;
    // Has to name every key that an action holds from one frame to the next. The others (Q, E, G,
    // I, F, O, Escape) go down and up within one call. A new action that holds another key must
    // add it here, or the key stays down into the next action.
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::LeftShift, KeyCode::Space, KeyCode::C})
        if (engine::Input::getKey(k)) in.keyUp(k);
    if (rightHeld_) in.mouseUp(kRightButton);
    rightHeld_ = false;
}

bool BotPlay::aimAt(glm::vec3 target) {
    Grabbex::DraggableRigidbodyController* h = hands();
    if (!h || !h->m_camera) return false;
    const engine::Transform& cam = h->m_camera->transform();
    const glm::vec3 to = target - cam.position();
    // The heading wraps round and is taken the shorter way; the pitch cannot, so a plain
    // difference does.
    const float yaw = wrap(yawOf(to) - yawOf(cam.forward()));
    const float pitch = pitchOf(to) - pitchOf(cam.forward());
    engine::Input& in = runtime_.input;
    if (!rightHeld_) in.mouseDown(kRightButton);
    rightHeld_ = true;
    // A drag of a few pixels a frame, in proportion to what is left to turn.
    in.mouseMotion({std::clamp(yaw, -12.0f, 12.0f), std::clamp(pitch, -8.0f, 8.0f)});
    // Judged by the angles before this frame's drag. With 30 degrees left to turn the drag is
    // capped at 12 pixels and the answer is false; with 3 degrees left it is 3 pixels and already
    // true. The right button stays down for the next call until release() lifts it.
    return std::abs(yaw) < 4.0f && std::abs(pitch) < 5.0f;
}

engine::GameObject* BotPlay::nearestLoose(float within) const {
    if (!gm() || !gm()->player) return nullptr;
    const glm::vec3 from = gm()->player->transform().position();
    engine::GameObject* best = nullptr;
    // Starting at the limit makes one comparison do for both tests: a body at exactly this
    // distance or beyond is not taken.
    float bestDistance = within;
    // Anything that can be carried and lies loose: fitted parts and shut doors are kinematic.
    for (Grabbex::DraggableRigidbody* d : runtime_.engine.findObjectsOfType<Grabbex::DraggableRigidbody>()) {
        const engine::Rigidbody* body = d->GetRigidbody();
        if (!body || body->isKinematic() || d->HaveHandles()) continue;
        const float distance = glm::distance(d->transform().position(), from);
        if (distance < bestDistance) {
            best = &d->gameObject();
            bestDistance = distance;
        }
    }
    return best;
}

// Looks only at the first car of the spawner's list. Null covers a car that is not spawned, one
// that is inactive and a part that is not found; choose() answers each by giving the action no
// frames.
engine::GameObject* BotPlay::carPart(const char* name) const {
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!spawner || spawner->CarsToSpawn.empty() || !spawner->CarsToSpawn[0].spawnedPrefab) return nullptr;
    engine::GameObject* car = spawner->CarsToSpawn[0].spawnedPrefab;
    return car->activeInHierarchy() ? findIn(*car, name) : nullptr;
}

void BotPlay::game() {
    menuFrames_ = 0;
    // A full-screen ad is watched to its end (a rewarded video's 15 s), then closed.
    engine::GameObject* close = runtime_.engine.find("Close");
    // Counts the frames in which the button is shown without a break and falls back to 0 once it
    // is gone. Comparing with == gives one tap per showing, at frame 960, which is 16 s at 60
    // frames a second.
    adFrames_ = close && close->activeInHierarchy() ? adFrames_ + 1 : 0;
    if (adFrames_ == 16 * 60) {
        count("ad closed");
        tap("Close");
    }
    // Death cuts short whatever action is running. The second condition lets the 1500 frames be
    // set once instead of anew in each frame of the game over.
    if (EatManager::instance->IsGameOver() && action_ != Action::GameOver) {
        release();
        action_ = Action::GameOver;
        frames_ = 60 * 25;
        age_ = 0;
        count("died");
    }
    if (frames_ <= 0 || action_ == Action::None) choose();
    // Runs in the same call as the choice, so an action sees age_ 0 first and frames_ 1 last;
    // play() hangs opening and closing key presses on these two. Setting frames_ to 0 in there
    // ends the action, as the next call finds it at -1 and chooses again.
    play();
    ++age_;
    --frames_;
}

void BotPlay::choose() {
    release();
    age_ = 0;
    // The table depends on the state after release(): seated, something in the hands, or neither.
    // Carry and Eat are therefore drawn only with a body held.
    const bool driving = gm()->myCar != nullptr;
    Grabbex::DraggableRigidbodyController* h = hands();
    const bool holding = h && h->HeldBody();
    struct Choice {
        Action action;
        int weight;
    };
    std::vector<Choice> table;
    if (driving) {
        table = {{Action::Drive, 1}};
    } else if (holding) {
        table = {{Action::Throw, 3}, {Action::Eat, 2}, {Action::Carry, 4}, {Action::Walk, 2}};
    } else {
        table = {{Action::Walk, 6}, {Action::Look, 3}, {Action::Jump, 1}, {Action::Crouch, 1}, {Action::Seek, 6},
                 {Action::Drive, 3}, {Action::Save, 1}, {Action::Menu, 1}, {Action::Die, 1}};
    }
    int total = 0;
    for (const Choice& c : table) total += c.weight;
    // Each weight is taken off the roll until it falls below zero. With a body held the weights
    // are 3, 2, 4, 2, total 11: a roll of 6 goes to 3, then 1, then -3, which picks Carry.
    int roll = static_cast<int>(random_() % static_cast<unsigned>(total));
    for (const Choice& c : table)
        if ((roll -= c.weight) < 0) {
            action_ = c.action;
            break;
        }
    // Both ends are included: 60 to 300 has 241 possible values.
    auto frames = [&](int lo, int hi) { return lo + static_cast<int>(random_() % static_cast<unsigned>(hi - lo + 1)); };
    engine::Input& in = runtime_.input;
    switch (action_) {
    case Action::Walk:
        count("walk");
        frames_ = frames(60, 300);
        // These keys stay down for the whole walk, until the next choose() calls release().
        in.keyDown(KeyCode::W);
        if (random_() % 3 == 0) in.keyDown(KeyCode::LeftShift);
        if (random_() % 4 == 0) in.keyDown(random_() % 2 ? KeyCode::A : KeyCode::D);
        break;
    case Action::Look:
        count("look");
        frames_ = frames(20, 60);
        // The cast comes before the subtraction, as the remainder is unsigned and would wrap below
        // zero. The drag per frame is -20 to 20 across and -10 to 10 up or down, the same for the
        // whole action.
        lookDx_ = static_cast<int>(random_() % 41) - 20;
        lookDy_ = static_cast<int>(random_() % 21) - 10;
        break;
    case Action::Jump:
    case Action::Crouch:
        count(action_ == Action::Jump ? "jump" : "crouch");
        frames_ = 30;
        in.keyDown(action_ == Action::Jump ? KeyCode::Space : KeyCode::C);
        break;
    case Action::Seek:
        target_ = nearestLoose(40.0f);
        count("seek");
        // Up to 600 frames to get there; with nothing loose in range the next frame chooses again.
        frames_ = target_ ? 600 : 0;
        break;
    case Action::Throw:
        count("throw");
        frames_ = 20;
        break;
    case Action::Eat:
        count("eat");
        frames_ = 2;
        break;
    case Action::Carry: {
        static const char* places[] = {"EngineBay", "FuelFiller", "WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        // The held body needs no check here, since this action is drawn only from the table for
        // full hands.
        engine::GameObject* held = &h->HeldBody()->gameObject();
        // Fuel goes to the filler. Anything else gets one of the six places at random, whether it
        // fits there or not, so wrong pairings are played too.
        const char* place = held->getComponent<FuelTankItem>() ? "FuelFiller" : places[random_() % std::size(places)];
        target_ = carPart(place);
        count("carry");
        frames_ = target_ ? 900 : 0;
        break;
    }
    case Action::Drive:
        count(driving ? "drive" : "to car");
        // A null target marks a player already seated. On the way to the car it is the seat, and
        // play() recognises the moment of sitting down by having both a car and a target.
        target_ = driving ? nullptr : carPart("Seat");
        frames_ = driving ? frames(300, 1200) : target_ ? 900 : 0;
        if (driving) {
            in.keyDown(KeyCode::W);
            if (random_() % 2) in.keyDown(random_() % 2 ? KeyCode::A : KeyCode::D);
        }
        break;
    case Action::Save:
        count("save");
        frames_ = 2;
        break;
    case Action::Menu:
        count("menu");
        frames_ = 120;
        break;
    case Action::Die:
        count("thirst");
        // Thirst and hunger at their end: the meters run out within a few seconds.
        EatManager::instance->currentDehydration = 0.0f;
        // The smaller of the two, so health already below 1 is not raised.
        EatManager::instance->currentHealth = std::min(EatManager::instance->currentHealth, 1.0f);
        frames_ = 60 * 10;
        break;
    default: frames_ = 0; break;
    }
}

void BotPlay::play() {
    engine::Input& in = runtime_.input;
    Grabbex::DraggableRigidbodyController* h = hands();
    switch (action_) {
    case Action::Look:
        if (!rightHeld_) in.mouseDown(kRightButton);
        rightHeld_ = true;
        in.mouseMotion({static_cast<float>(lookDx_), static_cast<float>(lookDy_)});
        break;
    case Action::Jump: if (age_ == 1) in.keyUp(KeyCode::Space); break;
    case Action::Crouch:
        // Down, and up again: two presses of the crouch key.
        if (age_ == 1 || age_ == 21) in.keyUp(KeyCode::C);
        if (age_ == 20) in.keyDown(KeyCode::C);
        break;
    case Action::Seek: {
        // Comes first, so that Q is not pressed again once something is in the hands.
        if (h && h->HeldBody()) {
            count("grabbed");
            frames_ = 0;
            break;
        }
        engine::GameObject* t = target_.get();
        if (!t || !t->activeInHierarchy() || !h || !h->m_camera) {
            frames_ = 0;
            break;
        }
        const bool aimed = aimAt(t->transform().position());
        const float d = glm::distance(h->m_camera->transform().position(), t->transform().position());
        // Walks only while facing the target and stops to turn when it drifts off. The check of
        // the key's state sends one press and one lift instead of one each frame.
        if (aimed && d > 1.6f && !engine::Input::getKey(KeyCode::W)) in.keyDown(KeyCode::W);
        if ((!aimed || d <= 1.6f) && engine::Input::getKey(KeyCode::W)) in.keyUp(KeyCode::W);
        // Tried every tenth frame from 2.5 m, while the walk goes on to 1.6 m, so there are
        // several tries from different distances.
        if (aimed && d <= 2.5f && age_ % 10 == 0) {
            in.keyDown(KeyCode::Q);
            in.keyUp(KeyCode::Q);
        }
        break;
    }
    case Action::Throw:
        if (!rightHeld_) in.mouseDown(kRightButton);
        rightHeld_ = true;
        in.mouseMotion({25.0f, 4.0f});
        // The view has been swinging for ten frames when Q is pressed, and swings on for the nine
        // that are left.
        if (age_ == 10 && h && h->HeldBody()) {
            in.keyDown(KeyCode::Q);
            in.keyUp(KeyCode::Q);
            count("thrown");
        }
        break;
    case Action::Eat:
        if (age_ == 0 && h && h->HeldBody()) {
            const bool food = h->HeldBody()->gameObject().getComponent<EatItem>() != nullptr;
            in.keyDown(food ? KeyCode::G : KeyCode::Q);
            in.keyUp(food ? KeyCode::G : KeyCode::Q);
            if (food) count("drank or ate");
        }
        break;
    case Action::Carry: {
        engine::GameObject* t = target_.get();
        if (!t || !h || !h->HeldBody() || !h->m_camera) {
            // Empty hands end the action whichever way the part left them; a lost target ends it
            // without this count.
            if (!h || !h->HeldBody()) count("fitted or dropped");
            frames_ = 0;
            break;
        }
        const bool aimed = aimAt(t->transform().position());
        const float d = glm::distance(h->m_camera->transform().position(), t->transform().position());
        if (aimed && d > 1.5f && !engine::Input::getKey(KeyCode::W)) in.keyDown(KeyCode::W);
        if ((!aimed || d <= 1.5f) && engine::Input::getKey(KeyCode::W)) in.keyUp(KeyCode::W);
        // Time is up with the part still held: Q is pressed here in the last frame.
        if (frames_ == 1) {
            in.keyDown(KeyCode::Q);
            in.keyUp(KeyCode::Q);
        }
        break;
    }
    case Action::Drive:
        if (gm()->myCar && target_) {
            // Seated by the seat's E: the drive itself begins.
            count("seated");
            // Dropping the target keeps this block from running again, and the counters start anew
            // for a drive of 300 to 1199 frames.
            target_ = nullptr;
            age_ = 0;
            frames_ = 300 + static_cast<int>(random_() % 900);
            in.keyDown(KeyCode::W);
        }
        if (gm()->myCar) {
            if (age_ == 2) in.keyDown(KeyCode::I), in.keyUp(KeyCode::I);
            // The last frame of the drive, whether it began here or in choose().
            if (frames_ == 1) {
                in.keyDown(KeyCode::F);
                in.keyUp(KeyCode::F);
                count("got out");
            }
        } else if (engine::GameObject* t = target_.get()) {
            const bool aimed = aimAt(t->transform().position());
            // Without a camera the distance is 0, but aimAt() has then returned false as well, so
            // neither W nor E is pressed.
            const float d = h && h->m_camera ? glm::distance(h->m_camera->transform().position(), t->transform().position()) : 0.0f;
            if (aimed && d > 2.0f && !engine::Input::getKey(KeyCode::W)) in.keyDown(KeyCode::W);
            if ((!aimed || d <= 2.0f) && engine::Input::getKey(KeyCode::W)) in.keyUp(KeyCode::W);
            if (aimed && d <= 3.0f && age_ % 20 == 0) {
                in.keyDown(KeyCode::E);
                in.keyUp(KeyCode::E);
            }
        }
        break;
    case Action::Save:
        if (age_ == 0) in.keyDown(KeyCode::O), in.keyUp(KeyCode::O);
        break;
    case Action::Menu:
        if (age_ == 0) in.keyDown(KeyCode::Escape), in.keyUp(KeyCode::Escape);
        if (age_ == 30) tap("PauseMenuButton");
        break;
    case Action::GameOver:
        // Half the time the revive (its rewarded video, closed at its end), else the menu.
        if (age_ == 30) {
            if (random_() % 2) {
                count("revive");
                tap("ReviveButton");
            } else {
                count("game over to menu");
                tap("GameOverMenu");
            }
        }
        // Waits until the choice above has been made, then ends the action as soon as the game
        // over is lifted.
        if (!EatManager::instance->IsGameOver() && age_ > 30) {
            count("revived");
            frames_ = 0;
        }
        // The way out if the revive did not take. The ad, closed after 960 frames, fits well
        // within the 1500 of this action.
        if (frames_ == 1 && EatManager::instance->IsGameOver()) tap("GameOverMenu");
        break;
    default: break;
    }
}

} // namespace app
