#pragma once
// An on/off control flipped by a click. Its checkmark graphic is enabled exactly while it is on.
// In a ToggleGroup, turning one on turns the others off, and the last one on cannot be turned
// off unless the group allows it.
#include "engine/core/Weak.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Weak<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEventData& e) override;

protected:
    void onEnable() override { showGraphic(); }
    // Also picks up a checkmark assigned after the toggle was made.
    void lateUpdate() override;
    void onDestroy() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Weak<ToggleGroup> group_;
};

} // namespace engine
