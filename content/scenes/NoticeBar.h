#pragma once
// The scene's notice line (game/flow/Notice) on a canvas of its own above everything else,
// centred low on the screen; it never takes a touch.
namespace engine {
class Engine;
}
class Notice;

namespace content {

// centreY: the line's height above the screen's bottom edge; width and height: the bar's (room
// for one line of text at the default height, two at 100); canvas units.
Notice* buildNoticeBar(engine::Engine& engine, float centreY, float width, float height = 90.0f);

} // namespace content
