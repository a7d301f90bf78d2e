#pragma once
// The offscreen framebuffer the 3D views draw into, at the render size. With several samples it
// is multisampled and resolved into a plain one; the plain one's colour is a texture, so a
// post-process pass can read it.
namespace engine {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Recreates the buffers when the size or sample count changed; false if incomplete (logged).
    bool ensure(int width, int height, int samples);
    void bindForDrawing() const;
    // Resolves the samples (when multisampled) and leaves the plain framebuffer bound for reading.
    void resolve() const;
    // The plain framebuffer's colour (resolve first when multisampled).
    unsigned colorTexture() const { return colorTex_; }
    // The plain framebuffer, to read the resolved colour from.
    unsigned resolvedFramebuffer() const { return resolveFbo_ ? resolveFbo_ : drawFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The context it was made in is gone: forgets the buffers without deleting them; the next
    // ensure() makes them again.
    void forget();

private:
    void release();
    unsigned drawFbo_ = 0;      // what the frame draws into
    unsigned resolveFbo_ = 0;   // 0 when drawFbo_ is single-sampled
    unsigned buffers_[3] = {};  // renderbuffers: depth, and with samples the multisampled colour
    unsigned colorTex_ = 0;     // colour of the single-sampled framebuffer
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};

} // namespace engine
