#pragma once
// The OpenGL ES 3.0 / OpenGL 3.3 device: draws the 3D views into an offscreen target at the
// render size (meshes with light, fog and shadow map, the sky where they left the background,
// labels), with one colour and depth clear a frame. The still casters' shadow depth is kept in a
// wider map of its own and copied into each frame's map under the moving casters. The views then go to the window's own
// framebuffer in one pass (resolved, scaled to the screen, or through the edge filter), the
// overlay is drawn there at full resolution, read back for captures and shown.
#include "engine/render/GlFragmentCounter.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderTarget.h"
#include "engine/render/GlStreamBuffer.h"
#include "engine/render/GraphicsDevice.h"

#include <unordered_map>

namespace engine {

class GlDevice : public GraphicsDevice {
public:
    // Null when the shaders do not build (logged).
    static std::unique_ptr<GlDevice> create(std::unique_ptr<Window> window);
    ~GlDevice() override;

    glm::ivec2 windowSize() const override;
    void setFullScreen(bool fullScreen) override;
    void beginFrame(int width, int height, int samples) override;
    void beginView(const ViewSetup& view) override;
    void renderShadowCache(const ShadowSetup& cache, const std::vector<MeshBatch>& batches,
                           const std::vector<MeshInstance>& instances, bool instanced) override;
    bool hasShadowCache(int size) const override { return cache_.size == size; }
    void renderShadowMap(const ShadowSetup& shadow, const std::vector<MeshBatch>& batches,
                         const std::vector<MeshInstance>& instances, bool instanced) override;
    void drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                    bool instanced) override;
    void updateAtlas(int size, const std::vector<std::uint8_t>& pixels, unsigned version) override;
    void beginOverlay(int width, int height, bool edgeFilter) override;
    void drawOverlay(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayRun>& runs,
                     const glm::mat4& matrix, bool depthTest) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void present() override;
    bool cheapMultisampling() const override { return !softwareRasteriser_; }
    bool countFragments(bool on) override { return fragments_.enable(on, window_->isGles()); }
    FragmentCounts fragmentCounts() const override { return fragments_.lastFrame(); }
    // Times the streamed instance and overlay vertex buffers were allocated (growth included).
    int streamAllocations() const { return instances_.allocations() + overlayVertices_.allocations(); }

private:
    explicit GlDevice(std::unique_ptr<Window> window);
    bool init();
    // After a lost context: forgets every GL object (they went with it) and makes the fixed ones
    // again; meshes, pictures, the atlas and the targets are made again when next used.
    void remakeGlObjects();
    void drawBatches(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances, bool instanced);
    // A depth texture with its framebuffer, for the shadow maps.
    struct DepthMap {
        unsigned texture = 0, fbo = 0;
        int size = 0;
    };
    void ensureDepthMap(DepthMap& map, int size);
    void drawDepth(const ShadowSetup& shadow, const std::vector<MeshBatch>& batches,
                   const std::vector<MeshInstance>& instances, bool instanced);
    void drawSky();
    // The GL texture of a Textures id, uploaded on first use with its mip levels made on the CPU.
    unsigned imageTexture(int id);
    // Binds where the frame is now: the 3D target, or the window once the overlay began.
    void bindFrame() const;

    std::unique_ptr<Window> window_;
    // The edge filter where an edge is: its mask of tiles, then the filter over the set tiles.
    void filterEdges();

    GlProgram scene_, depth_, sky_, edgeMask_, edgeTiles_, overlay_;
    unsigned maskTex_ = 0, maskFbo_ = 0;
    glm::ivec2 maskSize_{0};
    GlRenderTarget target_;   // the 3D views at the render size
    bool onScreen_ = false;   // the overlay began: the frame is in the window's framebuffer
    glm::ivec2 screenSize_{0};
    bool firstView_ = true;   // no view drawn yet this frame: its depth is still clear
    bool softwareRasteriser_ = false;
    GlMeshCache meshes_;
    ViewSetup view_;
    GlStreamBuffer instances_{1 << 20};
    GlStreamBuffer overlayVertices_{1 << 20};
    unsigned overlayVao_ = 0;
    unsigned emptyVao_ = 0;
    DepthMap shadow_;   // this frame's map
    DepthMap cache_;    // the still casters' kept map
    GlFragmentCounter fragments_;
    unsigned atlasTex_ = 0;
    unsigned atlasVersion_ = 0;
    std::unordered_map<int, unsigned> images_;
    std::int64_t frame_ = 0;
    bool reportedError_ = false;
};

} // namespace engine
