/*
 * Checks the camera's conversions between viewport, screen and world, and how the main camera and
 * main light are chosen. The fixture sets the screen to 800 by 600, so expected pixels and the 4:3
 * aspect can be worked out by hand, and sets 1280 by 720 afterwards because the size is static
 * state that outlives a test. Cameras are made in the fixture's own engine and found again through
 * static lookups on Camera.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

using engine::Application;
using engine::Camera;

namespace {

// The tolerance holds for each axis on its own, not for the distance between the points.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Application::setScreenSize(800, 600); }
    void TearDown() override { Application::setScreenSize(1280, 720); }

    Camera* makeCamera(const char* name, glm::vec3 pos, glm::vec3 euler) {
        engine::GameObject* o = engine.createObject(name);
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        return o->addComponent<Camera>();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the screen size
    // changes back while the engine still exists.
    engine::Engine engine;
};

} // namespace

TEST_F(CameraTest, ViewportCentreRayRunsAlongForwardFromTheNearPlane) {
    // An offset position with both pitch and yaw makes a lost translation or a swapped axis show
    // up.
    Camera* cam = makeCamera("cam", {1, 2, 3}, {20, 30, 0});
    engine::Ray r = cam->viewportPointToRay({0.5f, 0.5f, 0});
    expectNear(r.direction, cam->transform().forward());
    expectNear(r.origin, glm::vec3(1, 2, 3) + cam->transform().forward() * cam->nearClipPlane);
}

TEST_F(CameraTest, ViewportEdgesSpanTheFieldOfView) {
    Camera* cam = makeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90.0f;
    // Top edge: 45 degrees up; right edge: the horizontal half angle from the 4:3 aspect.
    glm::vec3 top = cam->viewportPointToRay({0.5f, 1.0f, 0}).direction;
    EXPECT_NEAR(glm::degrees(std::atan2(top.y, top.z)), 45.0f, 1e-3f);
    glm::vec3 right = cam->viewportPointToRay({1.0f, 0.5f, 0}).direction;
    // Half of 90 degrees has a tangent of 1, so x / z at the right edge is the aspect itself, 800
    // / 600.
    EXPECT_NEAR(right.x / right.z, 4.0f / 3.0f, 1e-4f);
    EXPECT_GT(right.x, 0.0f);   // x right: left-handed with z forward
}

TEST_F(CameraTest, WorldToScreenAndBackAgree) {
    Camera* cam = makeCamera("cam", {2, 1.5f, -4}, {10, -25, 0});
    const glm::vec3 points[] = {{0, 0, 5}, {-3, 2, 8}, {4, -1, 20}};
    for (glm::vec3 p : points) {
        glm::vec3 s = cam->worldToScreenPoint(p);
        // The z of a screen point is the depth along the camera's forward axis, not the straight
        // distance to the point.
        EXPECT_NEAR(s.z, glm::dot(p - cam->transform().position(), cam->transform().forward()), 1e-3f);
        engine::Ray ray = cam->screenPointToRay(s);
        // The ray through the point's pixel passes through the point.
        glm::vec3 toPoint = p - ray.origin;
        expectNear(glm::normalize(toPoint), ray.direction, 1e-3f);
    }
    // Screen pixels: the camera's axis lands in the middle of the screen.
    glm::vec3 centre = cam->worldToScreenPoint(cam->transform().position() + cam->transform().forward() * 10.0f);
    EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointsUseTheCameraRectangle) {
    Camera* cam = makeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};   // right half of the screen
    // The rectangle is in fractions of the screen: 0.5 * 800 gives the left edge 400 and the width
    // 400. Pixel (600, 300) is then the middle of the view, so its ray runs straight ahead.
    EXPECT_EQ(cam->pixelRect(), glm::vec4(400, 0, 400, 600));
    expectNear(cam->screenPointToRay({600, 300, 0}).direction, glm::vec3(0, 0, 1));
    EXPECT_NEAR(cam->aspect(), 400.0f / 600.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheDeepestTaggedEnabledCamera) {
    Camera* a = makeCamera("a", {}, {});
    Camera* b = makeCamera("b", {}, {});
    Camera* c = makeCamera("c", {}, {});
    a->depth = 5;
    b->depth = 1;
    c->depth = 2;
    // No tag: the deepest enabled camera.
    EXPECT_EQ(Camera::main(), a);
    b->gameObject().setTag("MainCamera");
    c->gameObject().setTag("MainCamera");
    // A tag outweighs depth: c at 2 beats b at 1, although the untagged a is at 5. Once c and b
    // are both out, the choice falls back to a.
    EXPECT_EQ(Camera::main(), c);
    c->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasRiseInDepthAndDestroyedOnesLeave) {
    Camera* a = makeCamera("a", {}, {});
    Camera* b = makeCamera("b", {}, {});
    a->depth = 3;
    b->depth = -1;
    // The order follows depth, -1 before 3, and not the order of creation.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
    engine.destroy(&b->gameObject());
    // The list is read after a full step, so this says nothing about whether b leaves it earlier.
    engine.step();
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
}

TEST_F(CameraTest, MainLightIsTheBrightestEnabledOne) {
    auto* dim = engine.createObject("dim")->addComponent<engine::Light>();
    auto* bright = engine.createObject("bright")->addComponent<engine::Light>();
    dim->intensity = 0.5f;
    bright->intensity = 1.5f;
    EXPECT_EQ(engine::Light::main(), bright);
    bright->setEnabled(false);
    EXPECT_EQ(engine::Light::main(), dim);
    // A pitch of 90 degrees turns the forward axis from +z to -y, so the light shines straight
    // down.
    dim->transform().setEulerAngles({90, 0, 0});
    expectNear(dim->direction(), glm::vec3(0, -1, 0));
}
