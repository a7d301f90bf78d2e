#pragma once
// The 32 object layers and their names. "Default" is 0 and "Ignore Raycast" is 2.
#include <cstdint>
#include <string>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr LayerMask kAll = 0xffffffffu;

    // -1 when no layer has that name.
    static int nameToLayer(const std::string& name);
    static std::string layerToName(int layer);
    // Names a layer (4 to 31 are free for the game). Returns false for a bad index.
    static bool registerLayer(int layer, const std::string& name);
    static LayerMask mask(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
};

} // namespace engine
