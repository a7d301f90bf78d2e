/*
 * Chooses the backend: the null device needs no window, while the GL device takes over one that
 * has to open first.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/render/GlDevice.h"
#include "engine/render/NullDevice.h"

namespace engine {

std::unique_ptr<GraphicsDevice> createGraphicsDevice(GraphicsBackend backend, const WindowOptions& window) {
    if (backend == GraphicsBackend::Null) return std::make_unique<NullDevice>();
    std::unique_ptr<Window> w = Window::open(window);
    if (!w) return nullptr;
    return GlDevice::create(std::move(w));
}

} // namespace engine
