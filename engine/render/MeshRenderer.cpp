#include "engine/render/MeshRenderer.h"

#include "engine/render/LiveList.h"

namespace engine {
namespace {
LiveList<MeshRenderer>& live() {
    static LiveList<MeshRenderer> list;
    return list;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return live().items(); }
void MeshRenderer::onEnable() { live().add(this); }
void MeshRenderer::onDisable() { live().remove(this); }

} // namespace engine
