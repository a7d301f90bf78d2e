/*
 * Keeps a list of the enabled cameras and converts between world, viewport and screen space.
 * onEnable() and onDisable() maintain the list that main() and allCameras() read. The conversions
 * all build on pixelRect() and the view-projection matrix, computed afresh on each call, so
 * changed fields take effect at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
LiveList<Camera>& live() {
    static LiveList<Camera> list;
    return list;
}
} // namespace

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : live().items()) {
        // The strict comparison keeps the earlier camera in the list when depths are equal.
        if (!any || c->depth > any->depth) any = c;
        if (c->gameObject().compareTag("MainCamera") && (!tagged || c->depth > tagged->depth)) tagged = c;
    }
    return tagged ? tagged : any;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.assign(live().items().begin(), live().items().end());
    // Insertion sort: stable, and a handful of cameras need no sort buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

glm::vec4 Camera::pixelRect() const {
    glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    float w = static_cast<float>(Application::screenWidth());
    float h = static_cast<float>(Application::screenHeight());
    // The size is cut at the screen edge: rect (0.5, 0, 1, 1) on 1920x1080 gives (960, 0, 960,
    // 1080).
    return {r.x * w, r.y * h, std::min(r.z, 1.0f - r.x) * w, std::min(r.w, 1.0f - r.y) * h};
}

float Camera::aspect() const {
    glm::vec4 p = pixelRect();
    return p.w > 0.0f ? p.z / p.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Built without the object's scale, which would otherwise distort the view.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 uses 0.3003 as far.
    float nearP = std::max(1e-4f, nearClipPlane);
    float farP = std::max(nearP * 1.001f, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), nearP, farP);
}

Ray Camera::viewportPointToRay(glm::vec3 vp) const {
    glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    glm::vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    // The projection maps depth to -1..1, so -1 is the near plane and 1 the far one; dividing by w
    // undoes the perspective.
    glm::vec4 n = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 f = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 nearPoint = glm::vec3(n) / n.w;
    glm::vec3 farPoint = glm::vec3(f) / f.w;
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::screenPointToRay(glm::vec3 sp) const {
    glm::vec4 p = pixelRect();
    // An empty rectangle would divide by zero, so the ray through the centre is returned instead.
    if (p.z <= 0.0f || p.w <= 0.0f) return viewportPointToRay({0.5f, 0.5f, 0.0f});
    return viewportPointToRay({(sp.x - p.x) / p.z, (sp.y - p.y) / p.w, sp.z});
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 wp) const {
    glm::vec4 clip = viewProjectionMatrix() * glm::vec4(wp, 1.0f);
    // w is 0 for points in the camera's own plane. Behind it w is negative and x, y come out
    // mirrored, so callers should check that z is positive.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    float z = glm::dot(wp - transform().position(), transform().forward());
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 wp) const {
    glm::vec3 v = worldToViewportPoint(wp);
    glm::vec4 p = pixelRect();
    return {p.x + v.x * p.z, p.y + v.y * p.w, v.z};
}

void Camera::onEnable() { live().add(this); }
void Camera::onDisable() { live().remove(this); }

} // namespace engine
