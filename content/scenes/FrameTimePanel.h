#pragma once
// The frame-time overlay's panel (F3), on a canvas of its own over every other one. It is
// made once per run and survives scene changes, so it works in every scene.
namespace engine {
class Engine;
}
class FrameTimeOverlay;

namespace content {

FrameTimeOverlay* buildFrameTimePanel(engine::Engine& engine);

} // namespace content
