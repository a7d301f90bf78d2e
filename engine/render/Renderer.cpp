#include "engine/render/Renderer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayBuilder.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TextLabel3D.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr int kMaxRenderSize = 8192;

// A mesh's bounding sphere in world space.
struct Sphere {
    glm::vec3 centre;
    float radius;
};

// The six planes of a view-projection matrix, each pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    // Inside the view, x, y and z lie between -w and w in clip space, so each plane is the
    // matrix's fourth row plus or minus another row; transposing makes rows reachable as columns.
    // Dividing by the normal's length gives distances in world units, which intersects() compares
    // with a radius.
    explicit Frustum(const glm::mat4& vp) {
        glm::mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Errs towards keeping: a sphere near a corner can pass all six tests and still lie outside.
    bool intersects(const Sphere& s) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
        return true;
    }
};

// The light's view of the world: its rotation, the shadow focus in the light's space and the size
// of one shadow-map texel. Maps snap to whole texels, so the shadows do not shimmer as the camera
// moves, and a map and the kept map around it share one texel grid.
struct LightSpace {
    glm::mat4 rotation;
    glm::vec3 focus;
    float texel;
    LightSpace(glm::vec3 dir, glm::vec3 worldFocus, float extent, int mapSize) {
        glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        rotation = glm::lookAtLH(glm::vec3(0.0f), dir, up);
        focus = glm::vec3(rotation * glm::vec4(worldFocus, 1.0f));
        texel = 2.0f * extent / static_cast<float>(mapSize);
    }
    // Whether the sphere can cast into the square of half side halfSide around centre (light
    // units) within the depth range around depthCentre: what lies beside it or behind the near
    // plane leaves the map as it is.
    bool reaches(const glm::vec3& c, float r, glm::vec2 centre, float halfSide, float depthCentre, float depth) const {
        const glm::vec3 p = glm::vec3(rotation * glm::vec4(c, 1.0f));
        return std::abs(p.x - centre.x) <= halfSide + r && std::abs(p.y - centre.y) <= halfSide + r &&
               std::abs(p.z - depthCentre) <= depth + r;
    }
    // The texel the focus is in; (0, 0) where there is no map to snap to (shadows off) or the
    // focus is beyond any texel number.
    glm::ivec2 snapped() const {
        constexpr float kMost = 1e9f;
        const glm::vec2 cell = glm::floor(glm::vec2(focus.x, focus.y) / texel);
        if (!(std::abs(cell.x) < kMost) || !(std::abs(cell.y) < kMost)) return {0, 0};
        return {static_cast<int>(cell.x), static_cast<int>(cell.y)};
    }
    // The square of side 2 * extent whose lower corner is extent short of the texel corner,
    // its depth range 6 * extent deep around depthCentre.
    glm::mat4 viewProjection(glm::ivec2 corner, float depthCentre, float extent) const {
        const float depth = extent * 3.0f;
        glm::vec3 at(static_cast<float>(corner.x) * texel, static_cast<float>(corner.y) * texel, depthCentre - depth);
        glm::mat4 view = glm::translate(glm::mat4(1.0f), -at) * rotation;
        return glm::orthoLH_NO(-extent, extent, -extent, extent, 0.0f, depth * 2.0f) * view;
    }
};

// The depth range stays that of the map's own extent when the kept map is wider, so both give
// one depth to a point.
glm::mat4 keptViewProjection(const LightSpace& ls, glm::ivec2 centre, float depthCentre, float extent, float halfSide) {
    const float depth = extent * 3.0f;
    glm::vec3 at(static_cast<float>(centre.x) * ls.texel, static_cast<float>(centre.y) * ls.texel, depthCentre - depth);
    glm::mat4 view = glm::translate(glm::mat4(1.0f), -at) * ls.rotation;
    return glm::orthoLH_NO(-halfSide, halfSide, -halfSide, halfSide, 0.0f, depth * 2.0f) * view;
}

// Whether the sphere comes within reach of the point. Distances compared squared (both sides
// are positive): no square root per renderer.
bool within(const Sphere& b, glm::vec3 from, float reach) {
    reach += b.radius;
    return glm::dot(b.centre - from, b.centre - from) < reach * reach;
}

// The camera's viewport, matrices and clears, with the scene's light, ambient, sky and fog.
ViewSetup viewOf(const Camera& camera, const QualitySettings& quality, const Light* light, int width, int height,
                 float nearPlane, float drawDistance) {
    const RenderSettings& rs = RenderSettings::current();
    ViewSetup view;
    glm::vec4 r = glm::clamp(camera.rect, glm::vec4(0.0f), glm::vec4(1.0f));
    view.viewport = glm::ivec4(static_cast<int>(r.x * static_cast<float>(width)), static_cast<int>(r.y * static_cast<float>(height)),
                               std::max(1, static_cast<int>(std::min(r.z, 1.0f - r.x) * static_cast<float>(width))),
                               std::max(1, static_cast<int>(std::min(r.w, 1.0f - r.y) * static_cast<float>(height))));
    view.view = camera.worldToCameraMatrix();
    view.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)), camera.aspect(),
                                      nearPlane, std::max(nearPlane * 1.001f, drawDistance));
    view.cameraPosition = camera.transform().position();
    view.clearColor = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    view.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    view.sky = camera.clearFlags == CameraClearFlags::Skybox;
    view.edgeFilter = quality.edgeFilter;
    view.background = camera.backgroundColor;
    view.ambient = rs.ambientLight;
    view.skyTop = rs.skyTopColor;
    view.skyHorizon = rs.skyHorizonColor;
    view.skyGround = rs.skyGroundColor;
    view.fogColor = rs.fogColor;
    if (rs.fog) {
        view.fogEnd = std::min(rs.fogEndDistance, drawDistance);
        view.fogStart = std::min(rs.fogStartDistance, view.fogEnd * 0.8f);
    }
    if (light) {
        view.lightDirection = glm::normalize(light->direction());
        view.lightColor = glm::vec3(light->color) * light->intensity;
    }
    return view;
}

} // namespace

// What one camera's pass works from: where it looks from and how far, and the light's view
// around the shadow focus with the kept map's margin.
struct Renderer::CameraPass {
    glm::vec3 position;
    glm::vec3 forward;
    float nearPlane;
    float drawDistance;
    glm::mat4 viewProj;
    Frustum frustum;
    bool shadows;              // the light casts and the quality level draws shadows
    glm::vec3 shadowFocus;
    LightSpace light;
    glm::ivec2 corner;         // the texel of the shadow focus
    int margin;                // the kept map's, in texels on each side
    float marginWorld;
    bool keeping;              // the still casters go into the kept map
    // A caster lies within casterReach of the shadow focus; the kept map reaches as far from the
    // focus it was drawn for, plus its margin.
    float casterReach;
    float keptReach;
    float lightDepth;          // half the depth range of both maps

    // In view and within the draw distance; distance is the squared distance from the camera.
    bool sees(const Sphere& b, float& distance) const {
        const float reach = drawDistance + b.radius;
        distance = glm::dot(b.centre - position, b.centre - position);
        return distance <= reach * reach && frustum.intersects(b);
    }
};

// Empties the frame's lists but keeps keys, index and memo: groups keep their numbers, so the
// renderers' hints and the memo stay usable in the next frame.
void Renderer::BatchSet::clear() {
    for (std::uint32_t& n : counts) n = 0;
    added.clear();
    batches.clear();
    instances.clear();
}

void Renderer::BatchSet::add(const MeshRenderer& mr, std::uint32_t& hint, float distance) {
    const Mesh* mesh = mr.mesh().get();
    if (hint >= keys.size() || keys[hint] != mesh) {
        Memo& m = memo[(std::hash<const void*>()(mesh) * 0x9e3779b97f4a7c15ull) >> 57];
        if (!m.mesh || m.mesh != mesh) {
            auto [it, isNew] = index.try_emplace(mesh, static_cast<std::uint32_t>(keys.size()));
            if (isNew) {
                keys.push_back(mesh);
                counts.push_back(0);
            }
            m.mesh = mesh;
            m.group = it->second;
        }
        hint = m.group;
    }
    ++counts[hint];
    added.push_back({distance, static_cast<std::uint32_t>(added.size()), hint, &mr});
}

void Renderer::BatchSet::finish(bool nearFirst) {
    if (nearFirst)
        std::sort(added.begin(), added.end(), [](const Added& a, const Added& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
        });
    // The batches in the order their first instance comes; each group's instances then go
    // straight to their place in the frame's list: one copy each.
    constexpr std::uint32_t kUnseen = ~0u;
    offsets.assign(counts.size(), kUnseen);
    for (const Added& a : added) {
        std::uint32_t& slot = offsets[a.group];
        if (slot != kUnseen) continue;
        slot = static_cast<std::uint32_t>(batches.size());
        batches.push_back({keys[a.group], 0, counts[a.group]});
    }
    std::uint32_t total = 0;
    for (MeshBatch& b : batches) {
        b.first = total;
        total += b.count;
    }
    for (std::uint32_t& slot : offsets)
        if (slot != kUnseen) slot = batches[slot].first;
    // Grown by doubling: a resize of the cleared list would take exactly the new total, and so
    // allocate again at every frame with a few more instances than any before.
    if (total > instances.capacity()) instances.reserve(std::max<std::size_t>(total, 2 * instances.capacity()));
    instances.resize(total);
    for (const Added& a : added) {
        MeshInstance& inst = instances[offsets[a.group]++];
        inst.model = a.renderer->transform().localToWorldMatrix();
        inst.color = a.renderer->material.color;
    }
    // Drop the table when most of its groups went unused, so it does not grow without bound.
    if (counts.size() > batches.size() * 2 + 64) {
        index.clear();
        memo.fill(Memo{});
        keys.clear();
        counts.clear();
    }
}

Renderer::Renderer(Engine& engine, std::unique_ptr<GraphicsDevice> device)
    : CurrentSubsystem(engine, SubsystemOrder::Renderer, "renderer"), engine_(engine), device_(std::move(device)) {
    // Mesh renderers enabled before it (or held by the renderer it replaces) join its grid.
    for (MeshRenderer* mr : engine_.findObjectsOfType<MeshRenderer>())
        if (mr->isActiveAndEnabled()) grid_.add(*mr);
}

// Its mesh renderers go to the renderer that is current once this one is gone, or to none.
Renderer::~Renderer() {
    Renderer* heir = current() == this ? older() : nullptr;
    for (MeshRenderer* mr : engine_.findObjectsOfType<MeshRenderer>(true)) {
        if (!grid_.holds(*mr)) continue;
        if (heir) heir->grid_.add(*mr);
        else grid_.remove(*mr);
    }
}

// Ids start at 1 and count up without reuse, so an old id cannot remove a later pass.
int Renderer::addOverlayPass(OverlayPass pass) {
    overlayPasses_.emplace_back(nextPassId_, std::move(pass));
    return nextPassId_++;
}

void Renderer::removeOverlayPass(int id) {
    std::erase_if(overlayPasses_, [id](const auto& p) { return p.first == id; });
}

void Renderer::render() {
    glm::ivec2 win = device_->windowSize();
    if (win.x > 0 && win.y > 0 && (win.x != Application::screenWidth() || win.y != Application::screenHeight()))
        Application::setScreenSize(win.x, win.y);
    if (Application::fullScreen() != fullScreen_) {
        fullScreen_ = Application::fullScreen();
        device_->setFullScreen(fullScreen_);
    }
    int width = std::clamp(Application::renderWidth(), 1, kMaxRenderSize);
    int height = std::clamp(Application::renderHeight(), 1, kMaxRenderSize);
    QualitySettings quality =
        pinnedQuality_ ? *pinnedQuality_ : QualitySettings::forLevel(Application::qualityLevel(), device_->cheapMultisampling());

    // The overlay (the UI) is drawn at the screen's own size whatever the render size, so text
    // stays sharp at a lower resolution setting.
    int screenW = std::clamp(Application::screenWidth(), 1, kMaxRenderSize);
    int screenH = std::clamp(Application::screenHeight(), 1, kMaxRenderSize);

    stats_ = {};
    stats_.renderSize = {width, height};
    stats_.screenSize = {screenW, screenH};
    device_->beginFrame(width, height, quality.samples);
    // Renderers that moved since the last frame are filed again once, for every camera.
    grid_.settle();
    Camera::allCameras(cameras_);
    for (Camera* camera : cameras_) renderCamera(*camera, quality, width, height);

    device_->beginOverlay(screenW, screenH, quality.edgeFilter);
    overlay_.clear();
    for (auto& [id, pass] : overlayPasses_) pass(overlay_, screenW, screenH);
    if (!overlay_.quads().empty()) {
        if (OverlayBuilder::usesAtlas(overlay_)) {
            Font& font = Font::ui();
            device_->updateAtlas(font.atlasSize(), font.atlasPixels(), font.atlasVersion());
        }
        overlayVertices_.clear();
        overlayRuns_.clear();
        OverlayBuilder::addQuads(overlay_, overlayVertices_, overlayRuns_);
        glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(screenW), 0.0f, static_cast<float>(screenH), -1.0f, 1.0f);
        device_->drawOverlay(overlayVertices_, overlayRuns_, ortho, false);
    }
    stats_.drawCalls = device_->drawCalls();
    captureIfRequested();
    device_->present();
}

void Renderer::renderCamera(const Camera& camera, const QualitySettings& quality, int width, int height) {
    const Light* light = Light::main();
    const float nearPlane = std::max(1e-4f, camera.nearClipPlane);
    const float drawDistance = std::min(camera.farClipPlane, quality.drawDistance);
    ViewSetup view = viewOf(camera, quality, light, width, height, nearPlane, drawDistance);
    const bool lightCasts = light && light->shadows != LightShadows::None;
    const CameraPass pass = passFor(camera, quality, view, lightCasts, shadowCaching_, nearPlane, drawDistance);
    if (pass.keeping) checkShadowCache(pass, quality, view.lightDirection);
    else shadowCache_.valid = false;
    cull(pass, quality);
    if (pass.shadows) renderShadows(view, pass, quality, light->shadows == LightShadows::Soft);
    device_->beginView(view);
    device_->drawMeshes(visible_.batches, visible_.instances, instancing_);
    stats_.batches += static_cast<int>(visible_.batches.size());
    stats_.instances += static_cast<int>(visible_.instances.size());
    drawLabels(camera, view, pass);
}

Renderer::CameraPass Renderer::passFor(const Camera& camera, const QualitySettings& quality, const ViewSetup& view,
                                       bool lightCasts, bool caching, float nearPlane, float drawDistance) {
    const glm::vec3 forward = camera.transform().forward();
    const glm::vec3 focus = view.cameraPosition + forward * (quality.shadowDistance * 0.6f);
    const LightSpace light(view.lightDirection, focus, quality.shadowDistance, std::max(1, quality.shadowMapSize));
    const int margin = quality.shadowMapSize / 8;
    const float marginWorld = static_cast<float>(margin) * light.texel;
    const bool shadows = lightCasts && quality.shadows != ShadowMode::Off;
    const float casterReach = quality.shadowDistance * 1.5f;
    const glm::mat4 viewProj = view.proj * view.view;
    return CameraPass{view.cameraPosition, forward, nearPlane, drawDistance, viewProj, Frustum(viewProj), shadows,
                      focus, light, light.snapped(), margin, marginWorld, shadows && caching && margin > 0,
                      casterReach, casterReach + 2.0f * marginWorld, quality.shadowDistance * 3.0f};
}

// The kept map serves this frame's map while the light and the map size are the same, the
// focus's texel is within its margin (and its depth as near), and no still caster in its reach
// has changed. Otherwise it is set up around this frame's focus, to be drawn again.
void Renderer::checkShadowCache(const CameraPass& pass, const QualitySettings& quality, glm::vec3 lightDirection) {
    ShadowCache& cache = shadowCache_;
    const bool sameLight = cache.valid && cache.lightDirection == lightDirection && cache.mapSize == quality.shadowMapSize &&
                           cache.extent == quality.shadowDistance &&
                           device_->hasShadowCache(quality.shadowMapSize + 2 * pass.margin);
    const glm::ivec2 off = pass.corner - cache.centre;
    cache.valid = sameLight && std::abs(off.x) <= pass.margin && std::abs(off.y) <= pass.margin &&
                  std::abs(pass.light.focus.z - cache.depthCentre) <= pass.marginWorld;
    if (!cache.valid) {
        cache.lightDirection = lightDirection;
        cache.mapSize = quality.shadowMapSize;
        cache.extent = quality.shadowDistance;
        cache.centre = pass.corner;
        cache.depthCentre = pass.light.focus.z;
        cache.focus = pass.shadowFocus;
    }
    // The still versions of the cells in the kept map's reach, hashed: a change there draws it again.
    std::uint64_t keptCells = 0;
    const std::vector<RenderGrid::Cell>& cells = grid_.cells();
    for (std::size_t ci = 0; ci < cells.size(); ++ci) {
        const RenderGrid::Cell& cell = cells[ci];
        if (!cell.entries.empty() && (cell.wide || within(Sphere{cell.centre, cell.radius}, cache.focus, pass.keptReach)))
            keptCells = (keptCells * 0x100000001b3ull) ^ (ci * 0x9e3779b97f4a7c15ull + cell.stillVersion);
    }
    if (keptCells != cache.cells) cache.valid = false;
    cache.cells = keptCells;
}

// The shown meshes and the casters of this frame's map (and, when the kept map is drawn again,
// the still casters in its reach), cell by cell. A cell is passed over whole only when it is out
// of view and out of the casters' reach of both maps: a caster out of view still shades what is
// in view.
void Renderer::cull(const CameraPass& pass, const QualitySettings& quality) {
    visible_.clear();
    casters_.clear();
    stillCasters_.clear();
    const ShadowCache& cache = shadowCache_;
    const bool gatherStill = pass.keeping && !cache.valid;
    // The squares of this frame's map and of the kept map in the light's units.
    const glm::vec2 mapCentre = glm::vec2(pass.corner) * pass.light.texel;
    const glm::vec2 keptCentre = glm::vec2(cache.centre) * pass.light.texel;
    const float depthCentre = pass.keeping ? cache.depthCentre : pass.light.focus.z;
    const float keptHalfSide = quality.shadowDistance + pass.marginWorld;
    for (const RenderGrid::Cell& cell : grid_.cells()) {
        if (cell.entries.empty()) continue;
        const Sphere cellBounds{cell.centre, cell.radius};
        float distance = 0.0f;
        const bool inKept = gatherStill && (cell.wide || within(cellBounds, cache.focus, pass.keptReach));
        if (!cell.wide && !inKept && !(pass.shadows && within(cellBounds, pass.shadowFocus, pass.casterReach)) &&
            !pass.sees(cellBounds, distance)) {
            stats_.culled += static_cast<int>(cell.entries.size());
            continue;
        }
        for (const RenderGrid::Entry& e : cell.entries) {
            const Sphere bounds{e.centre, e.radius};
            const MeshRenderer* mr = e.renderer;
            const bool shown = pass.sees(bounds, distance);
            if (!shown) ++stats_.culled;
            if (shown) visible_.add(*mr, e.batchHint[1], distance);
            if (!pass.shadows || !mr->castShadows) continue;
            if (pass.keeping && grid_.still(e)) {
                if (inKept && within(bounds, cache.focus, pass.keptReach) &&
                    pass.light.reaches(e.centre, e.radius, keptCentre, keptHalfSide, cache.depthCentre, pass.lightDepth))
                    stillCasters_.add(*mr, e.batchHint[2]);
            } else if (within(bounds, pass.shadowFocus, pass.casterReach) &&
                       pass.light.reaches(e.centre, e.radius, mapCentre, quality.shadowDistance, depthCentre, pass.lightDepth)) {
                casters_.add(*mr, e.batchHint[0]);
            }
        }
    }
    visible_.finish(true);
    casters_.finish(false);
}

// This frame's shadow map: the kept map drawn again first where it must be, then the moving
// casters over a copy of it (or every caster, when nothing is kept).
void Renderer::renderShadows(ViewSetup& view, const CameraPass& pass, const QualitySettings& quality, bool softLight) {
    const int drawCallsBefore = device_->drawCalls();
    ShadowCache& cache = shadowCache_;
    view.shadow.mode = softLight && quality.shadows == ShadowMode::Soft ? ShadowMode::Soft : ShadowMode::Hard;
    view.shadow.mapSize = quality.shadowMapSize;
    view.shadow.lightViewProj = pass.light.viewProjection(pass.corner, pass.keeping ? cache.depthCentre : pass.light.focus.z,
                                                          quality.shadowDistance);
    // One texel of the map, in depth units of the light's depth range.
    view.shadow.depthBias = (2.0f * quality.shadowDistance / static_cast<float>(quality.shadowMapSize)) /
                            (quality.shadowDistance * 6.0f);
    if (pass.keeping) {
        const int keptSize = quality.shadowMapSize + 2 * pass.margin;
        if (!cache.valid) {
            stillCasters_.finish(false);
            ShadowSetup kept = view.shadow;
            kept.mapSize = keptSize;
            kept.lightViewProj = keptViewProjection(pass.light, cache.centre, cache.depthCentre, quality.shadowDistance,
                                                    quality.shadowDistance + pass.marginWorld);
            device_->renderShadowCache(kept, stillCasters_.batches, stillCasters_.instances, instancing_);
            cache.valid = true;
            stats_.shadowCacheDrawn = true;
        }
        view.shadow.cacheSize = keptSize;
        view.shadow.cacheOffset = pass.corner - cache.centre + glm::ivec2(pass.margin);
    }
    device_->renderShadowMap(view.shadow, casters_.batches, casters_.instances, instancing_);
    stats_.shadowDrawCalls += device_->drawCalls() - drawCallsBefore;
}

// The 3D labels in front of the camera and within the draw distance, over the view.
void Renderer::drawLabels(const Camera& camera, const ViewSetup& view, const CameraPass& pass) {
    overlayVertices_.clear();
    const float pixelsAtUnitDistance =
        static_cast<float>(view.viewport.w) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const TextLabel3D* label : TextLabel3D::all()) {
        const float ahead = glm::dot(label->transform().position() - pass.position, pass.forward);
        if (ahead <= pass.nearPlane || ahead > pass.drawDistance) continue;
        OverlayBuilder::addLabel(*label, camera, pixelsAtUnitDistance / ahead, overlayVertices_);
    }
    if (overlayVertices_.empty()) return;
    Font& font = Font::ui();
    device_->updateAtlas(font.atlasSize(), font.atlasPixels(), font.atlasVersion());
    overlayRuns_.assign(1, OverlayRun{0, 0, static_cast<std::uint32_t>(overlayVertices_.size())});
    device_->drawOverlay(overlayVertices_, overlayRuns_, pass.viewProj, true);
}

void Renderer::captureIfRequested() {
    std::optional<std::string> path = Application::takeScreenshotRequest();
    if (!path) return;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!device_->readPixels(rgba, w, h)) {
        Log::error("Screen capture failed: no frame to read");
        return;
    }
    if (ScreenCapture::writePng(*path, w, h, std::move(rgba))) ++capturesWritten_;
}

} // namespace engine
