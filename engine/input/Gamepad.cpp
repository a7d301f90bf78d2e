/*
 * Turns queued pad events into one merged state that stays fixed until the next frameBegin. The
 * injection methods only append to the queue; frameBegin clears the last frame's edges, applies
 * the events in order to per-device state, then merges the axes and decides whether the player is
 * on the pad or the screen. The static readers look at the merged arrays of the current instance,
 * and read false or 0 when there is none.
 */
#include "engine/input/Gamepad.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// A stick's dead zone is round, so a push along a diagonal starts as softly as along an axis.
glm::vec2 deadZoned(glm::vec2 raw) {
    // Length is scaled and direction kept: (0.6, 0) gives 0.4 / 0.8, so (0.5, 0). A corner push of
    // (1, 1) is longer than 1 and is capped to about (0.71, 0.71). Past the test below m is above
    // 0, so the division holds.
    float m = glm::length(raw);
    if (m <= Gamepad::kStickDeadZone) return glm::vec2(0.0f);
    float scaled = std::min(1.0f, (m - Gamepad::kStickDeadZone) / (1.0f - Gamepad::kStickDeadZone));
    return raw / m * scaled;
}

float deadZonedTrigger(float raw) {
    if (raw <= Gamepad::kTriggerDeadZone) return 0.0f;
    return std::min(1.0f, (raw - Gamepad::kTriggerDeadZone) / (1.0f - Gamepad::kTriggerDeadZone));
}

int idx(PadButton b) { return static_cast<int>(b); }
// Count and None share one number, so both fail here. Callers test this before indexing an array
// with the button.
bool validButton(PadButton b) { return idx(b) >= 0 && idx(b) < static_cast<int>(PadButton::Count); }
bool validAxis(PadAxis a) { return static_cast<int>(a) >= 0 && a < PadAxis::Count; }

} // namespace

Gamepad::Gamepad(Engine& engine) : CurrentSubsystem(engine, SubsystemOrder::Gamepad) {}

Gamepad::~Gamepad() = default;

bool Gamepad::connected() { return current() && !current()->devices_.empty(); }
bool Gamepad::inUse() { return current() && current()->inUse_; }
bool Gamepad::heldByUi() { return current() && current()->heldByUi_; }
bool Gamepad::getButton(PadButton b) { return current() && validButton(b) && current()->held_[idx(b)]; }
bool Gamepad::getButtonDown(PadButton b) { return current() && validButton(b) && current()->down_[idx(b)]; }
bool Gamepad::getButtonUp(PadButton b) { return current() && validButton(b) && current()->up_[idx(b)]; }

float Gamepad::axis(PadAxis a) {
    return current() && validAxis(a) ? current()->axes_[static_cast<std::size_t>(a)] : 0.0f;
}

glm::vec2 Gamepad::leftStick() { return {axis(PadAxis::LeftX), axis(PadAxis::LeftY)}; }
glm::vec2 Gamepad::rightStick() { return {axis(PadAxis::RightX), axis(PadAxis::RightY)}; }

void Gamepad::connect(int device) { queue_.push_back({Event::Connect, device}); }
void Gamepad::disconnect(int device) { queue_.push_back({Event::Disconnect, device}); }
void Gamepad::buttonDown(int device, PadButton b) {
    if (validButton(b)) queue_.push_back({Event::ButtonDown, device, idx(b)});
}
void Gamepad::buttonUp(int device, PadButton b) {
    if (validButton(b)) queue_.push_back({Event::ButtonUp, device, idx(b)});
}
void Gamepad::axisMotion(int device, PadAxis a, float value) {
    // The finite test is needed as well as the clamp, since std::clamp would let a NaN through.
    if (validAxis(a) && std::isfinite(value))
        queue_.push_back({Event::Axis, device, static_cast<int>(a), std::clamp(value, -1.0f, 1.0f)});
}
void Gamepad::releaseAll() { queue_.push_back({Event::ReleaseAll}); }

void Gamepad::inject(const Event& e) {
    const bool button = e.kind == Event::ButtonDown || e.kind == Event::ButtonUp;
    // apply() indexes its arrays with code unchecked, so the range must be tested here. The
    // negated comparison also refuses a NaN value.
    if (e.kind < 0 || e.kind >= Event::KindCount || (button && (e.code < 0 || e.code >= kButtons)) ||
        (e.kind == Event::Axis && (e.code < 0 || e.code >= kAxes || !(std::abs(e.value) <= 1.0f))))
        return;
    queue_.push_back(e);
}

// The pointer lasts only until devices_ gains or loses an entry, so apply() looks the device up
// again after adding one.
Gamepad::Device* Gamepad::find(int device) {
    for (Device& d : devices_)
        if (d.id == device) return &d;
    return nullptr;
}

bool Gamepad::anyHeld(int button) const {
    return std::any_of(devices_.begin(), devices_.end(),
                       [button](const Device& d) { return d.held[static_cast<std::size_t>(button)]; });
}

void Gamepad::apply(const Event& e) {
    switch (e.kind) {
    case Event::Connect:
        // A repeated connect keeps the device's held state. A new pad holds nothing, so the edge
        // pass below can be skipped.
        if (!find(e.device)) devices_.push_back({e.device});
        return;
    case Event::Disconnect:
        // Breaks rather than returns, so that the pass below reports as released what only this
        // pad was holding.
        std::erase_if(devices_, [&](const Device& d) { return d.id == e.device; });
        break;
    case Event::ReleaseAll:
        for (Device& d : devices_) {
            d.held.fill(false);
            d.axes.fill(0.0f);
        }
        break;
    case Event::ButtonDown:
    case Event::ButtonUp:
        // Input from a pad the backend never announced still counts: it is plainly there.
        if (!find(e.device)) devices_.push_back({e.device});
        find(e.device)->held[static_cast<std::size_t>(e.code)] = e.kind == Event::ButtonDown;
        break;
    case Event::Axis:
        if (!find(e.device)) devices_.push_back({e.device});
        find(e.device)->axes[static_cast<std::size_t>(e.code)] = e.value;
        break;
    case Event::KindCount: return;
    }
    // A press that comes and goes within one frame still shows as down and up.
    for (int b = 0; b < kButtons; ++b) {
        // Compared after each event, not once per frame. If one pad already holds A, a second pad
        // pressing it gives no new down, and up comes only when the last pad lets go.
        bool now = anyHeld(b);
        if (now && !held_[b]) down_[b] = true;
        if (!now && held_[b]) up_[b] = true;
        held_[b] = now;
    }
}

void Gamepad::mergeAxes() {
    axes_.fill(0.0f);
    auto stick = [this](PadAxis x, PadAxis y) {
        glm::vec2 best(0.0f);
        for (const Device& d : devices_) {
            // A stick is taken whole from one pad, so x and y of different pads never mix. On a
            // tie the pad earlier in the list wins.
            glm::vec2 v = deadZoned({d.axes[static_cast<std::size_t>(x)], d.axes[static_cast<std::size_t>(y)]});
            if (glm::length(v) > glm::length(best)) best = v;
        }
        axes_[static_cast<std::size_t>(x)] = best.x;
        axes_[static_cast<std::size_t>(y)] = best.y;
    };
    stick(PadAxis::LeftX, PadAxis::LeftY);
    stick(PadAxis::RightX, PadAxis::RightY);
    for (PadAxis t : {PadAxis::LeftTrigger, PadAxis::RightTrigger}) {
        float best = 0.0f;
        for (const Device& d : devices_) best = std::max(best, deadZonedTrigger(d.axes[static_cast<std::size_t>(t)]));
        axes_[static_cast<std::size_t>(t)] = best;
    }
}

void Gamepad::frameBegin() {
    down_.fill(false);
    up_.fill(false);
    // Kept to spot an axis that leaves 0 in this frame. A stick merely held steady does not count
    // as a move, so a touch can take over while it is still pushed.
    const std::array<float, kAxes> before = axes_;
    for (const Event& e : queue_) apply(e);
    queue_.clear();
    // Must follow the queue: axis events store only raw positions, and the last one of the frame
    // counts.
    mergeAxes();

    bool padMoved = std::any_of(down_.begin(), down_.end(), [](bool d) { return d; });
    for (int a = 0; a < kAxes; ++a)
        if (axes_[static_cast<std::size_t>(a)] != 0.0f && before[static_cast<std::size_t>(a)] == 0.0f) padMoved = true;
    bool screenTouched = Input::getMouseButtonDown(0);
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::getTouch(i).phase == TouchPhase::Began) screenTouched = true;
    // When both happen in one frame the pad wins; with neither, the earlier answer stands.
    if (padMoved) inUse_ = true;
    else if (screenTouched) inUse_ = false;
    // Comes last so that it overrides a press made in the same frame in which the last pad went
    // away.
    if (devices_.empty()) inUse_ = false;
}

} // namespace engine
