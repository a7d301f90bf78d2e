/*
 * One query object serves every pass in turn: begin closes whichever pass is open, and end adds
 * the result to that pass's sum, so a pass may run several times a frame.
 */
#include "engine/render/GlFragmentCounter.h"

#include <epoxy/gl.h>

namespace engine {

GlFragmentCounter::~GlFragmentCounter() {
    if (query_) glDeleteQueries(1, &query_);
}

bool GlFragmentCounter::enable(bool on, bool gles) {
    enabled_ = on && !gles;
    if (enabled_ && !query_) glGenQueries(1, &query_);
    // Turning the counter off succeeds on ES too; only asking for counts there returns false.
    return enabled_ || !on;
}

void GlFragmentCounter::beginFrame() {
    for (std::int64_t& c : counts_) c = 0;
}

void GlFragmentCounter::endFrame() {
    if (!enabled_) return;
    end();
    last_ = {counts_[kShadow], counts_[kOpaque], counts_[kSky], counts_[kPost], counts_[kOverlay]};
}

void GlFragmentCounter::begin(Pass pass) {
    if (!enabled_) return;
    end();
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    active_ = pass;
}

void GlFragmentCounter::end() {
    if (!enabled_ || active_ < 0) return;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint passed = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &passed);
    counts_[active_] += passed;
    active_ = -1;
}

} // namespace engine
