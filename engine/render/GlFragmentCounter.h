#pragma once
// Counts the fragments that pass the depth test, pass by pass, with samples-passed queries
// (desktop OpenGL; OpenGL ES counts no samples). Each pass's query is read back when the pass
// ends, which waits for the GPU: a measuring aid, off unless asked for.
#include "engine/render/DrawData.h"

namespace engine {

class GlFragmentCounter {
public:
    enum Pass { kShadow, kOpaque, kSky, kPost, kOverlay };

    ~GlFragmentCounter();
    // False where the context has no counting query (then it stays off).
    bool enable(bool on, bool gles);
    bool enabled() const { return enabled_; }
    void beginFrame();
    // The frame's counts become the last frame's.
    void endFrame();
    void begin(Pass pass);
    void end();
    const FragmentCounts& lastFrame() const { return last_; }
    // The GL context went away with the query: a new one is made in the new context.
    void forget() {
        query_ = 0;
        active_ = -1;
        if (enabled_) enable(true, false);
    }

private:
    bool enabled_ = false;
    unsigned query_ = 0;
    int active_ = -1;
    std::int64_t counts_[5] = {};
    FragmentCounts last_;
};

} // namespace engine
