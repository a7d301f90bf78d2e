#pragma once
// Draws the frame: every enabled camera in depth order (sky, mesh renderers lit by the main
// light with ambient and fog, shadows and draw distance by quality level, 3D labels) at the
// render size, then the overlay passes in the order added at the screen size, then the
// end-of-frame screen capture, then shows it.
#include "engine/core/CurrentSubsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderGrid.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Engine;
class MeshRenderer;

class Renderer : public CurrentSubsystem<Renderer> {
public:
    // width and height are the screen size in pixels; the quads use the screen's coordinates
    // and are drawn at the screen's resolution, not the render size.
    using OverlayPass = std::function<void(DrawList2D&, int width, int height)>;

    Renderer(Engine& engine, std::unique_ptr<GraphicsDevice> device);
    ~Renderer() override;

    // Returns an id for removeOverlayPass.
    int addOverlayPass(OverlayPass pass);
    void removeOverlayPass(int id);

    // Repeated props (same mesh and material) in one draw call each; on by default.
    void setInstancing(bool on) { instancing_ = on; }
    bool instancing() const { return instancing_; }

    // Static casters drawn once into a kept shadow map and copied each frame; on by default.
    void setShadowCaching(bool on) { shadowCaching_ = on; }
    bool shadowCaching() const { return shadowCaching_; }

    // Draws with these settings instead of the quality level's (benchmarks compare them).
    void pinQuality(std::optional<QualitySettings> quality) { pinnedQuality_ = quality; }

    // Counts of the last rendered frame.
    const FrameStats& stats() const { return stats_; }
    // Screen captures written so far.
    int capturesWritten() const { return capturesWritten_; }
    GraphicsDevice& device() { return *device_; }
    // The enabled mesh renderers by where they stand (MeshRenderer joins the current renderer's).
    RenderGrid& grid() { return grid_; }

    void render() override;

private:
    // Mesh instances grouped by mesh (each instance carries its own colour), reused from frame
    // to frame.
    struct BatchSet {
        std::unordered_map<const Mesh*, std::uint32_t> index;
        // A small direct-mapped memo in front of the index: most lookups of a frame hit it.
        struct Memo {
            const Mesh* mesh = nullptr;
            std::uint32_t group = 0;
        };
        std::array<Memo, 128> memo{};
        std::vector<const Mesh*> keys;        // each group's mesh
        std::vector<std::uint32_t> counts;    // each group's instances this frame
        std::vector<std::uint32_t> offsets;
        struct Added {
            float distance;   // squared, from the camera; 0 where the order does not matter
            std::uint32_t order;
            std::uint32_t group;
            const MeshRenderer* renderer;
        };
        std::vector<Added> added;
        std::vector<MeshBatch> batches;
        std::vector<MeshInstance> instances;
        void clear();
        // hint is the group this renderer went to last time, kept by the caller.
        void add(const MeshRenderer& mr, std::uint32_t& hint, float distance = 0.0f);
        // nearFirst: the batches in the order of their nearest instance, and each batch's
        // instances nearest first, so the depth test turns away what lies behind.
        void finish(bool nearFirst);
    };
    // The static casters' shadow map, drawn once and copied under the moving casters each frame
    // until the shadow focus leaves its margin or a still caster in its reach changes.
    struct ShadowCache {
        bool valid = false;
        glm::vec3 lightDirection{0.0f};
        int mapSize = 0;
        float extent = 0.0f;
        glm::ivec2 centre{0};   // in texels of the light's view
        float depthCentre = 0.0f;
        glm::vec3 focus{0.0f};  // the shadow focus it was drawn for
        std::uint64_t cells = 0;   // the still versions of the cells in its reach, hashed
    };

    struct CameraPass;
    // One camera's view, in steps: what the pass works from, whether the kept shadow map still
    // serves, the culling, the shadow maps and the labels.
    void renderCamera(const Camera& camera, const QualitySettings& quality, int width, int height);
    static CameraPass passFor(const Camera& camera, const QualitySettings& quality, const ViewSetup& view, bool lightCasts,
                              bool caching, float nearPlane, float drawDistance);
    void checkShadowCache(const CameraPass& pass, const QualitySettings& quality, glm::vec3 lightDirection);
    void cull(const CameraPass& pass, const QualitySettings& quality);
    void renderShadows(ViewSetup& view, const CameraPass& pass, const QualitySettings& quality, bool softLight);
    void drawLabels(const Camera& camera, const ViewSetup& view, const CameraPass& pass);
    void captureIfRequested();

    Engine& engine_;
    std::unique_ptr<GraphicsDevice> device_;
    std::vector<std::pair<int, OverlayPass>> overlayPasses_;
    int nextPassId_ = 1;
    bool instancing_ = true;
    bool shadowCaching_ = true;
    bool fullScreen_ = false;
    std::optional<QualitySettings> pinnedQuality_;
    FrameStats stats_;
    int capturesWritten_ = 0;
    RenderGrid grid_;
    std::vector<Camera*> cameras_;
    BatchSet visible_;
    BatchSet casters_;        // the moving casters, or all of them when nothing is kept
    BatchSet stillCasters_;   // the still ones, gathered when the kept map is drawn again
    ShadowCache shadowCache_;
    DrawList2D overlay_;
    std::vector<OverlayVertex> overlayVertices_;
    std::vector<OverlayRun> overlayRuns_;
};

} // namespace engine
