#pragma once
// The drawing backend behind the renderer: the GL device with its window, or the null device for
// headless runs and tests. createGraphicsDevice is the one place that picks between them.
#include "engine/render/DrawData.h"
#include "engine/render/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // Size of the window's drawable area in pixels; {0, 0} without a window.
    virtual glm::ivec2 windowSize() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    // Starts a frame rendered at width x height with that many samples per pixel.
    virtual void beginFrame(int width, int height, int samples) = 0;
    // Starts a view: clears its depth (the first view of a frame finds it clear already) and,
    // for a solid background, its colour.
    virtual void beginView(const ViewSetup& view) = 0;
    // Renders the depth of the batches from the light into the kept map of the still casters
    // (cache.mapSize square, through cache.lightViewProj), which stays until drawn again.
    virtual void renderShadowCache(const ShadowSetup& cache, const std::vector<MeshBatch>& batches,
                                   const std::vector<MeshInstance>& instances, bool instanced) = 0;
    // Whether the kept map is there at that size (a device may lose it with its GL objects).
    virtual bool hasShadowCache(int size) const = 0;
    // Renders the depth of the batches from the light into the shadow map of view.shadow, over
    // the part of the kept map that shadow.cacheSize and cacheOffset name, else over a clear map.
    virtual void renderShadowMap(const ShadowSetup& shadow, const std::vector<MeshBatch>& batches,
                                 const std::vector<MeshInstance>& instances, bool instanced) = 0;
    // The view's opaque meshes, then its sky where they left the background uncovered.
    virtual void drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                            bool instanced) = 0;
    // Uploads the font atlas when its version changed since the last upload.
    virtual void updateAtlas(int size, const std::vector<std::uint8_t>& pixels, unsigned version) = 0;
    // Ends the 3D views: from here on the frame is width x height (the screen), the views
    // scaled up to it when they were rendered smaller, so the overlay is drawn at full
    // resolution whatever the render size. edgeFilter: the views' edges are smoothed on the way.
    virtual void beginOverlay(int width, int height, bool edgeFilter) = 0;
    // Blended triangles (3 vertices each) through matrix, run by run, each run with its image
    // texture (a Textures id) bound; labels test depth, the overlay does not.
    virtual void drawOverlay(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayRun>& runs,
                             const glm::mat4& matrix, bool depthTest) = 0;
    // The finished frame as RGBA rows, top row first, at the overlay's size.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // Shows the frame in the window, scaled to the window size.
    virtual void present() = 0;

    // Whether several samples a pixel cost little (false on a software rasteriser).
    virtual bool cheapMultisampling() const { return true; }
    // Counts each pass's fragments from the next frame on (fragmentCounts); false where the
    // context has no counting queries (OpenGL ES has only any-samples-passed).
    virtual bool countFragments(bool) { return false; }
    // The last finished frame's counts.
    virtual FragmentCounts fragmentCounts() const { return {}; }

    // Draw calls issued since beginFrame.
    int drawCalls() const { return drawCalls_; }

protected:
    int drawCalls_ = 0;
};

enum class GraphicsBackend { Null, OpenGL };

// Null on failure (logged); the null backend never fails.
std::unique_ptr<GraphicsDevice> createGraphicsDevice(GraphicsBackend backend, const WindowOptions& window = {});

} // namespace engine
