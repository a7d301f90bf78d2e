#pragma once
// Where the player has put the HUD's controls for one mode on one screen shape. A control the
// layout does not name stays at its home place, where the HUD builds it. Places are in the safe
// area's canvas units, its lower left corner the origin.
#include "engine/ui/UiRect.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class RectTransform;
}

// The two sets of controls: walking and driving.
enum class HudMode { OnFoot, AtTheWheel };
inline constexpr HudMode kHudModes[] = {HudMode::OnFoot, HudMode::AtTheWheel};

// How the HUD places a part: anchored at a point of the safe area (0..1 each way), the pivot at
// that point of the part (0..1), `position` from the anchor, `size` in canvas units.
struct HomePlace {
    glm::vec2 anchor{0.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    engine::UiRect rectIn(glm::vec2 safeSize) const;
};

// A control the player moved: its centre as a share of the safe area each way (so it keeps its
// place on any screen of its shape) and its size as a multiple of the home size.
struct ControlPlace {
    glm::vec2 centre{0.5f};
    float scale = 1.0f;
    engine::UiRect rectIn(glm::vec2 safeSize, glm::vec2 homeSize) const;
    // The place of a control drawn at rect.
    static ControlPlace of(const engine::UiRect& rect, glm::vec2 safeSize, glm::vec2 homeSize);
    bool operator==(const ControlPlace&) const = default;
};

// The scales a stored place may have; a pinch stays between them too.
inline constexpr float kMinControlScale = 0.25f, kMaxControlScale = 3.0f;

class TouchLayout {
public:
    const ControlPlace* find(std::string_view name) const;
    void set(const std::string& name, ControlPlace place);
    void clear() { places_.clear(); }
    bool empty() const { return places_.empty(); }
    const std::vector<std::pair<std::string, ControlPlace>>& places() const { return places_; }

    // "Name=x|y|scale,Name=x|y|scale": names of letters and digits, x and y 0 to 1, the scale
    // within its bounds. Nothing (the whole text refused) when any entry breaks that.
    std::string toText() const;
    static std::optional<TouchLayout> fromText(std::string_view text);

    bool operator==(const TouchLayout&) const = default;

private:
    std::vector<std::pair<std::string, ControlPlace>> places_; // in the order they were first set
};

// Puts an element at a control's place: moved (anchored at its centre's share of the parent,
// drawn at its scale) or, without a place, back at home as the HUD built it.
void putAt(engine::RectTransform& element, const HomePlace& home, const ControlPlace* moved);
