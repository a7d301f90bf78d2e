/*
 * Builds small UI trees, renders them into a list of quads and checks what was emitted: count,
 * order, colour, bounds and shape data. Each test sets up graphics through the fixture's helpers,
 * calls drawn(), then changes a component and draws again to see the effect. Quad order is drawing
 * order, so a later index lies on top. Coordinates are in pixels of the draw target, which equal
 * canvas units unless a test changes the screen or target size.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"

#include <cmath>

using namespace engine;
using ui_test::UiFixture;

class Draw : public UiFixture {
protected:
    // The list is local to the call, so quads from an earlier drawing never add up with the next.
    // The size is that of the draw target and does not touch the screen size set through
    // Application.
    std::vector<Quad2D> drawn(int w = 1920, int h = 1080) {
        DrawList2D list;
        ui.draw(list, w, h);
        return list.quads();
    }
};

TEST_F(Draw, HierarchyOrderAndWhatIsLeftOut) {
    auto* a = box("a", nullptr, {0, 0}, {100, 100});
    a->color = {1, 0, 0, 1};
    auto* child = box("child", &a->gameObject(), {10, 10}, {20, 20});
    child->color = {0, 1, 0, 1};
    auto* b = box("b", nullptr, {200, 0}, {300, 100});
    b->color = {0, 0, 1, 1};
    auto q = drawn();
    // The count check is fatal on failure, which keeps the indexing below from reading past the
    // end.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, a->color);
    EXPECT_EQ(q[1].color, child->color) << "children draw after (over) their parent";
    EXPECT_EQ(q[2].color, b->color) << "later siblings draw on top";
    EXPECT_EQ(q[2].min, glm::vec2(200, 0));
    EXPECT_EQ(q[2].max, glm::vec2(300, 100));

    // Two ways of hiding are covered at once: deactivating the object of a also takes its child
    // out, while b only has its component disabled and its object stays active.
    a->gameObject().setActive(false);
    b->setEnabled(false);
    EXPECT_TRUE(drawn().empty()) << "inactive trees and disabled graphics draw nothing";
}

TEST_F(Draw, GroupAlphaMultipliesIntoEveryChildAndNests) {
    auto* panel = box("panel", nullptr, {0, 0}, {400, 400});
    panel->color = {1, 1, 1, 0.8f};
    auto* outer = panel->gameObject().addComponent<CanvasGroup>();
    auto* inner = box("inner", &panel->gameObject(), {10, 10}, {100, 100});
    auto* innerGroup = inner->gameObject().addComponent<CanvasGroup>();
    auto* leaf = box("leaf", &inner->gameObject(), {20, 20}, {30, 30});
    leaf->color = {0.2f, 0.4f, 0.6f, 1.0f};
    outer->setAlpha(0.5f);
    innerGroup->setAlpha(0.5f);
    auto q = drawn();
    ASSERT_EQ(q.size(), 3u);
    // Final alpha is the graphic's own alpha times each enabled group on it or above it: the panel
    // gets 0.8 * 0.5 = 0.4, while inner and leaf get 1 * 0.5 * 0.5 = 0.25. A group also affects
    // the graphic on its own object.
    EXPECT_FLOAT_EQ(q[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(q[1].color.a, 0.25f);
    EXPECT_FLOAT_EQ(q[2].color.a, 0.25f);
    EXPECT_EQ(glm::vec3(q[2].color), glm::vec3(0.2f, 0.4f, 0.6f)) << "only the alpha changes";
    innerGroup->setEnabled(false);
    // Only the outer group still counts for the leaf, so 1 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(drawn()[2].color.a, 0.5f) << "a disabled group has no effect";
    outer->setAlpha(0.0f);
    EXPECT_TRUE(drawn().empty()) << "a fully faded group draws nothing";
}

TEST_F(Draw, GroupAlphaClampsAndTheNotificationFadeCounts) {
    auto* g = box("AchivWindow", nullptr, {0, 0}, {10, 10})->gameObject().addComponent<CanvasGroup>();
    g->setAlpha(1.7f);
    EXPECT_EQ(g->alpha(), 1.0f);
    g->setAlpha(-0.2f);
    EXPECT_EQ(g->alpha(), 0.0f);
    // The notification fades in by 0.03 a frame until exactly 1 and out by 0.02 until exactly 0.
    int in = 0, out = 0;
    // The exact float comparisons end only because setAlpha clamps. After 33 steps of 0.03 the
    // value is near 0.99, and the 34th overshoots and lands on exactly 1. Going down, 50 steps of
    // 0.02 should reach 0, but rounding leaves a small rest, so a 51st step is needed to clamp to
    // 0.
    while (g->alpha() != 1.0f) {
        g->setAlpha(g->alpha() + 0.03f);
        ++in;
    }
    while (g->alpha() != 0.0f) {
        g->setAlpha(g->alpha() - 0.02f);
        ++out;
    }
    EXPECT_EQ(in, 34);
    EXPECT_EQ(out, 51);
}

TEST_F(Draw, OutlineDrawsFourShiftedCopiesBehind) {
    auto* img = box("field", nullptr, {100, 100}, {200, 200});
    img->color = {1, 1, 1, 0.5f};
    auto* outline = img->gameObject().addComponent<Outline>();
    outline->effectColor = {1, 0, 0, 1};
    outline->effectDistance = {3, -2};
    auto q = drawn();
    ASSERT_EQ(q.size(), 5u);
    std::vector<glm::vec2> offsets;
    // The copies come first in the list and so lie behind the graphic. Their alpha is the effect's
    // 1 times the image's 0.5.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].color, glm::vec4(1, 0, 0, 0.5f)) << "outline colour with the graphic's alpha";
        offsets.push_back(q[i].min - glm::vec2(100, 100));
    }
    // The order is part of the check: both signs of x, and for each one y as given and then
    // negated.
    EXPECT_EQ(offsets, (std::vector<glm::vec2>{{3, -2}, {3, 2}, {-3, -2}, {-3, 2}}));
    EXPECT_EQ(q[4].color, img->color) << "the graphic itself on top";
    outline->setEnabled(false); // the run field hides its outline this way
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(Draw, ShapesAndScaling) {
    Application::setScreenSize(960, 540); // canvas scale 0.5
    auto* rounded = element("rounded", nullptr, {0, 0}, {200, 100})->gameObject().addComponent<Image>();
    rounded->shape = ImageShape::RoundedRect;
    rounded->cornerRadius = 20;
    auto* circle = element("circle", nullptr, {0, 0}, {300, 100})->gameObject().addComponent<Image>();
    circle->shape = ImageShape::Circle;
    auto q = drawn(960, 540);
    ASSERT_EQ(q.size(), 2u);
    // The 200x100 element becomes 100x50 pixels at scale 0.5, and its radius of 20 becomes 10.
    EXPECT_FLOAT_EQ(q[0].cornerRadius, 10.0f) << "corner radius in canvas units, scaled to pixels";
    EXPECT_EQ(q[0].max - q[0].min, glm::vec2(100, 50));
    // The circle's 300x100 element is 150x50 pixels around the screen centre (480, 270). The
    // shorter side sets the diameter, so the quad is a 50 pixel square from 455 to 505 and from
    // 245 to 295, with a radius of 25.
    EXPECT_EQ(q[1].min, glm::vec2(455, 245)) << "the largest circle centred in the rectangle";
    EXPECT_EQ(q[1].max, glm::vec2(505, 295));
    EXPECT_FLOAT_EQ(q[1].cornerRadius, 25.0f);

    // A target at half the screen size (50 % render resolution) gets everything halved.
    auto half = drawn(480, 270);
    // The screen size is still 960x540 here, so the layout is unchanged and only the mapping to
    // the target shrinks.
    EXPECT_EQ(half[0].min, q[0].min * 0.5f);
    EXPECT_EQ(half[1].max, q[1].max * 0.5f);
    EXPECT_FLOAT_EQ(half[1].cornerRadius, 12.5f);
}

TEST_F(Draw, RingIsOneRoundQuadWithItsBand) {
    Application::setScreenSize(960, 540); // canvas scale 0.5
    auto* ring = element("base", nullptr, {0, 0}, {300, 200})->gameObject().addComponent<Image>();
    ring->shape = ImageShape::Ring;
    ring->ringThickness = 20;
    auto q = drawn(960, 540);
    ASSERT_EQ(q.size(), 1u) << "the shader cuts the hole, so the rim stays smooth";
    // 300x200 units are 150x100 pixels, so the diameter is 100 and the quad reaches 50 pixels each
    // way from (480, 270).
    EXPECT_EQ(q[0].min, glm::vec2(430, 220)) << "the largest circle centred in the rectangle";
    EXPECT_EQ(q[0].max, glm::vec2(530, 320));
    EXPECT_FLOAT_EQ(q[0].cornerRadius, 50.0f);
    EXPECT_FLOAT_EQ(q[0].ringThickness, 10.0f) << "band in canvas units, scaled to pixels";
    EXPECT_FLOAT_EQ(drawn(480, 270)[0].ringThickness, 5.0f) << "a smaller target scales the band too";
    ring->ringThickness = 500;
    // A thickness of 500 would be 250 pixels, but the band is limited to the radius of 50, where
    // the hole closes.
    EXPECT_FLOAT_EQ(drawn(960, 540)[0].ringThickness, 50.0f) << "at most a full disc";
}

TEST_F(Draw, SpritesFillTheRectOrKeepTheirProportions) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = 9;
    sprite->size = {200, 100};
    auto* img = box("icon", nullptr, {100, 100}, {200, 300});
    img->sprite = sprite;
    img->color = {1, 0.5f, 0.5f, 0.8f};
    auto q = drawn();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, 9);
    EXPECT_EQ(q[0].color, img->color) << "the colour tints the picture";
    EXPECT_EQ(q[0].min, glm::vec2(100, 100));
    EXPECT_EQ(q[0].max, glm::vec2(200, 300));
    img->preserveAspect = true;
    q = drawn();
    // The rectangle is 100 wide and 200 tall. Width is the limit, so the picture is 100x50,
    // centred on y = 200, which gives 175 to 225. Without preserveAspect it was stretched over the
    // full rectangle.
    EXPECT_EQ(q[0].min, glm::vec2(100, 175)) << "2:1 picture centred in a 1:2 rectangle";
    EXPECT_EQ(q[0].max, glm::vec2(200, 225));
    EXPECT_EQ(q[0].uv0, glm::vec2(0, 0)) << "the whole picture";
    EXPECT_EQ(q[0].uv1, glm::vec2(1, 1));
}

TEST_F(Draw, MaskClipsChildrenWithTheirTextureCoordinates) {
    auto* viewport = box("viewport", nullptr, {0, 0}, {100, 100});
    viewport->gameObject().addComponent<RectMask2D>();
    auto* row = box("row", &viewport->gameObject(), {50, 50}, {150, 150});
    row->shape = ImageShape::RoundedRect;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = 7;
    row->sprite = sprite;
    box("gone", &viewport->gameObject(), {300, 300}, {400, 400});
    auto q = drawn();
    ASSERT_EQ(q.size(), 2u) << "the viewport itself and the visible part of the row";
    // The row covers 50 to 150 and the mask ends at 100, so half of it is left on each axis. The
    // texture coordinates shrink by the same share, (100 - 50) / 100 = 0.5, so the picture is cut
    // and not squeezed. The box at 300 lies wholly outside and gives no quad.
    EXPECT_EQ(q[1].min, glm::vec2(50, 50));
    EXPECT_EQ(q[1].max, glm::vec2(100, 100));
    EXPECT_EQ(q[1].texture, 7);
    EXPECT_EQ(q[1].uv0, glm::vec2(0, 0));
    EXPECT_EQ(q[1].uv1, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(q[1].shapeMin, glm::vec2(50, 50)) << "the corners stay on the whole row, not at the cut";
    EXPECT_EQ(q[1].shapeMax, glm::vec2(150, 150));
    // Equal shapeMin and shapeMax mark a quad whose rounding follows its own bounds, so only cut
    // quads carry a separate shape rectangle.
    EXPECT_EQ(q[0].shapeMin, q[0].shapeMax) << "an uncut quad is its own shape";
}

// Canvases come from their live list: sorted by order, ties in the order the objects were
// made (not the order they were enabled), and only while enabled on a root object.
TEST_F(Draw, CanvasesDrawBySortOrderThenObjectOrder) {
    Canvas* later = Canvas::create(engine, "Later");
    Canvas* top = Canvas::create(engine, "Top");
    top->sortingOrder = 5;
    // Puts one coloured box on a canvas, so that a quad's colour tells which canvas it came from.
    auto boxOn = [&](Canvas* c, glm::vec4 colour) {
        auto* rt = RectTransform::create(engine, "box", &c->gameObject());
        rt->setSizeDelta({10, 10});
        rt->gameObject().addComponent<Image>()->color = colour;
    };
    // The boxes are added in the reverse of the expected drawing order, so the order in which
    // graphics were made cannot produce the right result by chance.
    boxOn(top, {0, 0, 1, 1});
    boxOn(later, {0, 1, 0, 1});
    boxOn(canvas, {1, 0, 0, 1});
    // Re-enabling the first canvas puts it last in the live list, not in the drawing order.
    canvas->setEnabled(false);
    canvas->setEnabled(true);
    auto q = drawn();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(q[1].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(q[2].color, glm::vec4(0, 0, 1, 1)) << "the highest order draws last";

    // Each canvas is ruled out for a different reason. The reparenting has to come before the
    // destroy, while the first canvas still exists, and no engine step runs before the drawing, so
    // a destroyed canvas must be left out straight away.
    later->setEnabled(false);
    top->gameObject().setParent(&canvas->gameObject());
    engine.destroy(&canvas->gameObject());
    EXPECT_TRUE(drawn().empty()) << "a disabled canvas, one under another object and a destroyed one draw nothing";
}
