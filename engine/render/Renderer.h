#pragma once
// Draws the frame: every enabled camera in depth order (sky, mesh renderers lit by the main
// light with ambient and fog, shadows and draw distance by quality level, 3D labels) at the
// render size, then the overlay passes in the order added at the screen size, then the
// end-of-frame screen capture, then shows it.
#include "engine/core/CurrentSubsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Quality.h"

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

    // Draws with these settings instead of the quality level's (benchmarks compare them).
    void pinQuality(std::optional<QualitySettings> quality) { pinnedQuality_ = quality; }

    // Counts of the last rendered frame.
    const FrameStats& stats() const { return stats_; }
    // Screen captures written so far.
    int capturesWritten() const { return capturesWritten_; }
    GraphicsDevice& device() { return *device_; }

    void render() override;

private:
    struct BatchKey {
        const Mesh* mesh;
        glm::vec4 color;
        bool operator==(const BatchKey& o) const { return mesh == o.mesh && color == o.color; }
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };
    // Mesh instances grouped by mesh and material, reused from frame to frame.
    struct BatchSet {
        std::unordered_map<BatchKey, std::uint32_t, BatchKeyHash> index;
        // A small direct-mapped memo in front of the index: most lookups of a frame hit it.
        struct Memo {
            BatchKey key{nullptr, glm::vec4(0.0f)};
            std::uint32_t group = 0;
        };
        std::array<Memo, 128> memo{};
        std::vector<BatchKey> keys;           // each group's mesh and colour
        std::vector<std::uint32_t> counts;    // each group's instances this frame
        std::vector<std::uint32_t> offsets;
        struct Added {
            std::uint32_t group;
            const MeshRenderer* renderer;
        };
        std::vector<Added> added;
        std::vector<MeshBatch> batches;
        std::vector<MeshInstance> instances;
        void clear();
        // hint is the group this renderer went to last time, kept by the caller.
        void add(const MeshRenderer& mr, std::uint32_t& hint);
        void finish();
    };

    void renderCamera(const Camera& camera, const QualitySettings& quality, int width, int height);
    void captureIfRequested();

    Engine& engine_;
    std::unique_ptr<GraphicsDevice> device_;
    std::vector<std::pair<int, OverlayPass>> overlayPasses_;
    int nextPassId_ = 1;
    bool instancing_ = true;
    bool fullScreen_ = false;
    std::optional<QualitySettings> pinnedQuality_;
    FrameStats stats_;
    int capturesWritten_ = 0;
    std::vector<Camera*> cameras_;
    BatchSet visible_;
    BatchSet casters_;
    DrawList2D overlay_;
    std::vector<OverlayVertex> overlayVertices_;
    std::vector<OverlayRun> overlayRuns_;
};

} // namespace engine
