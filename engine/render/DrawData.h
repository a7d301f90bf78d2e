#pragma once
// What the renderer hands the graphics device for one frame: views, mesh batches and overlay
// vertices, all plain data so the null device sees exactly what the GL one would draw.
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// One drawn copy of a mesh.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// Instances [first, first + count) of the frame's instance list, all of one mesh and material.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

enum class ShadowMode { Off, Hard, Soft };

struct ShadowSetup {
    ShadowMode mode = ShadowMode::Off;
    int mapSize = 1024;
    glm::mat4 lightViewProj{1.0f};
    float depthBias = 0.0f;   // in depth-buffer units, for surfaces facing the light
    // The kept map of the still casters this map starts from (0: none, it starts clear): this
    // map's texels are the kept map's from cacheOffset on, at the same depths.
    int cacheSize = 0;
    glm::ivec2 cacheOffset{0};
};

struct ViewSetup {
    glm::ivec4 viewport{0};   // x, y, width, height in render pixels
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::vec3 cameraPosition{0.0f};
    bool clearColor = true;
    bool clearDepth = true;
    bool sky = true;          // draw the sky gradient instead of a flat clear colour
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    // Lighting
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};   // colour times intensity; black without a light
    glm::vec3 ambient{0.0f};
    glm::vec3 fogColor{0.0f};
    float fogStart = 1e6f;
    float fogEnd = 2e6f;
    glm::vec3 skyTop{0.0f}, skyHorizon{0.0f}, skyGround{0.0f};
    ShadowSetup shadow;
    bool edgeFilter = false;  // the frame goes through the edge filter, which labels opt out of
};

// Overlay and label vertices: position (pixels for the overlay, world units for labels),
// texture coordinates, colour, and for rounded corners and rings the point relative to the
// quad's centre, the quad's half size, the corner radius and the ring's band.
struct OverlayVertex {
    enum Sample { kPlain = 0, kAtlas = 1, kImage = 2 };
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 shape{0.0f};     // local x, y, half width, half height
    glm::vec4 params{0.0f};    // corner radius, Sample, ring band (0: filled), unused
};

// Overlay vertices [first, first + count) drawn with one image texture bound (0: none). Plain
// and atlas quads join whatever run they fall in, so only a change of image starts a new one.
struct OverlayRun {
    int texture = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct FrameStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;   // of drawCalls, those into the shadow maps
    bool shadowCacheDrawn = false;   // the kept map of the still casters was drawn again
    int batches = 0;
    int instances = 0;
    int culled = 0;
    glm::ivec2 renderSize{0};   // the 3D views (the resolution setting)
    glm::ivec2 screenSize{0};   // the overlay, the capture and the shown frame
};

// Fragments that passed the depth test in each pass of the last counted frame (-1: not counted).
struct FragmentCounts {
    std::int64_t shadow = -1;    // into the shadow maps, kept and per frame
    std::int64_t opaque = -1;    // the views' meshes
    std::int64_t sky = -1;
    std::int64_t post = -1;      // the views brought to the screen (the edge filter)
    std::int64_t overlay = -1;   // labels and the overlay
};

} // namespace engine
