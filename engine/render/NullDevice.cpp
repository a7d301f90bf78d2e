/*
 * Stands in for a drawing device by keeping sizes, draw call counts and copies of what it was
 * asked to draw. beginFrame resets the count and the image list, while the kept shadow map size
 * and the last batches carry over between frames.
 */
#include "engine/render/NullDevice.h"

namespace engine {

void NullDevice::beginFrame(int width, int height, int) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    images_.clear();
}

void NullDevice::countBatches(const std::vector<MeshBatch>& batches, bool instanced) {
    // Batches of 3 and 5 instances count as 2 calls when instanced, else as 8.
    for (const MeshBatch& b : batches) drawCalls_ += instanced ? 1 : static_cast<int>(b.count);
}

void NullDevice::renderShadowCache(const ShadowSetup& cache, const std::vector<MeshBatch>& batches,
                                   const std::vector<MeshInstance>&, bool instanced) {
    cacheSize_ = cache.mapSize;
    countBatches(batches, instanced);
}

void NullDevice::renderShadowMap(const ShadowSetup&, const std::vector<MeshBatch>& batches,
                                 const std::vector<MeshInstance>&, bool instanced) {
    countBatches(batches, instanced);
}

void NullDevice::drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                            bool instanced) {
    countBatches(batches, instanced);
    // Replaces the previous view's copy, so after several views only the last one remains.
    batches_.assign(batches.begin(), batches.end());
    instances_.assign(instances.begin(), instances.end());
}

void NullDevice::beginOverlay(int width, int height, bool) {
    // Replaces the render size from beginFrame, so readPixels reports the screen size from here
    // on.
    width_ = width;
    height_ = height;
}

void NullDevice::drawOverlay(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayRun>& runs,
                             const glm::mat4&, bool) {
    if (vertices.empty()) return;
    for (const OverlayRun& r : runs) {
        if (r.count == 0) continue;
        ++drawCalls_;
        // A run with texture 0 still counts as a draw call but has no image to record.
        if (r.texture) images_.push_back(r.texture);
    }
}

bool NullDevice::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // Before a frame has set a size this fails and leaves the outputs untouched.
    if (width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // Sets each alpha byte, making the black frame opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

} // namespace engine
