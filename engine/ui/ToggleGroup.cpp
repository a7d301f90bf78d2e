/*
 * Holds its toggles by weak reference and switches the others off when one goes on. Membership is
 * changed from the toggle's side, and switching off goes back through the toggle's own set.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (const Weak<Toggle>& w : toggles_)
        if (Toggle* t = w.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, since Toggle::set would otherwise refuse to turn off the last one.
    allowSwitchOff = true;
    for (Toggle* t : activeToggles()) t->set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::registerToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
    // Expired references are swept out along with t.
    std::erase_if(toggles_, [t](const Weak<Toggle>& w) { return !w || w.get() == t; });
}

void ToggleGroup::toggleTurnedOn(Toggle* on, bool notify) {
    for (Toggle* t : activeToggles())
        if (t != on) t->set(false, notify);
}

void ToggleGroup::onDestroy() {
    for (const Weak<Toggle>& w : toggles_)
        if (Toggle* t = w.get(); t && t->group_.get() == this) t->group_ = nullptr;
    toggles_.clear();
}

} // namespace engine
