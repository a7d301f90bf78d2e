/*
 * Keeps a framebuffer with colour and depth for drawing, and a texture that ends up with the
 * colour for reading. With one sample the texture is attached directly; with several, drawing goes
 * to renderbuffers and resolve copies the colour into the texture through a second framebuffer. A
 * successful ensure comes before the other calls, and as a rebuild changes the bound framebuffer,
 * bindForDrawing has to follow it.
 */
#include "engine/render/GlRenderTarget.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {
namespace {

bool complete(int w, int h, int samples) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::error(fmt::format("Render target {}x{} with {} samples is incomplete (0x{:x})", w, h, samples, status));
    return false;
}

void attachRenderbuffer(unsigned rb, GLenum attachment, GLenum format, int w, int h, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // Zero samples gives ordinary single-sampled storage, so one call serves both kinds of target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
}

} // namespace

GlRenderTarget::~GlRenderTarget() { release(); }

void GlRenderTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(3, buffers_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    forget();
}

void GlRenderTarget::forget() {
    drawFbo_ = resolveFbo_ = colorTex_ = 0;
    for (unsigned& b : buffers_) b = 0;
    width_ = height_ = samples_ = 0;
}

bool GlRenderTarget::ensure(int width, int height, int samples) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // One sample or fewer becomes 0, and more are capped: with a limit of 4, asking for 8 gives 4.
    // The test below compares the capped value, so asking for 8 again does not rebuild the target.
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (drawFbo_ && width == width_ && height == height_ && samples == samples_) return true;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenRenderbuffers(3, buffers_);
    glGenTextures(1, &colorTex_);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level; the default minifying filter expects mip levels and would
    // leave it incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (samples > 0) attachRenderbuffer(buffers_[1], GL_COLOR_ATTACHMENT0, GL_RGBA8, width, height, samples);
    else glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    // Depth takes the colour's sample count, since a framebuffer with mixed counts is incomplete.
    attachRenderbuffer(buffers_[0], GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, width, height, samples);
    if (!complete(width, height, samples)) return false;
    if (samples == 0) return true;
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    return complete(width, height, 0);
}

void GlRenderTarget::bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

void GlRenderTarget::resolve() const {
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // A blit from a multisampled source needs equal rectangles on both sides, so this copy
        // cannot scale.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    }
}

} // namespace engine
