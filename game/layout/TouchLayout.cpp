/*
 * Converts between the three forms of a control's place: the HUD's anchored home, the player's
 * centre and scale, and the stored text. Both kinds of place yield rectangles in the same units,
 * so they can be compared, and putAt applies either to a live element. Parsing is all or nothing:
 * one bad entry refuses the whole layout.
 */
#include "game/layout/TouchLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool isName(std::string_view s) {
    // Letters and digits alone keep the text's own separators out of names. The unsigned char
    // matters because isalnum is undefined for negative values.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// "x|y|scale" or nothing.
std::optional<ControlPlace> placeFromText(std::string_view text) {
    float v[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t bar = text.find('|');
        // A bar must follow each of the first two numbers and none may follow the third, so both
        // \"1|1\" and \"1|1|1|1\" are refused.
        if ((i < 2) != (bar != std::string_view::npos)) return std::nullopt;
        std::optional<float> n = engine::textToNumber(text.substr(0, bar));
        if (!n) return std::nullopt;
        v[i] = *n;
        text = i < 2 ? text.substr(bar + 1) : std::string_view{};
    }
    if (!within(v[0], 0.0f, 1.0f) || !within(v[1], 0.0f, 1.0f) || !within(v[2], kMinControlScale, kMaxControlScale))
        return std::nullopt;
    return ControlPlace{{v[0], v[1]}, v[2]};
}

} // namespace

engine::UiRect HomePlace::rectIn(glm::vec2 safeSize) const {
    // On a safe area of 2400x1080, anchor and pivot (1, 0), position (-60, 60) and size 200x200
    // give a lower left corner of (2140, 60).
    glm::vec2 min = anchor * safeSize + position - pivot * size;
    return {min, min + size};
}

engine::UiRect ControlPlace::rectIn(glm::vec2 safeSize, glm::vec2 homeSize) const {
    glm::vec2 c = centre * safeSize, half = homeSize * scale * 0.5f;
    return {c - half, c + half};
}

ControlPlace ControlPlace::of(const engine::UiRect& rect, glm::vec2 safeSize, glm::vec2 homeSize) {
    // The scale comes from the width alone, which suits controls resized evenly; homeSize.x must
    // not be zero.
    return {rect.center() / safeSize, rect.width() / homeSize.x};
}

// The pointer goes into places_, so copy the place before calling set or clear.
const ControlPlace* TouchLayout::find(std::string_view name) const {
    for (const auto& [n, p] : places_)
        if (n == name) return &p;
    return nullptr;
}

void TouchLayout::set(const std::string& name, ControlPlace place) {
    for (auto& [n, p] : places_)
        if (n == name) {
            // Replacing in place keeps the order, and so the stored text, steady when a control is
            // moved again.
            p = place;
            return;
        }
    places_.emplace_back(name, place);
}

std::string TouchLayout::toText() const {
    std::string out;
    for (const auto& [name, p] : places_) {
        if (!out.empty()) out += ',';
        out += name + '=' + engine::numberToText(p.centre.x) + '|' + engine::numberToText(p.centre.y) + '|' +
               engine::numberToText(p.scale);
    }
    return out;
}

std::optional<TouchLayout> TouchLayout::fromText(std::string_view text) {
    TouchLayout layout;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Needed because the loop would otherwise end here and accept the text.
        if (comma != std::string_view::npos && text.empty()) return std::nullopt; // a trailing comma
        std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos || !isName(entry.substr(0, eq))) return std::nullopt;
        std::optional<ControlPlace> place = placeFromText(entry.substr(eq + 1));
        if (!place) return std::nullopt;
        std::string name(entry.substr(0, eq));
        if (layout.find(name)) return std::nullopt; // a control named twice
        layout.set(name, *place);
    }
    return layout;
}

void putAt(engine::RectTransform& element, const HomePlace& home, const ControlPlace* moved) {
    if (moved) {
        element.setAnchors(moved->centre, moved->centre);
        element.setPivot(glm::vec2(0.5f));
        // The size stays the home size and the transform does the scaling; changing both would
        // apply the scale twice.
        element.setSizeDelta(home.size);
        element.setAnchoredPosition(glm::vec2(0.0f));
        element.transform().setLocalScale(glm::vec3(moved->scale, moved->scale, 1.0f));
    } else {
        // Everything the other branch sets is set again, scale included, so a control sent home
        // keeps nothing of its moved place.
        element.setAnchors(home.anchor, home.anchor);
        element.setPivot(home.pivot);
        element.setSizeDelta(home.size);
        element.setAnchoredPosition(home.position);
        element.transform().setLocalScale(glm::vec3(1.0f));
    }
}
