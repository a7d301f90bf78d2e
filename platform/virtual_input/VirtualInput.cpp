/*
 * Keeps one frame's pressed key codes and the named axes on the current VirtualInput, which the
 * static calls reach through current(). Without a current one, key reads fall back to the
 * keyboard, axes read zero and writes do nothing.
 */
#include "platform/virtual_input/VirtualInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace platform {

VirtualInput::VirtualInput(engine::Engine& engine) : CurrentSubsystem(engine, engine::SubsystemOrder::VirtualInput) {}

VirtualInput::~VirtualInput() = default;

bool VirtualInput::getKeyDown(engine::KeyCode key) {
    if (engine::Input::getKeyDown(key)) return true;
    return current() && current()->pressed_.count(key) > 0;
}

void VirtualInput::pressKey(engine::KeyCode key) {
    if (current()) current()->pressed_.insert(key);
}

float VirtualInput::getAxis(const std::string& name) {
    if (!current()) return 0.0f;
    // A source hides the value stored by setAxis without erasing it, so that value reads again
    // once the source is removed.
    if (auto it = current()->sources_.find(name); it != current()->sources_.end()) return it->second();
    auto it = current()->values_.find(name);
    return it == current()->values_.end() ? 0.0f : it->second;
}

void VirtualInput::setAxis(const std::string& name, float value) {
    if (current()) current()->values_[name] = value;
}

void VirtualInput::setAxisSource(const std::string& name, std::function<float()> source) {
    if (!current()) return;
    if (source) current()->sources_[name] = std::move(source);
    else current()->sources_.erase(name);
}

void VirtualInput::frameEnd() { pressed_.clear(); }

} // namespace platform
