/*
 * Holds an on/off state and keeps a graphic and an optional group in step with it. Clicks and both
 * setters go through set, which may refuse to switch off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::setGroup(ToggleGroup* g) {
    if (g == group_.get()) return;
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
    group_ = g;
    if (g) g->registerToggle(this);
}

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : g->activeToggles()) anotherOn = anotherOn || t != this;
        if (!anotherOn) return;
    }
    if (on == isOn_) return;
    // Stored before the group is told: the toggles it then switches off find this one already on,
    // and so pass the check above that would otherwise keep them on.
    isOn_ = on;
    showGraphic();
    if (on && g) g->toggleTurnedOn(this, notify);
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    showGraphic();
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

} // namespace engine
