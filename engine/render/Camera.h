#pragma once
// A perspective camera looking along its object's forward axis (left-handed: x right, y up,
// z forward). Screen points are pixels of the screen, origin bottom-left; viewport points run
// 0..1 across the camera's own rectangle.
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;          // cameras draw in rising depth order
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};   // normalised x, y, width, height on the screen

    // The enabled camera of highest depth on an active object tagged "MainCamera", else the
    // enabled camera of highest depth, else null.
    static Camera* main();
    // Enabled cameras in rising depth order (equal depths keep their enable order).
    static std::vector<Camera*> allCameras();
    // The same into out, which keeps its room from call to call.
    static void allCameras(std::vector<Camera*>& out);

    // The camera's rectangle in screen pixels: x, y, width, height.
    glm::vec4 pixelRect() const;
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through the point; z of the point is ignored.
    Ray viewportPointToRay(glm::vec3 viewportPoint) const;
    Ray screenPointToRay(glm::vec3 screenPoint) const;
    // x, y in screen pixels; z is the distance in front of the camera in world units.
    glm::vec3 worldToScreenPoint(glm::vec3 worldPoint) const;
    glm::vec3 worldToViewportPoint(glm::vec3 worldPoint) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
