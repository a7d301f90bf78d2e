/*
 * Keeps the list of enabled labels, which the renderer walks for each camera; enabling adds a
 * label and disabling removes it.
 */
#include "engine/render/TextLabel3D.h"

#include "engine/render/LiveList.h"

namespace engine {
namespace {
LiveList<TextLabel3D>& live() {
    static LiveList<TextLabel3D> list;
    return list;
}
} // namespace

const std::vector<TextLabel3D*>& TextLabel3D::all() { return live().items(); }
void TextLabel3D::onEnable() { live().add(this); }
void TextLabel3D::onDisable() { live().remove(this); }

} // namespace engine
