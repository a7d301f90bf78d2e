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
    bool intersects(const Sphere& s) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
        return true;
    }
};

// An orthographic light view of the square of side 2 * extent around focus, snapped to whole
// shadow-map texels so the shadows do not shimmer as the camera moves.
glm::mat4 lightViewProjection(glm::vec3 dir, glm::vec3 focus, float extent, int mapSize) {
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 rot = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    glm::vec3 f = glm::vec3(rot * glm::vec4(focus, 1.0f));
    float texel = 2.0f * extent / static_cast<float>(mapSize);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    float depth = extent * 3.0f;
    glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(-f.x, -f.y, -(f.z - depth))) * rot;
    glm::mat4 proj = glm::orthoLH_NO(-extent, extent, -extent, extent, 0.0f, depth * 2.0f);
    return proj * view;
}

} // namespace

std::size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &k.color[i], sizeof bits);
        h = h * 31 + bits;
    }
    return h;
}

void Renderer::BatchSet::clear() {
    for (std::uint32_t& n : counts) n = 0;
    added.clear();
    batches.clear();
    instances.clear();
}

void Renderer::BatchSet::add(const MeshRenderer& mr, std::uint32_t& hint) {
    const BatchKey key{mr.mesh().get(), mr.material.color};
    if (hint >= keys.size() || !(keys[hint] == key)) {
        Memo& m = memo[(BatchKeyHash()(key) * 0x9e3779b97f4a7c15ull) >> 57];
        if (!m.key.mesh || !(m.key == key)) {
            auto [it, isNew] = index.try_emplace(key, static_cast<std::uint32_t>(keys.size()));
            if (isNew) {
                keys.push_back(key);
                counts.push_back(0);
            }
            m.key = key;
            m.group = it->second;
        }
        hint = m.group;
    }
    ++counts[hint];
    added.push_back({hint, &mr});
}

void Renderer::BatchSet::finish() {
    // Each group's instances go straight to their place in the frame's list: one copy each.
    offsets.resize(counts.size());
    std::uint32_t total = 0;
    for (std::size_t g = 0; g < counts.size(); ++g) {
        offsets[g] = total;
        if (counts[g] == 0) continue;
        batches.push_back({keys[g].mesh, total, counts[g]});
        total += counts[g];
    }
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
    : CurrentSubsystem(engine, "renderer"), engine_(engine), device_(std::move(device)) {}

Renderer::~Renderer() = default;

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
    RenderGrid::shared().settle();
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
    const RenderSettings& rs = RenderSettings::current();
    const Transform& ct = camera.transform();
    glm::vec3 camPos = ct.position();
    float drawDistance = std::min(camera.farClipPlane, quality.drawDistance);

    ViewSetup view;
    glm::vec4 r = glm::clamp(camera.rect, glm::vec4(0.0f), glm::vec4(1.0f));
    view.viewport = glm::ivec4(static_cast<int>(r.x * static_cast<float>(width)), static_cast<int>(r.y * static_cast<float>(height)),
                               std::max(1, static_cast<int>(std::min(r.z, 1.0f - r.x) * static_cast<float>(width))),
                               std::max(1, static_cast<int>(std::min(r.w, 1.0f - r.y) * static_cast<float>(height))));
    view.view = camera.worldToCameraMatrix();
    float nearP = std::max(1e-4f, camera.nearClipPlane);
    view.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)), camera.aspect(),
                                      nearP, std::max(nearP * 1.001f, drawDistance));
    view.cameraPosition = camPos;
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
    const Light* light = Light::main();
    if (light) {
        view.lightDirection = glm::normalize(light->direction());
        view.lightColor = glm::vec3(light->color) * light->intensity;
    }

    // Visible renderers, grouped by mesh and material.
    glm::mat4 viewProj = view.proj * view.view;
    Frustum frustum(viewProj);
    bool shadows = light && light->shadows != LightShadows::None && quality.shadows != ShadowMode::Off;
    glm::vec3 shadowFocus = camPos + ct.forward() * (quality.shadowDistance * 0.6f);
    visible_.clear();
    casters_.clear();
    const RenderGrid& grid = RenderGrid::shared();
    // Distances compared squared (both sides are positive): no square root per renderer. A caster
    // lies within its reach of the shadow focus, a shown mesh at most its reach from the camera.
    const float casterReach = quality.shadowDistance * 1.5f;
    const auto casts = [&](const Sphere& b) {
        const float reach = casterReach + b.radius;
        return glm::dot(b.centre - shadowFocus, b.centre - shadowFocus) < reach * reach;
    };
    const auto inView = [&](const Sphere& b) {
        const float reach = drawDistance + b.radius;
        return glm::dot(b.centre - camPos, b.centre - camPos) <= reach * reach && frustum.intersects(b);
    };
    for (const RenderGrid::Cell& cell : grid.cells()) {
        if (cell.entries.empty()) continue;
        if (!cell.wide) {
            const Sphere bounds{cell.centre, cell.radius};
            if (!(shadows && casts(bounds)) && !inView(bounds)) {
                stats_.culled += static_cast<int>(cell.entries.size());
                continue;
            }
        }
        for (const RenderGrid::Entry& e : cell.entries) {
            const Sphere bounds{e.centre, e.radius};
            const MeshRenderer* mr = e.renderer;
            const bool caster = shadows && mr->castShadows && casts(bounds);
            const bool shown = inView(bounds);
            if (!shown) ++stats_.culled;
            if (caster) casters_.add(*mr, e.batchHint[0]);
            if (shown) visible_.add(*mr, e.batchHint[1]);
        }
    }
    visible_.finish();
    casters_.finish();

    if (shadows) {
        bool soft = light->shadows == LightShadows::Soft && quality.shadows == ShadowMode::Soft;
        view.shadow.mode = soft ? ShadowMode::Soft : ShadowMode::Hard;
        view.shadow.mapSize = quality.shadowMapSize;
        view.shadow.lightViewProj =
            lightViewProjection(view.lightDirection, shadowFocus, quality.shadowDistance, quality.shadowMapSize);
        // One texel of the map, in depth units of the light's depth range.
        view.shadow.depthBias = (2.0f * quality.shadowDistance / static_cast<float>(quality.shadowMapSize)) /
                                (quality.shadowDistance * 6.0f);
        device_->renderShadowMap(view.shadow, casters_.batches, casters_.instances, instancing_);
    }
    device_->beginView(view);
    device_->drawMeshes(visible_.batches, visible_.instances, instancing_);
    stats_.batches += static_cast<int>(visible_.batches.size());
    stats_.instances += static_cast<int>(visible_.instances.size());

    overlayVertices_.clear();
    float pixelsAtUnitDistance = static_cast<float>(view.viewport.w) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const TextLabel3D* label : TextLabel3D::all()) {
        float ahead = glm::dot(label->transform().position() - camPos, ct.forward());
        if (ahead <= nearP || ahead > drawDistance) continue;
        OverlayBuilder::addLabel(*label, camera, pixelsAtUnitDistance / ahead, overlayVertices_);
    }
    if (!overlayVertices_.empty()) {
        Font& font = Font::ui();
        device_->updateAtlas(font.atlasSize(), font.atlasPixels(), font.atlasVersion());
        overlayRuns_.assign(1, OverlayRun{0, 0, static_cast<std::uint32_t>(overlayVertices_.size())});
        device_->drawOverlay(overlayVertices_, overlayRuns_, viewProj, true);
    }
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
