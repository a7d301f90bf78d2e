#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              glm::vec2& localOut) {
    // The overlay canvas looks along +z: follow the ray through the screen point onto the
    // rectangle's plane, then express the hit in the plane's own x and y axes.
    rect.syncLayout();
    glm::mat4 toWorld = rect.transform().localToWorldMatrix();
    glm::vec3 origin(toWorld[3]);
    glm::vec3 axisX(toWorld[0]);
    glm::vec3 axisY(toWorld[1]);
    glm::vec3 normal = glm::cross(axisX, axisY);
    float area = glm::length(normal);
    // Scaled to a line or a point, or seen edge-on: no point of the screen lands on it.
    if (!(area > 1e-12f) || std::fabs(normal.z) < 1e-6f * area) return false;
    glm::vec3 ray(screenPoint, 0.0f);
    glm::vec3 hit = ray + glm::vec3(0, 0, glm::dot(origin - ray, normal) / normal.z);
    glm::vec3 d = hit - origin;
    float xx = glm::dot(axisX, axisX), xy = glm::dot(axisX, axisY), yy = glm::dot(axisY, axisY);
    float dx = glm::dot(d, axisX), dy = glm::dot(d, axisY);
    float det = xx * yy - xy * xy;
    glm::vec2 local((dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localOut = local;
    return true;
}

bool RectTransformUtility::rectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
    glm::vec2 local;
    return screenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().contains(local);
}

} // namespace engine
