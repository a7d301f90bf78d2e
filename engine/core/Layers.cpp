/*
 * Keeps one process-wide table of layer names, built on first use, which registerLayer changes and
 * both lookups read.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a{};
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
} // namespace

int Layers::nameToLayer(const std::string& name) {
    // Unnamed slots hold an empty string, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    // The lowest index wins when two layers share a name.
    for (int i = 0; i < kCount; ++i)
        if (names()[i] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return names()[layer];
}

bool Layers::registerLayer(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount || name.empty()) return false;
    names()[layer] = name;
    return true;
}

} // namespace engine
