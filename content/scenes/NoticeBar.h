#pragma once
// The scene's notice line (game/flow/Notice) on a canvas of its own above everything else, low
// in the middle of the screen; it never takes a touch.
namespace engine {
class Engine;
}
class Notice;

namespace content {

Notice* buildNoticeBar(engine::Engine& engine);

} // namespace content
