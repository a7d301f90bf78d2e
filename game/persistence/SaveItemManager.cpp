#include "game/persistence/SaveItemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Transform.h"

#include <optional>
#include <vector>

SaveItemManager* SaveItemManager::instance = nullptr;

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Three numbers separated by "|", or nothing.
std::optional<glm::vec3> threeNumbers(const std::string& text) {
    std::vector<std::string> parts = split(text, '|');
    if (parts.size() != 3) return std::nullopt;
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        auto n = engine::textToNumber(parts[static_cast<std::size_t>(i)]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return v;
}

std::string join(glm::vec3 v) {
    return engine::numberToText(v.x) + "|" + engine::numberToText(v.y) + "|" + engine::numberToText(v.z);
}

} // namespace

void SaveItemManager::awake() { instance = this; }

void SaveItemManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

std::string SaveItemManager::Vec3ToString(glm::vec3 pos) { return join(pos); }

glm::vec3 SaveItemManager::StringToVec3(const std::string& pos) {
    // A piece that is not a number gives the zero vector as well: only a damaged store holds one.
    return threeNumbers(pos).value_or(glm::vec3(0.0f));
}

std::string SaveItemManager::TransformItemToString(const engine::Transform& item) {
    return join(item.position()) + "#" + join(item.eulerAngles());
}

bool SaveItemManager::StringToSetTransform(engine::Transform& item, const std::string& save) {
    std::vector<std::string> halves = split(save, '#');
    std::optional<glm::vec3> pos, rot;
    if (halves.size() >= 2) {
        pos = threeNumbers(halves[0]);
        rot = threeNumbers(halves[1]);
    }
    if (!pos || !rot) {
        item.gameObject().setActive(false);
        return false;
    }
    item.setPosition(*pos);
    item.setEulerAngles(*rot);
    return true;
}

void SaveItemManager::SaveItems() {
    // The world save is not written yet: leaving a car stores nothing so far.
}
