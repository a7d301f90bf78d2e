#include "engine/render/GlRenderTarget.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {
namespace {

bool makeFramebuffer(unsigned& fbo, unsigned* rb, int w, int h, int samples) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error(fmt::format("Render target {}x{} with {} samples is incomplete (0x{:x})", w, h, samples, status));
        return false;
    }
    return true;
}

} // namespace

GlRenderTarget::~GlRenderTarget() { release(); }

void GlRenderTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(4, buffers_);
    drawFbo_ = resolveFbo_ = 0;
    for (unsigned& b : buffers_) b = 0;
    width_ = height_ = samples_ = 0;
}

bool GlRenderTarget::ensure(int width, int height, int samples) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (drawFbo_ && width == width_ && height == height_ && samples == samples_) return true;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    bool ok = makeFramebuffer(drawFbo_, buffers_, width, height, samples);
    if (ok && samples > 0) ok = makeFramebuffer(resolveFbo_, buffers_ + 2, width, height, 0);
    return ok;
}

void GlRenderTarget::bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

void GlRenderTarget::resolve() const {
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    }
}

} // namespace engine
