#include "platform/virtual_input/VirtualInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace platform {
namespace {
VirtualInput* g_virtual = nullptr;
}

VirtualInput::VirtualInput(engine::Engine& engine) : engine_(engine) {
    g_virtual = this;
    engine_.addSubsystem(this);
}

VirtualInput::~VirtualInput() {
    engine_.removeSubsystem(this);
    if (g_virtual == this) g_virtual = nullptr;
}

VirtualInput* VirtualInput::current() { return g_virtual; }

bool VirtualInput::getKeyDown(engine::KeyCode key) {
    if (engine::Input::getKeyDown(key)) return true;
    return g_virtual && g_virtual->pressed_.count(key) > 0;
}

void VirtualInput::pressKey(engine::KeyCode key) {
    if (g_virtual) g_virtual->pressed_.insert(key);
}

float VirtualInput::getAxis(const std::string& name) {
    if (!g_virtual) return 0.0f;
    if (auto it = g_virtual->sources_.find(name); it != g_virtual->sources_.end()) return it->second();
    auto it = g_virtual->values_.find(name);
    return it == g_virtual->values_.end() ? 0.0f : it->second;
}

void VirtualInput::setAxis(const std::string& name, float value) {
    if (g_virtual) g_virtual->values_[name] = value;
}

void VirtualInput::setAxisSource(const std::string& name, std::function<float()> source) {
    if (!g_virtual) return;
    if (source) g_virtual->sources_[name] = std::move(source);
    else g_virtual->sources_.erase(name);
}

void VirtualInput::frameEnd() { pressed_.clear(); }

} // namespace platform
