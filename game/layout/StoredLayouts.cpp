/*
 * Reads and writes one mode's layouts as a single text with a section per screen shape. Both
 * directions split the text through sections; read parses only the section asked for, while write
 * carries the others over as raw text and replaces its own.
 */
#include "game/layout/StoredLayouts.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/StoreKeys.h"

#include <string_view>
#include <utility>
#include <vector>

namespace StoredLayouts {
namespace {

const char* keyOf(HudMode mode) {
    return mode == HudMode::OnFoot ? StoreKeys::TouchLayoutOnFoot : StoreKeys::TouchLayoutAtTheWheel;
}

// The "shape:layout" sections of a key's text, in order; a section without its shape is dropped
// and reported.
std::vector<std::pair<std::string, std::string>> sections(const char* key, std::string_view text) {
    // Holds copies, so the result may outlive the text passed in.
    std::vector<std::pair<std::string, std::string>> out;
    bool damaged = false;
    while (!text.empty()) {
        std::size_t semi = text.find(';');
        std::string_view section = text.substr(0, semi);
        text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
        std::size_t colon = section.find(':');
        // An empty section, as in two semicolons running, counts as damaged too; a single
        // semicolon at the end does not.
        if (colon == 0 || colon == std::string_view::npos) damaged = true;
        else out.emplace_back(std::string(section.substr(0, colon)), std::string(section.substr(colon + 1)));
    }
    if (damaged) engine::Log::error({key, ": a stored touch layout without its screen shape, not used"});
    return out;
}

} // namespace

TouchLayout read(HudMode mode, const ScreenShape& shape) {
    const char* key = keyOf(mode);
    const std::string text = engine::SettingsStore::shared().getString(key);
    for (const auto& [name, body] : sections(key, text)) {
        if (name != shape.key) continue;
        // The first section of the shape decides: if it is damaged, a later one with the same key
        // is not tried.
        if (std::optional<TouchLayout> layout = TouchLayout::fromText(body)) return *layout;
        engine::Log::error({key, ": the touch layout for ", shape.label, " is damaged, the controls are at home"});
        return {};
    }
    return {};
}

void write(HudMode mode, const ScreenShape& shape, const TouchLayout& layout) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const char* key = keyOf(mode);
    std::string text;
    auto add = [&text](const std::string& name, const std::string& body) {
        if (!text.empty()) text += ';';
        text += name + ':' + body;
    };
    // Other shapes are not parsed here, so one whose layout is damaged is still kept as it stands.
    // The shape being written moves to the end.
    for (const auto& [name, body] : sections(key, store.getString(key)))
        if (name != shape.key) add(name, body);
    if (!layout.empty()) add(shape.key, layout.toText());
    // With no shape left the key itself goes, so no empty text stays behind.
    if (text.empty()) store.deleteKey(key);
    else store.setString(key, text);
    store.save();
}

} // namespace StoredLayouts
