#pragma once
// Makes its toggles exclusive: at most one is on (exactly one once any is on, unless
// allowSwitchOff).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    // Turns every toggle of the group off, notifying; allowed whatever allowSwitchOff says.
    void setAllTogglesOff(bool notify = true);

protected:
    void onDestroy() override;

private:
    friend class Toggle;
    void registerToggle(Toggle* t);
    void unregisterToggle(Toggle* t);
    // t was turned on: every other toggle goes off.
    void toggleTurnedOn(Toggle* t, bool notify);

    std::vector<Weak<Toggle>> toggles_;
};

} // namespace engine
