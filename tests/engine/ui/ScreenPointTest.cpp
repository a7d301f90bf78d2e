#include "UiFixture.h"

#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiLayout.h"

#include <cmath>

using namespace engine;
using ui_test::UiFixture;

using ScreenPoint = UiFixture;

TEST_F(ScreenPoint, ConvertsToLocalAtCentreEdgesAndCorners) {
    // Half-size screen (scale 0.5) and a pivot off-centre, so pixels, canvas units and the pivot all matter.
    Application::setScreenSize(960, 540);
    updateUiLayout(engine);
    auto* base = element("base", nullptr, {0, 0}, {200, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f});
    // Pivot on screen: (480, 270); the rectangle spans 100 x 50 pixels, 25 px left of the pivot.
    struct Case {
        const char* what;
        glm::vec2 screen, local;
        bool inside;
    } cases[] = {
        {"pivot", {480, 270}, {0, 0}, true},
        {"centre", {505, 270}, {50, 0}, true},
        {"left edge", {455, 270}, {-50, 0}, true},
        {"right edge", {555, 270}, {150, 0}, false},  // half-open: the far edges belong to the neighbour
        {"bottom edge", {505, 245}, {50, -50}, true},
        {"top edge", {505, 295}, {50, 50}, false},
        {"bottom-left corner", {455, 245}, {-50, -50}, true},
        {"top-right corner", {555, 295}, {150, 50}, false},
        {"outside", {700, 100}, {440, -340}, false},
    };
    for (const Case& c : cases) {
        glm::vec2 local(999.0f);
        ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(*base, c.screen, local)) << c.what;
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.what;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.what;
        EXPECT_EQ(RectTransformUtility::rectangleContainsScreenPoint(*base, c.screen), c.inside) << c.what;
    }
}

TEST_F(ScreenPoint, JoystickValueFromTheLocalPointReachesOneAtTheRim) {
    // The touch-control use: local point over half the size, clamped to length 1.
    auto* base = element("joystick", nullptr, {0, 0}, {300, 300});
    auto value = [&](glm::vec2 screen) {
        glm::vec2 local;
        EXPECT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(*base, screen, local));
        glm::vec2 v(local.x / base->rect().width() * 2.0f, local.y / base->rect().height() * 2.0f);
        return glm::length(v) > 1.0f ? glm::normalize(v) : v;
    };
    EXPECT_NEAR(value({1110, 540}).x, 1.0f, 1e-5f) << "right edge";
    EXPECT_NEAR(value({1110, 540}).y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(value({1110, 690})), 1.0f, 1e-5f) << "corner: length 1, not 1.41";
    EXPECT_NEAR(value({960, 465}).y, -0.5f, 1e-5f);
}

TEST_F(ScreenPoint, RotatedAndScaledRectangles) {
    auto* rt = element("r", nullptr, {0, 0}, {200, 100});
    rt->transform().setLocalEulerAngles({0, 0, 90});
    glm::vec2 right(rt->transform().right());
    ASSERT_NEAR(std::fabs(right.y), 1.0f, 1e-5f) << "a quarter turn points the rectangle's x along screen y";
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(*rt, glm::vec2(960, 540) + 60.0f * right, local));
    EXPECT_NEAR(local.x, 60.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(*rt, {960, 630})) << "90 px along the long side";
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(*rt, {1050, 540})) << "90 px across the short side";

    // Tilted edge-on the plane cannot be hit; scaled to nothing neither. localOut is left alone.
    rt->transform().setLocalEulerAngles({0, 90, 0});
    local = glm::vec2(7.0f);
    EXPECT_FALSE(RectTransformUtility::screenPointToLocalPointInRectangle(*rt, {960, 540}, local));
    EXPECT_EQ(local, glm::vec2(7.0f));
    rt->transform().setLocalEulerAngles({0, 0, 0});
    rt->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(*rt, {960, 540}));
    // A flat z scale does not matter for a flat rectangle.
    rt->transform().setLocalScale({1, 1, 0});
    EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(*rt, {960, 540}));
}
