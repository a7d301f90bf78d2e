/*
 * Adds up frame times on every update, shown or hidden, and closes the window once the sum reaches
 * refreshSeconds. Closing it rewrites the text if the panel is active and then clears the sums.
 */
#include "game/flow/FrameTimeOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>

bool FrameTimeOverlay::shown() const { return panel && panel->activeSelf(); }

void FrameTimeOverlay::Toggle() {
    if (panel) panel->setActive(!panel->activeSelf());
}

void FrameTimeOverlay::update() {
    bool opened = false;
    if (engine::Input::getKeyDown(engine::KeyCode::F3)) {
        Toggle();
        opened = shown();
    }
    // Frame times are gathered while hidden too, so the figures are there the moment it opens.
    float dt = engine::Time::unscaledDeltaTime();
    sum_ += dt;
    worst_ = std::max(worst_, dt);
    ++frames_;
    // The frame that opens the panel ends the window early, so the text is never left over from an
    // earlier showing.
    if (sum_ < refreshSeconds && !opened) return;
    if (shown() && text) {
        const engine::Renderer* renderer = engine::Renderer::current();
        engine::FrameStats stats = renderer ? renderer->stats() : engine::FrameStats{};
        // frames_ is at least 1 here: 30 frames in 0.5 s give 16.7 ms and 60 fps.
        double mean = sum_ / frames_;
        text->text = fmt::format("{:.0f} fps   {:.1f} ms (worst {:.1f} ms)\n{} draw calls   3D view {}x{}",
                                 mean > 0.0 ? 1.0 / mean : 0.0, mean * 1000.0, worst_ * 1000.0f, stats.drawCalls,
                                 stats.renderSize.x, stats.renderSize.y);
    }
    sum_ = 0.0;
    worst_ = 0.0f;
    frames_ = 0;
}
