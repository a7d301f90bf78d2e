/*
 * Draws a frame through OpenGL from plain draw data. beginFrame clears an offscreen target; shadow
 * maps are rendered into their own framebuffers; beginView stores the view that drawMeshes,
 * drawSky and the labels read; beginOverlay brings the result to the window, and present swaps it.
 * onScreen_ tells which of the two framebuffers is current. The methods share GL state, so several
 * of them put depth, blend, scissor and texture unit settings back for the next one.
 */
#include "engine/render/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MipChain.h"
#include "engine/render/Textures.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <string>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {
constexpr std::int64_t kMeshMaxAge = 600;   // frames a GPU mesh copy survives unused
} // namespace

// Construction is split in two because init can fail. On failure the half-made device is destroyed
// here, and the window it took over goes with it.
std::unique_ptr<GlDevice> GlDevice::create(std::unique_ptr<Window> window) {
    std::unique_ptr<GlDevice> d(new GlDevice(std::move(window)));
    if (!d->init()) return nullptr;
    return d;
}

GlDevice::GlDevice(std::unique_ptr<Window> window) : window_(std::move(window)) {}

// The body runs before the members are destroyed, so window_ still exists for these calls. GL
// ignores the name 0, so objects that were never made, such as the edge mask when the filter never
// ran, need no test.
GlDevice::~GlDevice() {
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteFramebuffers(1, &maskFbo_);
    glDeleteTextures(1, &maskTex_);
    for (DepthMap* m : {&shadow_, &cache_}) {
        glDeleteFramebuffers(1, &m->fbo);
        glDeleteTextures(1, &m->texture);
    }
    glDeleteTextures(1, &atlasTex_);
    for (auto& [id, tex] : images_) glDeleteTextures(1, &tex);
}

// Runs at creation and again after a lost context, so whatever must hold for a fresh context
// belongs here. The first program that fails to build ends the chain, and the later ones are not
// tried.
bool GlDevice::init() {
    bool gles = window_->isGles();
    if (!scene_.build("scene", shaders::kSceneVertex, shaders::kSceneFragment, gles) ||
        !depth_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, gles) ||
        !sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles) ||
        !edgeMask_.build("edge mask", shaders::kEdgeFilterVertex, shaders::kEdgeMaskFragment, gles) ||
        !edgeTiles_.build("edge filter", shaders::kEdgeTileVertex, shaders::kEdgeFilterFragment, gles) ||
        !overlay_.build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, gles))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &overlayVao_);
    glBindVertexArray(overlayVao_);
    // Locations 0 to 4 are the five OverlayVertex fields. Their pointers are set in drawOverlay,
    // because the offset into the buffer can differ with each upload.
    for (GLuint loc = 0; loc <= 4; ++loc) glEnableVertexAttribArray(loc);
    glBindVertexArray(0);

    ensureDepthMap(shadow_, 1);   // a valid depth texture is bound even when shadows are off

    // A sampler's unit is stored in its program, so setting it once is enough. The draw code has
    // to bind to the same units: the shadow map, overlay images and edge mask on 1, the atlas and
    // the view's colour on 0.
    scene_.use();
    glUniform1i(scene_.uniform("uShadowMap"), 1);
    overlay_.use();
    glUniform1i(overlay_.uniform("uAtlas"), 0);
    glUniform1i(overlay_.uniform("uImage"), 1);
    edgeMask_.use();
    glUniform1i(edgeMask_.uniform("uColor"), 0);
    edgeTiles_.use();
    glUniform1i(edgeTiles_.uniform("uColor"), 0);
    glUniform1i(edgeTiles_.uniform("uMask"), 1);
    // Mesa's llvmpipe and softpipe and Google's SwiftShader shade every sample.
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader"})
        softwareRasteriser_ = softwareRasteriser_ || renderer.find(soft) != std::string::npos;
    return true;
}

glm::ivec2 GlDevice::windowSize() const { return window_->drawableSize(); }
void GlDevice::setFullScreen(bool fullScreen) { window_->setFullScreen(fullScreen); }

// The names are dropped rather than deleted: they belong to the dead context, and in the new one
// the same numbers may stand for other objects. Sizes go back to 0 along with them, or
// ensureDepthMap and filterEdges would take the storage as still there and skip making it.
void GlDevice::remakeGlObjects() {
    Log::info("Graphics: the GL context was lost; every GL object is made again");
    for (GlProgram* p : {&scene_, &depth_, &sky_, &edgeMask_, &edgeTiles_, &overlay_}) p->forget();
    target_.forget();
    meshes_.forget();
    images_.clear();
    instances_.forget();
    overlayVertices_.forget();
    overlayVao_ = emptyVao_ = 0;
    shadow_ = DepthMap{};
    cache_ = DepthMap{}; // the renderer sees it gone and draws the still casters again
    maskTex_ = maskFbo_ = 0;
    maskSize_ = glm::ivec2(0);
    fragments_.forget();
    // With no texture name updateAtlas uploads again, even though the atlas version has not
    // changed.
    atlasTex_ = 0;
    reportedError_ = false;
    if (!init()) Log::error("Graphics: the shaders do not build in the new GL context");
}

void GlDevice::beginFrame(int width, int height, int samples) {
    // Has to come before any other GL work of the frame, since everything below uses objects of
    // the current context.
    if (window_->contextLost()) remakeGlObjects();
    ++frame_;
    drawCalls_ = 0;
    fragments_.beginFrame();
    onScreen_ = false;
    firstView_ = true;
    if (frame_ % 60 == 0) meshes_.evict(frame_, kMeshMaxAge);
    target_.ensure(width, height, samples);
    target_.bindForDrawing();
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with writes off the old depth would stay. It obeys the
    // scissor too, which beginView leaves disabled for this reason among others.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Gives the map storage of size x size, keeping its texture and framebuffer names when only the
// size changes. New storage has undefined contents, so the caller must clear it or copy over it.
// When it does reallocate it leaves map.fbo bound, so callers bind their own framebuffer
// afterwards.
void GlDevice::ensureDepthMap(DepthMap& map, int size) {
    if (size == map.size) return;
    if (!map.texture) glGenTextures(1, &map.texture);
    if (!map.fbo) glGenFramebuffers(1, &map.fbo);
    map.size = size;
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, not the
    // depth itself. With linear filtering the results of neighbouring texels can be blended, which
    // softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth only. Without this, desktop GL may call it incomplete for its
    // missing colour buffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error(fmt::format("Shadow map {}x{} is incomplete", size, size));
}

// Depth from the light into the bound map, over what it holds.
void GlDevice::drawDepth(const ShadowSetup& shadow, const std::vector<MeshBatch>& batches,
                         const std::vector<MeshInstance>& instances, bool instanced) {
    if (batches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by 1.5 times the slope plus 3 of the smallest
    // depth steps, so lit surfaces do not shadow themselves. The kept map and the frame's map both
    // come through here, so their depths carry the same offset and can be mixed.
    glPolygonOffset(1.5f, 3.0f);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
    fragments_.begin(GlFragmentCounter::kShadow);
    drawBatches(batches, instances, instanced);
    fragments_.end();
    // Left on, it would shift the depth of the scene's filled triangles as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the casters that renderShadowMap later copies instead of drawing again. The map is cleared
// even when there are no batches, so an empty set leaves a map without shadows. The size given
// here is what a later ShadowSetup::cacheSize must equal for the copy to happen.
void GlDevice::renderShadowCache(const ShadowSetup& cache, const std::vector<MeshBatch>& batches,
                                 const std::vector<MeshInstance>& instances, bool instanced) {
    ensureDepthMap(cache_, cache.mapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
    glViewport(0, 0, cache.mapSize, cache.mapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawDepth(cache, batches, instances, instanced);
}

void GlDevice::renderShadowMap(const ShadowSetup& shadow, const std::vector<MeshBatch>& batches,
                               const std::vector<MeshInstance>& instances, bool instanced) {
    ensureDepthMap(shadow_, shadow.mapSize);
    // Blits and clears are both cut by the scissor, so it has to be off before either.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::ivec2 o = shadow.cacheOffset;
    // The whole window must lie inside the kept map. With a cache of 2048 and a map of 1024, an
    // offset of 1024 just fits, while 1025 does not and the map starts clear. After a lost context
    // cache_.size is 0, so the test fails until the cache is drawn again.
    const bool fromCache = shadow.cacheSize > 0 && shadow.cacheSize == cache_.size && o.x >= 0 && o.y >= 0 &&
                           o.x + shadow.mapSize <= cache_.size && o.y + shadow.mapSize <= cache_.size;
    if (fromCache) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_.fbo);
        // Depth can only be blitted with GL_NEAREST and between equal formats, which
        // ensureDepthMap gives both maps. The batches are then drawn over the copy with GL_LESS,
        // so each texel keeps the caster nearest to the light.
        glBlitFramebuffer(o.x, o.y, o.x + shadow.mapSize, o.y + shadow.mapSize, 0, 0, shadow.mapSize, shadow.mapSize,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    glViewport(0, 0, shadow.mapSize, shadow.mapSize);
    if (!fromCache) glClear(GL_DEPTH_BUFFER_BIT);
    drawDepth(shadow, batches, instances, instanced);
}

// Starts a view; drawMeshes and depth-tested labels use the copy kept in view_ until the next
// call.
void GlDevice::beginView(const ViewSetup& view) {
    view_ = view;
    target_.bindForDrawing();
    const glm::ivec4& v = view.viewport;
    glViewport(v.x, v.y, v.z, v.w);
    // glClear ignores the viewport, so the scissor keeps a view with a smaller rectangle from
    // wiping its neighbours.
    glScissor(v.x, v.y, v.z, v.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // beginFrame cleared the whole target, so the first view needs no clear of its own.
    GLbitfield clear = view.clearDepth && !firstView_ ? GL_DEPTH_BUFFER_BIT : 0;
    // A view with sky needs no colour clear, because drawSky fills the pixels that no mesh
    // covered.
    if (view.clearColor && !view.sky) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    firstView_ = false;
}

void GlDevice::drawSky() {
    // On the far plane, through the depth test: only pixels no mesh covered are shaded.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the far plane, so GL_LESS would reject every sky pixel.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.use();
    glm::mat4 inv = glm::inverse(view_.proj * view_.view);
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.uniform("uTop"), 1, glm::value_ptr(view_.skyTop));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(view_.skyHorizon));
    glUniform3fv(sky_.uniform("uGround"), 1, glm::value_ptr(view_.skyGround));
    glUniform3fv(sky_.uniform("uLightDir"), 1, glm::value_ptr(view_.lightDirection));
    glUniform3fv(sky_.uniform("uLightColor"), 1, glm::value_ptr(view_.lightColor));
    // The triangle has no vertex data and the shader places it from the vertex index, but a core
    // profile still wants a vertex array bound.
    glBindVertexArray(emptyVao_);
    fragments_.begin(GlFragmentCounter::kSky);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    fragments_.end();
    glBindVertexArray(0);
    ++drawCalls_;
    // drawOverlay turns the depth test on for labels without choosing a function, so it relies on
    // GL_LESS being put back here.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Needs beginView first for the matrices and lighting, and renderShadowMap before it when the view
// has shadows. The sky comes last, so the depth test spares the pixels that meshes already cover.
void GlDevice::drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                          bool instanced) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    scene_.use();
    glm::mat4 vp = view_.proj * view_.view;
    glUniformMatrix4fv(scene_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(scene_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(view_.shadow.lightViewProj));
    glUniform3fv(scene_.uniform("uCameraPos"), 1, glm::value_ptr(view_.cameraPosition));
    glUniform3fv(scene_.uniform("uLightDir"), 1, glm::value_ptr(view_.lightDirection));
    glUniform3fv(scene_.uniform("uLightColor"), 1, glm::value_ptr(view_.lightColor));
    glUniform3fv(scene_.uniform("uAmbient"), 1, glm::value_ptr(view_.ambient));
    glUniform3fv(scene_.uniform("uFogColor"), 1, glm::value_ptr(view_.fogColor));
    glUniform2f(scene_.uniform("uFog"), view_.fogStart, view_.fogEnd);
    // Passed as the enum's number: Off 0, Hard 1, Soft 2. The shader has to use the same values,
    // so reordering ShadowMode changes what it draws.
    glUniform1i(scene_.uniform("uShadowMode"), static_cast<int>(view_.shadow.mode));
    // Step between neighbouring texels in texture coordinates, 1/1024 for a map of 1024. It
    // follows the map actually allocated, and max keeps a size of 0 from dividing.
    glUniform1f(scene_.uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(1, shadow_.size)));
    glUniform1f(scene_.uniform("uShadowBias"), view_.shadow.depthBias);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.texture);
    // Back to unit 0, since other methods bind textures on whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    fragments_.begin(GlFragmentCounter::kOpaque);
    drawBatches(batches, instances, instanced);
    fragments_.end();
    // A view that keeps the colours of the one before it must not paint sky over them.
    if (view_.clearColor && view_.sky) drawSky();
}

// Draws the batches with the program its caller has bound, so scene and depth passes share it.
// Instanced, each batch is one draw call; otherwise every copy is its own. Each batch's range must
// lie within instances, as it is not checked here.
void GlDevice::drawBatches(const std::vector<MeshBatch>& batches, const std::vector<MeshInstance>& instances,
                           bool instanced) {
    std::size_t start = 0;
    // The whole list goes up once, and batches then differ only in their offset into it.
    if (instanced && !instances.empty()) start = instances_.upload(instances.data(), instances.size() * sizeof(MeshInstance));
    for (const MeshBatch& b : batches) {
        if (!b.mesh || b.count == 0 || b.mesh->indices().empty()) continue;
        const GlMeshCache::Entry& e = meshes_.get(*b.mesh, frame_);
        glBindVertexArray(e.vao);
        if (instanced) {
            glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
            // An instance is 80 bytes, 64 for the matrix and 16 for the colour, so a batch with
            // first = 10 begins 800 bytes after start.
            std::size_t base = start + b.first * sizeof(MeshInstance);
            // A matrix attribute takes one location per column: 2 to 5 here, 16 bytes apart,
            // followed by the colour at 6. The pointers capture the buffer bound at that moment,
            // so instances_ must be bound before them.
            for (GLuint c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(2 + c);
                glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
            }
            glEnableVertexAttribArray(6);
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
            glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
            ++drawCalls_;
        } else {
            // With its array disabled an attribute reads the constant set by glVertexAttrib4fv.
            // The vertex array may still have these enabled from an instanced draw.
            for (GLuint loc = 2; loc <= 6; ++loc) glDisableVertexAttribArray(loc);
            for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
                const MeshInstance& inst = instances[i];
                for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(2 + c, glm::value_ptr(inst.model[static_cast<int>(c)]));
                glVertexAttrib4fv(6, glm::value_ptr(inst.color));
                glDrawElements(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr);
                ++drawCalls_;
            }
        }
    }
    glBindVertexArray(0);
}

void GlDevice::updateAtlas(int size, const std::vector<std::uint8_t>& pixels, unsigned version) {
    if (atlasTex_ && version == atlasVersion_) return;
    // Too few pixels would make GL read past the vector. The version is not stored in this case,
    // so the next call tries again.
    if (pixels.size() < static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) return;
    if (!atlasTex_) glGenTextures(1, &atlasTex_);
    atlasVersion_ = version;
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    // Rows are packed without padding. The default alignment of 4 would skew the picture at any
    // width that is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Uploads an image the first time it is drawn and keeps its texture under the id. An unknown id
// gives 0 and is not remembered, so it is looked up again next time. It binds on the active unit,
// which drawOverlay has set to 1, and so leaves the atlas on unit 0 alone.
unsigned GlDevice::imageTexture(int id) {
    if (auto it = images_.find(id); it != images_.end()) return it->second;
    const TextureImage* image = Textures::find(id);
    if (!image) return 0;
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Every level from here, so the driver generates none.
    const std::vector<TextureImage> levels = premultipliedMipChain(*image);
    for (std::size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].rgba.data());
    // This filter needs the full chain of levels down to 1x1; with one missing the texture is
    // incomplete and does not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    images_[id] = tex;
    return tex;
}

void GlDevice::bindFrame() const {
    if (onScreen_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    else target_.bindForDrawing();
}

void GlDevice::beginOverlay(int width, int height, bool edgeFilter) {
    // The views go to the window's framebuffer (copied, and with the edge filter smoothed where
    // an edge is); the overlay then draws there at full size.
    target_.resolve();
    // Only the draw side changes, as the blit below reads from the framebuffer that resolve left
    // bound for reading.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Set before filterEdges, which takes its output size from here.
    screenSize_ = {width, height};
    if (edgeFilter) {
        filterEdges();
    } else {
        // Equal sizes copy pixel for pixel; blending is only needed when the views are scaled to
        // the window.
        bool same = width == target_.width() && height == target_.height();
        glBlitFramebuffer(0, 0, target_.width(), target_.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
    // From here on bindFrame and readPixels use the window instead of the target.
    onScreen_ = true;
}

// Works in two passes: a small mask gets one texel per 16x16 tile of the view, then the filter
// draws over the plain copy in the window. It reads the target's resolved colour, so beginOverlay
// resolves first.
void GlDevice::filterEdges() {
    constexpr int kEdgeTile = 16;   // as in the shaders
    const glm::ivec2 view(target_.width(), target_.height());
    // Rounded up so that a partial tile at the border counts: 1920x1080 gives 1935/16 = 120 by
    // 1095/16 = 68 tiles.
    const glm::ivec2 tiles = (view + (kEdgeTile - 1)) / kEdgeTile;
    if (!maskTex_) {
        glGenTextures(1, &maskTex_);
        glGenFramebuffers(1, &maskFbo_);
    }
    if (tiles != maskSize_) {
        maskSize_ = tiles;
        glBindTexture(GL_TEXTURE_2D, maskTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tiles.x, tiles.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, maskFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, maskTex_, 0);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.colorTexture());
    glBindFramebuffer(GL_FRAMEBUFFER, maskFbo_);
    // One pixel per tile; the viewport goes back to the window's size before the second pass.
    glViewport(0, 0, tiles.x, tiles.y);
    edgeMask_.use();
    fragments_.begin(GlFragmentCounter::kPost);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    // The views as they are, then the filter over the tiles with an edge.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.resolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, view.x, view.y, 0, 0, screenSize_.x, screenSize_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glViewport(0, 0, screenSize_.x, screenSize_.y);
    edgeTiles_.use();
    glUniform2f(edgeTiles_.uniform("uTexel"), 1.0f / static_cast<float>(view.x), 1.0f / static_cast<float>(view.y));
    glUniform2i(edgeTiles_.uniform("uViewSize"), view.x, view.y);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, maskTex_);
    // Two triangles for each tile, without vertex data: 120x68 tiles make 8160 x 6 = 48960
    // vertices. The shader finds the tile from the vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 6 * tiles.x * tiles.y);
    ++drawCalls_;
    fragments_.end();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

// Serves both labels, depth-tested inside the current view, and the flat overlay over the whole
// frame. Runs are drawn in their order, so later quads lie on top.
void GlDevice::drawOverlay(const std::vector<OverlayVertex>& vertices, const std::vector<OverlayRun>& runs,
                           const glm::mat4& matrix, bool depthTest) {
    if (vertices.empty()) return;
    bindFrame();
    if (depthTest) {
        // Labels belong to the current view.
        glViewport(view_.viewport.x, view_.viewport.y, view_.viewport.z, view_.viewport.w);
        glEnable(GL_DEPTH_TEST);
    } else {
        glm::ivec2 size = onScreen_ ? screenSize_ : glm::ivec2(target_.width(), target_.height());
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_DEPTH_TEST);
    }
    // Blended quads must not write depth, or they would hide what is drawn behind them later. It
    // is turned on again at the end.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader writes premultiplied colour. Labels under the edge filter take away the alpha
    // they cover, which tells the filter to leave their pixels alone.
    if (depthTest && view_.edgeFilter) glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlay_.use();
    glUniformMatrix4fv(overlay_.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    glBindVertexArray(overlayVao_);
    const std::size_t base = overlayVertices_.upload(vertices.data(), vertices.size() * sizeof(OverlayVertex));
    auto attrib = [base](GLuint loc, int n, std::size_t offset) {
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(base + offset));
    };
    // The fields follow each other at bytes 0, 12, 20, 36 and 52 of a 68-byte vertex.
    attrib(0, 3, offsetof(OverlayVertex, position));
    attrib(1, 2, offsetof(OverlayVertex, uv));
    attrib(2, 4, offsetof(OverlayVertex, color));
    attrib(3, 4, offsetof(OverlayVertex, shape));
    attrib(4, 4, offsetof(OverlayVertex, params));
    fragments_.begin(GlFragmentCounter::kOverlay);
    for (const OverlayRun& run : runs) {
        // Skips a run that reaches past the vertices: of 12, first 6 with count 6 fits, while
        // count 12 would end at 18.
        if (run.count == 0 || run.first + run.count > vertices.size()) continue;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, run.texture ? imageTexture(run.texture) : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    fragments_.end();
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Gives the frame as RGBA rows from the top down, from the window once the overlay has begun and
// from the resolved target before that. Call it before present, as a swap leaves the back buffer
// undefined. With an empty size it returns false and leaves rgba as it was, though width and
// height are already written.
bool GlDevice::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (onScreen_) {
        width = screenSize_.x;
        height = screenSize_.y;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    } else {
        width = target_.width();
        height = target_.height();
        target_.resolve();
    }
    if (width <= 0 || height <= 0) return false;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL's first row is the bottom one, so with height 3 the output rows 0, 1, 2 come from rows 2,
    // 1, 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                    rgba.data() + row * static_cast<std::size_t>(y));
    return true;
}

void GlDevice::present() {
    // A frame without an overlay has not reached the window yet, so the views are copied there
    // now.
    if (!onScreen_) beginOverlay(window_->drawableSize().x, window_->drawableSize().y, false);
    fragments_.endFrame();
    GLenum err = glGetError();
    // Only the first error is logged, so one that repeats does not fill the log every frame; a
    // remade context allows one more.
    if (err != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        Log::error(fmt::format("OpenGL error 0x{:x} in a frame", err));
    }
    window_->swap();
}

} // namespace engine
