/*
 * Keeps the enabled lights in one function-local list, created on first use, and searches it
 * afresh for each main() call.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
LiveList<Light>& live() {
    static LiveList<Light> list;
    return list;
}
} // namespace

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    Light* best = nullptr;
    // Of equally bright lights the first enabled wins; with none enabled, best stays null.
    for (Light* l : live().items())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

const std::vector<Light*>& Light::all() { return live().items(); }
void Light::onEnable() { live().add(this); }
void Light::onDisable() { live().remove(this); }

} // namespace engine
