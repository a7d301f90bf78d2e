/*
 * Keeps enabled listeners in a list in the order they were enabled: current() returns the last,
 * and disabling erases one wherever it stands, so the previous one takes over again.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<AudioListener*>& enabledListeners() {
    static std::vector<AudioListener*> list;
    return list;
}
} // namespace

AudioListener* AudioListener::current() {
    auto& list = enabledListeners();
    return list.empty() ? nullptr : list.back();
}

void AudioListener::onEnable() { enabledListeners().push_back(this); }

void AudioListener::onDisable() {
    auto& list = enabledListeners();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace engine
