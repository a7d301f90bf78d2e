/*
 * Turns device events into state that game code can poll. The injection calls only append to
 * queue_, and frameBegin drains it once a frame: the observer sees the queue, startFrame clears
 * what lasted one frame, the events apply in the order they came, and the axes then ease towards
 * the keys now held. The static readers look at the current Input and answer false, zero or a
 * default Touch when there is none. Mouse capture and accelerometer availability bypass the queue
 * and change at once.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The result indexes the key arrays unchecked, so k must lie below KeyCode::Count.
int idx(KeyCode k) { return static_cast<int>(k); }

// Keyboard axes ease towards the pressed direction at 3 units a second, fall back at 3 a second
// and snap through zero when the direction flips.
float easeAxis(float value, float target, float dt) {
    constexpr float sensitivity = 3.0f, gravity = 3.0f;
    if (target != 0.0f) {
        // Starting from zero makes a flip answer at once: 0.6 with target -1 and dt 0.1 ends the
        // frame at -0.3, not 0.3.
        if (value * target < 0.0f) value = 0.0f;
        return math::moveTowards(value, target, sensitivity * dt);
    }
    return math::moveTowards(value, 0.0f, gravity * dt);
}
} // namespace

Input::Input(Engine& engine) : CurrentSubsystem(engine, SubsystemOrder::Input), engine_(engine) {
}

Input::~Input() = default;

bool Input::getKeyDown(KeyCode k) { return current() && current()->down_[idx(k)]; }
bool Input::getKey(KeyCode k) { return current() && current()->held_[idx(k)]; }
bool Input::getKeyUp(KeyCode k) { return current() && current()->up_[idx(k)]; }

// Opposite keys cancel, so D with A gives 0. The clamp keeps D with the right arrow at 1 instead
// of 2. Any other axis name gives 0.
float Input::rawAxis(const std::string& name) const {
    auto h = [this](KeyCode k) { return held_[idx(k)] ? 1.0f : 0.0f; };
    if (name == "Horizontal")
        return std::clamp(h(KeyCode::D) + h(KeyCode::RightArrow) - h(KeyCode::A) - h(KeyCode::LeftArrow), -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(h(KeyCode::W) + h(KeyCode::UpArrow) - h(KeyCode::S) - h(KeyCode::DownArrow), -1.0f, 1.0f);
    return 0.0f;
}

float Input::getAxisRaw(const std::string& name) { return current() ? current()->rawAxis(name) : 0.0f; }

// Returns the value frameBegin eased, so reading it several times in a frame neither advances it
// nor gives different answers.
float Input::getAxis(const std::string& name) {
    if (!current()) return 0.0f;
    if (name == "Horizontal") return current()->horizontal_;
    if (name == "Vertical") return current()->vertical_;
    return 0.0f;
}

glm::vec2 Input::mousePosition() { return current() ? current()->mouse_ : glm::vec2(0.0f); }
glm::vec2 Input::mouseDelta() { return current() ? current()->mouseDelta_ : glm::vec2(0.0f); }
glm::vec2 Input::mouseScrollDelta() { return current() ? current()->scroll_ : glm::vec2(0.0f); }

void Input::setMouseCaptured(bool captured) {
    if (current()) current()->captured_ = captured;
}
bool Input::mouseCaptured() { return current() && current()->captured_; }

// The range test stands before the index because the button arrays have three entries; button -1
// or 3 reads as not pressed.
bool Input::getMouseButton(int b) { return current() && b >= 0 && b < 3 && current()->mouseHeld_[b]; }
bool Input::getMouseButtonDown(int b) { return current() && b >= 0 && b < 3 && current()->mouseDown_[b]; }
bool Input::getMouseButtonUp(int b) { return current() && b >= 0 && b < 3 && current()->mouseUp_[b]; }

// Fingers lifted this frame still count, since startFrame removes them only at the next one.
int Input::touchCount() { return current() ? static_cast<int>(current()->touches_.size()) : 0; }

bool Input::touchScreen() { return current() && current()->touched_; }

bool Input::hasAccelerometer() { return current() && current()->accelerometer_; }
glm::vec3 Input::acceleration() { return current() ? current()->acceleration_ : glm::vec3(0.0f); }

// index is a place in the list, not a finger id, and places shift when a lifted finger is removed;
// follow a finger by fingerId. Out of range gives a default Touch, which has finger 0 and phase
// Began, so check touchCount() first.
Touch Input::getTouch(int index) {
    if (!current() || index < 0 || index >= touchCount()) return {};
    return current()->touches_[static_cast<std::size_t>(index)];
}

// A press and a release queued between two frames both land in the next one: getKeyDown and
// getKeyUp are then true together while getKey is false.
void Input::keyDown(KeyCode k) { queue_.push_back({Event::KeyDown, idx(k)}); }
void Input::keyUp(KeyCode k) { queue_.push_back({Event::KeyUp, idx(k)}); }
void Input::mouseMove(glm::vec2 pos) { queue_.push_back({Event::MouseMove, 0, pos}); }
void Input::mouseMotion(glm::vec2 delta) { queue_.push_back({Event::MouseMotion, 0, delta}); }
void Input::mouseWheel(glm::vec2 notches) { queue_.push_back({Event::MouseWheel, 0, notches}); }
void Input::mouseDown(int button) { queue_.push_back({Event::MouseDown, button}); }
void Input::mouseUp(int button) { queue_.push_back({Event::MouseUp, button}); }
void Input::touchDown(int id, glm::vec2 pos) { queue_.push_back({Event::TouchDown, id, pos}); }
void Input::touchMove(int id, glm::vec2 pos) { queue_.push_back({Event::TouchMove, id, pos}); }
void Input::touchUp(int id, glm::vec2 pos) { queue_.push_back({Event::TouchUp, id, pos}); }
// Key codes are checked here because applyKeyOrMouse indexes with them directly. Mouse buttons get
// their range test there, and touch codes are finger ids that are only compared.
void Input::inject(const Event& e) {
    const bool key = e.kind == Event::KeyDown || e.kind == Event::KeyUp;
    if (e.kind < 0 || e.kind >= Event::KindCount || (key && (e.code < 0 || e.code >= kKeys))) return;
    queue_.push_back(e);
}
// x and y travel in pos and z in its own field; frameBegin joins them again.
void Input::accelerometer(glm::vec3 r) { queue_.push_back({Event::Accelerometer, 0, {r.x, r.y}, r.z}); }

// Queues releases instead of clearing the arrays, so the game sees the up edges and the observer
// hears them too.
void Input::releaseAll() {
    for (int k = 0; k < kKeys; ++k)
        if (held_[k]) keyUp(static_cast<KeyCode>(k));
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) mouseUp(b);
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) touchUp(t.fingerId, t.position);
}

void Input::setKeysHeldBack(std::function<bool()> heldBack) { heldBack_ = std::move(heldBack); }

void Input::frameBegin() {
    // Runs before anything is dropped or cleared, so the observer also gets presses that holding
    // back will discard.
    if (observer_) observer_(queue_);
    // Asked once, so the whole frame follows one answer.
    const bool heldBack = heldBack_ && heldBack_();
    startFrame(heldBack);
    for (const Event& e : queue_) {
        switch (e.kind) {
        case Event::KeyDown:
        case Event::KeyUp:
        case Event::MouseMove:
        case Event::MouseMotion:
        case Event::MouseWheel:
        case Event::MouseDown:
        case Event::MouseUp: applyKeyOrMouse(e, heldBack); break;
        case Event::TouchDown:
        case Event::TouchMove:
        case Event::TouchUp: applyTouch(e); break;
        case Event::Accelerometer: acceleration_ = {e.pos.x, e.pos.y, e.z}; break;
        case Event::KindCount: break;
        }
    }
    queue_.clear();
    // Easing follows the events, so a key pressed this frame already moves its axis: with dt 0.1,
    // D takes horizontal_ from 0 to 0.3.
    float dt = static_cast<float>(engine_.time().unscaledDelta);
    horizontal_ = easeAxis(horizontal_, rawAxis("Horizontal"), dt);
    vertical_ = easeAxis(vertical_, rawAxis("Vertical"), dt);
}

// What lasts one frame starts over; fingers lifted last frame are gone and the rest start this
// frame stationary. While held back, held keys and the right and middle buttons are let go.
void Input::startFrame(bool heldBack) {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    mouseDelta_ = glm::vec2(0.0f);
    scroll_ = glm::vec2(0.0f);
    // Must precede the loop below, which would turn Ended into Stationary and keep lifted fingers
    // forever.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    if (heldBack) {
        // up_ becomes true just for keys that were held, so a long hold-back reports each release
        // once.
        for (int k = 0; k < kKeys; ++k) up_[k] = std::exchange(held_[k], false);
        for (int b = 1; b < 3; ++b) mouseUp_[b] = std::exchange(mouseHeld_[b], false);
    }
}

// While held back, no key and no button but the left one goes down.
void Input::applyKeyOrMouse(const Event& e, bool heldBack) {
    switch (e.kind) {
    case Event::KeyDown:
        if (heldBack) break;
        // A repeated KeyDown for a held key is no new press.
        if (!held_[e.code]) down_[e.code] = true;
        held_[e.code] = true;
        break;
    case Event::KeyUp:
        // A release of a key already let go, as after startFrame held it back, reports nothing.
        if (held_[e.code]) up_[e.code] = true;
        held_[e.code] = false;
        break;
    case Event::MouseMove: mouse_ = e.pos; break;
    // Several events can come in one frame, so they add up: (2, 0) and (3, 1) give (5, 1).
    case Event::MouseMotion: mouseDelta_ += e.pos; break;
    case Event::MouseWheel: scroll_ += e.pos; break;
    case Event::MouseDown:
        if (heldBack && e.code != 0) break;
        if (e.code >= 0 && e.code < 3) {
            if (!mouseHeld_[e.code]) mouseDown_[e.code] = true;
            mouseHeld_[e.code] = true;
        }
        break;
    case Event::MouseUp:
        if (e.code >= 0 && e.code < 3) {
            if (mouseHeld_[e.code]) mouseUp_[e.code] = true;
            mouseHeld_[e.code] = false;
        }
        break;
    default: break;
    }
}

// A finger down again before its lift was seen begins anew in its place; moves and lifts of a
// finger not down are dropped.
void Input::applyTouch(const Event& e) {
    Touch* t = nullptr;
    for (Touch& each : touches_)
        if (each.fingerId == e.code) {
            t = &each;
            break;
        }
    if (e.kind == Event::TouchDown) {
        touched_ = true;
        if (!t) {
            // Adding may move the list's storage and leave pointers into it dangling, so t is not
            // used past this.
            touches_.push_back({e.code, e.pos, glm::vec2(0.0f), TouchPhase::Began});
            return;
        }
        t->position = e.pos;
        t->phase = TouchPhase::Began;
        return;
    }
    if (!t) return;
    // Taken before position changes, and summed: x going 10, 12, 15 in one frame gives 5.
    t->deltaPosition += e.pos - t->position;
    t->position = e.pos;
    // A finger that landed this frame stays Began through its moves, so its start is not missed; a
    // lift overrides even that.
    if (e.kind == Event::TouchUp) t->phase = TouchPhase::Ended;
    else if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

} // namespace engine
