#pragma once
// The scene's notice line (game/flow/Notice) on a canvas of its own above everything else, low on
// the screen where the scene leaves room for it; it never takes a touch.
#include "content/scenes/UiKit.h"

namespace engine {
class Engine;
}
class Notice;

namespace content {

// place: the bar's in the canvas's safe area (room for one line of text at a height of 90, two
// at 100).
Notice* buildNoticeBar(engine::Engine& engine, const ui::Place& place);

} // namespace content
