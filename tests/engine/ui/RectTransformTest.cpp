/*
 * Checks where UI rectangles land on screen after their anchors, pivot, size, parent or the screen
 * size change. The tests build elements through the shared fixture, starting from a 1920x1080
 * screen where one canvas unit is one pixel, and compare screenRect() with pixel corners worked
 * out by hand. Anchored positions and sizes are in canvas units, while screen rectangles and
 * Transform positions are in pixels, so at other scales the expected numbers carry the scale
 * factor. After setScreenSize the tests run updateUiLayout or a whole frame before reading
 * rectangles; direct edits to an element are read back at once.
 */
#include "UiFixture.h"

#include "engine/core/Template.h"
#include "engine/ui/UiLayout.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// Compares the four edges one by one, so a failure shows which edge is off. The expectations don't
// stop the test, and the label tells which case or element failed.
void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

} // namespace

using RectLayout = UiFixture;

TEST_F(RectLayout, AnchorsPivotAndPositionPlaceTheRectangleOnScreen) {
    // Anchors pick a span of the parent, sizeDelta is added to that span, and anchoredPosition
    // moves the pivot from its place in the span. For the full stretch: 1920x1080 plus (-40, -20)
    // is 1880x1060, centred at (960, 540), giving x 20 to 1900 and y 10 to 1070. The last case
    // ends at x = 1930, past the screen edge, because rectangles are not clamped.
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec2 min, max;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490}, {1060, 590}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30}, {120, 80}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1810, 1020}, {1910, 1070}},
        {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1900, 1070}},
        {"bottom strip, pivot below", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 120}, {0, 5}, {1920, 125}},
        {"right half, offset", {0.5f, 0}, {1, 1}, {0, 0}, {10, 0}, {0, 0}, {970, 0}, {1930, 1080}},
    };
    for (const Case& c : cases) {
        auto* rt = element(c.what, nullptr, c.anchoredPosition, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
        expectRect(rt->screenRect(), c.min, c.max, c.what);
        glm::vec3 pos = rt->transform().position();
        // The pivot is a fraction of the rectangle: for the top-right case (1810, 1020) + 1 *
        // (100, 50) = (1910, 1070).
        glm::vec2 pivotOnScreen = c.min + c.pivot * (c.max - c.min);
        EXPECT_NEAR(pos.x, pivotOnScreen.x, 1e-3f) << c.what << ": the Transform sits at the pivot";
        EXPECT_NEAR(pos.y, pivotOnScreen.y, 1e-3f) << c.what;
        // Reading the anchored position back must return what was set, although the Transform
        // holds the place in other coordinates.
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f) << c.what;
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f) << c.what;
    }
}

TEST_F(RectLayout, NestedElementsAnchorInTheirParentsRectangle) {
    // A 400x300 panel with its pivot at the bottom-left, 100 px in from the screen's corner.
    auto* panel = element("panel", nullptr, {100, 100}, {400, 300}, {0, 0}, {0, 0}, {0, 0});
    // The panel covers (100, 100) to (500, 400). With anchors and pivot at 1, the child's
    // top-right corner meets the panel's at (500, 400), so it starts 50 px before that on each
    // axis.
    auto* child = element("child", &panel->gameObject(), {0, 0}, {50, 50}, {1, 1}, {1, 1}, {1, 1});
    // Stretched over 400x300 and shrunk by 20 each way it is 380x280. The centred pivot splits the
    // difference into 10 px on each side.
    auto* fill = element("fill", &panel->gameObject(), {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    // Two levels down, so its place depends on the panel and fill having been resolved first.
    auto* grand = element("grand", &fill->gameObject(), {0, 0}, {10, 10}, {0, 0}, {0, 0}, {0, 0});
    expectRect(child->screenRect(), {450, 350}, {500, 400}, "top-right of the panel");
    expectRect(fill->screenRect(), {110, 110}, {490, 390}, "stretched with a 10 px margin");
    expectRect(grand->screenRect(), {110, 110}, {120, 120}, "bottom-left of the stretched child");
    EXPECT_EQ(child->parentRectTransform(), panel);
}

TEST_F(RectLayout, CanvasIsAtLeastTheReferenceBothWaysAndKeepsTheSafeMarginsOnResize) {
    // Wider than 16:9 matches the height, narrower matches the width: the canvas never gets
    // smaller than 1920x1080 units, and the safe area keeps its margins at every shape.
    struct Case {
        // The scale is the smaller of w / 1920 and h / 1080, and the units are the screen size
        // divided by it. For 2048x1536 the ratios are 1.067 and 1.422, so the scale is 1.067 and
        // the canvas is 1920x1440.
        int w, h;
        float scale;
        glm::vec2 units;
    } cases[] = {
        {1920, 1080, 1.0f, {1920, 1080}},
        {1280, 720, 2.0f / 3.0f, {1920, 1080}},
        {3840, 2160, 2.0f, {1920, 1080}},
        {2400, 1080, 1.0f, {2400, 1080}},     // 20:9 phone: wider canvas
        {2340, 1080, 1.0f, {2340, 1080}},
        {2048, 1536, 2048.0f / 1920.0f, {1920, 1440}}, // 4:3 tablet: taller canvas
        {1080, 2400, 0.5625f, {1920, 4266.667f}},      // held upright
    };
    RectTransform* safe = canvas->safeArea();
    // The safe area must have a rectangle of its own, or its margins would shrink the canvas too
    // and the checks below would mean nothing.
    ASSERT_NE(safe, canvas->gameObject().getComponent<RectTransform>());
    // Made once, before the loop, so each new shape has to move an existing element rather than
    // place a fresh one.
    auto* cornerOfSafe = element("corner", &safe->gameObject(), {0, 0}, {100, 50}, {1, 1}, {1, 1}, {1, 1});
    for (const Case& c : cases) {
        std::string shape = std::to_string(c.w) + "x" + std::to_string(c.h);
        Application::setScreenSize(c.w, c.h);
        frame(); // a live resize: the next frame lays out again
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << shape;
        auto* rt = canvas->gameObject().getComponent<RectTransform>();
        // rect() is in canvas units, unlike screenRect(). The tolerance is wider here because
        // 4266.667 is itself rounded and floats of that size are about 0.0005 apart.
        EXPECT_NEAR(rt->rect().width(), c.units.x, 1e-2f) << shape;
        EXPECT_NEAR(rt->rect().height(), c.units.y, 1e-2f) << shape;
        expectRect(rt->screenRect(), {0, 0}, {float(c.w), float(c.h)}, "the canvas covers the screen at " + shape);
        const RectOffset& m = canvas->safeAreaInsets;
        // The insets are canvas units, so they are multiplied by the scale to get pixels: a 30
        // unit margin would be 20 px at 1280x720.
        expectRect(safe->screenRect(), glm::vec2(m.left, m.bottom) * c.scale,
                   glm::vec2(float(c.w) - m.right * c.scale, float(c.h) - m.top * c.scale), "safe area at " + shape);
        glm::vec2 top(float(c.w) - m.right * c.scale, float(c.h) - m.top * c.scale);
        expectRect(cornerOfSafe->screenRect(), top - glm::vec2(100, 50) * c.scale, top,
                   "an element at the safe area's corner at " + shape);
    }
}

TEST_F(RectLayout, ResizingTheWindowReLaysOutByAnchors) {
    auto* corner = element("corner", nullptr, {-10, -10}, {100, 50}, {1, 1}, {1, 1}, {1, 1});
    auto* bar = element("bar", nullptr, {0, 0}, {0, 100}, {0, 0}, {1, 0}, {0.5f, 0});
    auto* centre = element("centre", nullptr, {0, 0}, {100, 100});
    // A wider screen at the same height (matching the height: scale 1): the canvas gets wider.
    Application::setScreenSize(2400, 1080);
    // Runs the layout alone, without stepping a frame, so the result can't depend on other
    // systems' updates.
    updateUiLayout(engine);
    expectRect(corner->screenRect(), {2290, 1020}, {2390, 1070}, "corner follows the right edge");
    expectRect(bar->screenRect(), {0, 0}, {2400, 100}, "stretched bar takes the new width");
    expectRect(centre->screenRect(), {1150, 490}, {1250, 590}, "centred element stays centred");
    // Half the size: scale 0.5, margins and sizes shrink with it.
    Application::setScreenSize(960, 540);
    updateUiLayout(engine);
    // The 10 unit offset is 5 px at scale 0.5: the right edge is 960 - 5 = 955 and the left edge
    // 955 - 50 = 905.
    expectRect(corner->screenRect(), {905, 510}, {955, 535}, "corner at half size");
    // The offset stays -10 in canvas units; only its size in pixels has changed.
    EXPECT_NEAR(corner->anchoredPosition().x, -10.0f, 1e-3f);
    Application::setScreenSize(1920, 1080);
    frame(); // the event system lays out at the start of a frame
    expectRect(corner->screenRect(), {1810, 1020}, {1910, 1070}, "corner back at full size");
}

TEST_F(RectLayout, MovingTheTransformMovesTheElementAndItsAnchoredPosition) {
    Application::setScreenSize(960, 540); // scale 0.5: 103 px are 206 canvas units
    updateUiLayout(engine);
    auto* window = element("AchivWindow", nullptr, {0, -100}, {600, 200}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    UiRect before = window->screenRect();
    // Writes the Transform directly, bypassing the anchors. The anchored position has to be worked
    // back from it, with no layout call in between.
    window->transform().setPosition(window->transform().position() + glm::vec3(0, 103, 0));
    UiRect after = window->screenRect();
    EXPECT_NEAR(after.min.y - before.min.y, 103.0f, 1e-3f);
    // Pixels turn into units by dividing by the scale: 103 / 0.5 = 206, so -100 becomes 106.
    EXPECT_NEAR(window->anchoredPosition().y, -100.0f + 206.0f, 1e-3f);
    // The moved place holds through a resize: anchors re-lay it out from the new anchored position.
    Application::setScreenSize(1920, 1080);
    updateUiLayout(engine);
    EXPECT_NEAR(window->anchoredPosition().y, 106.0f, 1e-3f);
    // The anchor is the top edge at 1080 and the scale is now 1, so the pivot sits 106 px above
    // the screen.
    EXPECT_NEAR(window->transform().position().y, 1080.0f + 106.0f, 1e-3f);
    // And writing the anchored position moves the Transform.
    window->setAnchoredPosition({30, -50});
    EXPECT_NEAR(window->transform().position().x, 960.0f + 30.0f, 1e-3f);
    EXPECT_NEAR(window->transform().position().y, 1080.0f - 50.0f, 1e-3f);
}

TEST_F(RectLayout, ChangingAParentRectangleKeepsChildrenAnchored) {
    auto* panel = element("panel", nullptr, {0, 0}, {400, 400});
    auto* knob = element("knob", &panel->gameObject(), {50, 0}, {20, 20});
    auto* topBar = element("top", &panel->gameObject(), {0, 0}, {0, 40}, {0, 1}, {1, 1}, {0.5f, 1});
    // The panel shrinks about its centred pivot from 400x400 to 200x100, now (860, 490) to (1060,
    // 590). The knob's anchor is that centre, so it doesn't move, while the bar takes the new top
    // edge and width.
    panel->setSizeDelta({200, 100});
    EXPECT_NEAR(knob->anchoredPosition().x, 50.0f, 1e-3f) << "centre-anchored child keeps its offset";
    expectRect(knob->screenRect(), {1000, 530}, {1020, 550}, "knob");
    expectRect(topBar->screenRect(), {860, 550}, {1060, 590}, "top bar follows the new top edge and width");
    // The pivot moves to the corner but stays at (960, 540), so the panel shifts up and right by
    // half its size. Its centre becomes (1060, 590), and the knob, 50 to the right, is centred at
    // (1110, 590).
    panel->setPivot({0, 0});
    expectRect(panel->screenRect(), {960, 540}, {1160, 640}, "new pivot at the same anchored position");
    expectRect(knob->screenRect(), {1100, 580}, {1120, 600}, "children follow their parent");
    // With both anchors at one point the span is zero, so the size asked for is the whole size.
    knob->setSize({30, 10});
    EXPECT_EQ(knob->rect().size(), glm::vec2(30, 10));
}

TEST_F(RectLayout, WorldCornersFollowScaleAndRotation) {
    auto* rt = element("r", nullptr, {0, 0}, {200, 100});
    // Scaling works about the pivot, here the centre: 200 px doubled is 400, so x runs from 960 -
    // 200 to 960 + 200. Corners 0 and 2 are diagonal opposites.
    rt->transform().setLocalScale({2, 1, 1});
    auto c = rt->worldCorners();
    EXPECT_NEAR(c[0].x, 760.0f, 1e-3f);
    EXPECT_NEAR(c[2].x, 1160.0f, 1e-3f);
    // Scale goes back to 1 first, so the turn is measured alone. After 90 degrees the box around
    // the corners has width and height swapped.
    rt->transform().setLocalScale({1, 1, 1});
    rt->transform().setLocalEulerAngles({0, 0, 90});
    UiRect r = rt->screenRect();
    EXPECT_NEAR(r.width(), 100.0f, 1e-3f);
    EXPECT_NEAR(r.height(), 200.0f, 1e-3f);
}

TEST_F(RectLayout, ReparentingKeepsTheAnchoredPositionOrTheScreenPlace) {
    // A HUD template built at the root, then instantiated under the canvas: it lands at its anchors.
    Template hud{"hud", [](Engine& e) {
                     // Created without a parent, so there is no canvas rectangle to anchor in yet;
                     // the values must survive until instantiation gives it one.
                     auto* rt = RectTransform::create(e, "fuel");
                     rt->setAnchors({1, 1}, {1, 1});
                     rt->setPivot({1, 1});
                     rt->setSizeDelta({100, 50});
                     rt->setAnchoredPosition({-20, -20});
                     return &rt->gameObject();
                 }};
    GameObject* fuel = engine.instantiate(hud, &canvas->transform());
    auto* rt = fuel->getComponent<RectTransform>();
    expectRect(rt->screenRect(), {1800, 1010}, {1900, 1060}, "instantiated under the canvas");

    auto* panel = element("panel", nullptr, {-400, 0}, {400, 400}); // centred at (560, 540)
    // Passing true keeps the place on screen, so the offset must change. The panel's top-right
    // corner is at (760, 740), and 1900 - 760 = 1140.
    rt->gameObject().setParent(&panel->gameObject(), true);
    expectRect(rt->screenRect(), {1800, 1010}, {1900, 1060}, "reparented keeping the world position");
    EXPECT_NEAR(rt->anchoredPosition().x, 1900.0f - 760.0f, 1e-3f);

    // Passing false keeps the local pose. The offset is then set back to -20 explicitly, because
    // the previous move left it at 1140.
    rt->gameObject().setParent(&canvas->gameObject(), false);
    rt->setAnchoredPosition({-20, -20});
    rt->gameObject().setParent(&panel->gameObject(), false);
    EXPECT_NEAR(rt->anchoredPosition().x, -20.0f, 1e-3f) << "reparented keeping the local pose";
    expectRect(rt->screenRect(), {640, 670}, {740, 720}, "at the panel's top-right anchors");
}
