#pragma once
// The headless graphics device: draws nothing but counts the draw calls the GL device would
// issue, records the image textures the overlay would bind, and reads back a black frame of
// the screen size so captures still produce a file.
#include "engine/render/GraphicsDevice.h"

namespace engine {

class NullDevice : public GraphicsDevice {
public:
    glm::ivec2 windowSize() const override { return {0, 0}; }
    void setFullScreen(bool) override {}
    void beginFrame(int width, int height, int samples) override;
    void beginView(const ViewSetup&) override {}
    void renderShadowCache(const ShadowSetup& cache, const std::vector<MeshBatch>& batches,
                           const std::vector<MeshInstance>&, bool instanced) override;
    bool hasShadowCache(int size) const override { return cacheSize_ == size; }
    void renderShadowMap(const ShadowSetup&, const std::vector<MeshBatch>& batches,
                         const std::vector<MeshInstance>&, bool instanced) override;
    void drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                    bool instanced) override;
    void updateAtlas(int, const std::vector<std::uint8_t>&, unsigned) override {}
    void beginOverlay(int width, int height, bool edgeFilter) override;
    void drawOverlay(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayRun>& runs, const glm::mat4&,
                     bool) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void present() override {}

    // The image textures bound by this frame's overlay draws, in order (one per run that has one).
    const std::vector<int>& imagesDrawn() const { return images_; }
    // The last view's opaque batches and their instances, as drawn.
    const std::vector<MeshBatch>& batchesDrawn() const { return batches_; }
    const std::vector<MeshInstance>& instancesDrawn() const { return instances_; }

private:
    void countBatches(const std::vector<MeshBatch>& batches, bool instanced);
    int width_ = 0;
    int height_ = 0;
    int cacheSize_ = 0;
    std::vector<int> images_;
    std::vector<MeshBatch> batches_;
    std::vector<MeshInstance> instances_;
};

} // namespace engine
