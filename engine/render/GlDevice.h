#pragma once
// The OpenGL ES 3.0 / OpenGL 3.3 device: draws the frame into an offscreen target at the render
// size (sky, meshes with light, fog and shadow map, labels, overlay), reads it back for captures
// and scales it into the window.
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlRenderTarget.h"
#include "engine/render/GraphicsDevice.h"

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
    void renderShadowMap(const ShadowSetup& shadow, const std::vector<MeshBatch>& batches,
                         const std::vector<MeshInstance>& instances, bool instanced) override;
    void drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                    bool instanced) override;
    void updateAtlas(int size, const std::vector<std::uint8_t>& pixels, unsigned version) override;
    void drawOverlay(const std::vector<OverlayVertex>& vertices, const glm::mat4& matrix, bool depthTest) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void present() override;

private:
    explicit GlDevice(std::unique_ptr<Window> window);
    bool init();
    void drawBatches(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances, bool instanced);
    void ensureShadowMap(int size);

    std::unique_ptr<Window> window_;
    GlProgram scene_, depth_, sky_, overlay_;
    GlRenderTarget target_;
    GlMeshCache meshes_;
    ViewSetup view_;
    unsigned instanceVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned shadowTex_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 0;
    unsigned atlasTex_ = 0;
    unsigned atlasVersion_ = 0;
    std::int64_t frame_ = 0;
    bool reportedError_ = false;
};

} // namespace engine
