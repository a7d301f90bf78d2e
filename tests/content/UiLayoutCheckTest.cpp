// The layout check itself, on small canvases built to show each fault it must find and the
// arrangements it must accept.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/UiLayoutCheck.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using glm::vec2;

class UiLayoutCheck : public ::testing::Test {
public: // the cases' builders use them
    UiLayoutCheck() {
        engine::Application::setScreenSize(2400, 1080); // the reference phone: one unit, one pixel
        canvas = engine::Canvas::create(e, "Canvas");
        safe = &canvas->safeArea()->gameObject();
    }
    ~UiLayoutCheck() override { engine::Application::setScreenSize(1280, 720); }

    // An element by its lower-left corner in the safe area and its size.
    engine::RectTransform* place(const char* name, engine::GameObject* parent, vec2 min, vec2 size) {
        auto* rt = engine::RectTransform::create(e, name, parent);
        rt->setAnchors(vec2(0), vec2(0));
        rt->setPivot(vec2(0));
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(min);
        return rt;
    }
    engine::Button* button(const char* name, vec2 min, vec2 size = vec2(150), engine::GameObject* parent = nullptr) {
        auto* rt = place(name, parent ? parent : safe, min, size);
        auto* b = rt->gameObject().addComponent<engine::Button>();
        b->targetGraphic = rt->gameObject().addComponent<engine::Image>();
        return b;
    }
    engine::Text* text(const char* name, vec2 min, vec2 size, const char* s, engine::GameObject* parent = nullptr) {
        auto* t = place(name, parent ? parent : safe, min, size)->gameObject().addComponent<engine::Text>();
        t->text = s;
        t->fontSize = 30.0f;
        return t;
    }
    std::vector<std::string> problems() { return testing_support::checkUiLayout(e).problems; }

    engine::Engine e;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* safe = nullptr;
};

TEST_F(UiLayoutCheck, AcceptsALayoutThatFits) {
    // A panel with a caption and two buttons side by side; a label inside a button; a
    // full-screen look area under everything on the canvas root.
    auto* panel = place("Panel", safe, {0, 0}, {640, 400});
    panel->gameObject().addComponent<engine::Image>();
    text("Caption", {20, 330}, {400, 50}, "Settings", &panel->gameObject());
    engine::Button* a = button("A", {20, 20}, {200, 150}, &panel->gameObject());
    button("B", {240, 20}, {200, 150}, &panel->gameObject());
    text("Label", {10, 50}, {180, 50}, "Play", &a->gameObject());
    // Two parts of one control lying on each other, as a slider's track and knob do.
    engine::Button* c = button("C", {460, 20}, {150, 150}, &panel->gameObject());
    place("Track", &c->gameObject(), {0, 60}, {120, 30})->gameObject().addComponent<engine::Image>();
    place("Knob", &c->gameObject(), {40, 50}, {50, 50})->gameObject().addComponent<engine::Image>();
    auto* look = engine::RectTransform::create(e, "LookArea", &canvas->gameObject());
    look->setAnchors(vec2(0), vec2(1));
    look->setSizeDelta(vec2(0));
    look->transform().setAsFirstSibling();
    look->gameObject().addComponent<engine::Button>();
    look->gameObject().addComponent<engine::Image>()->color = glm::vec4(0);

    testing_support::UiLayoutResult r = testing_support::checkUiLayout(e);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_TRUE(r.hasPressable("A"));
    EXPECT_TRUE(r.hasPressable("LookArea"));
    EXPECT_FALSE(r.hasPressable("Caption"));
}

TEST_F(UiLayoutCheck, FindsEachFault) {
    struct Case {
        const char* what;
        std::function<void(UiLayoutCheck&, engine::GameObject*)> build;
        const char* expected; // a part of the one problem reported
    } cases[] = {
        {"two buttons overlap", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.button("Play", {0, 0}, vec2(150), in);
             t.button("Quit", {100, 100}, vec2(150), in);
         }, "Play (100,40)-(250,190) overlaps Canvas/SafeArea/Case/Quit (200,140)-(350,290)"},
        {"a button over a label beside it", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.text("Odometer", {0, 0}, {400, 80}, "000", in);
             t.button("Play", {0, 60}, vec2(150), in);
         }, "Play (100,100)-(250,250) overlaps Canvas/SafeArea/Case/Odometer"},
        {"a notice over a gauge", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.place("Gauge", in, {600, 800}, {500, 80})->gameObject().addComponent<engine::Image>();
             t.text("Notice", {500, 760}, {900, 60}, "New car found!", in);
         }, "Gauge (700,840)-(1200,920) overlaps Canvas/SafeArea/Case/Notice (600,800)-(1500,860)"},
        {"a button reaching past the safe area", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.button("Menu", {2150, 0}, vec2(150), in);
         }, "Menu (2250,40)-(2400,190) reaches past the safe area (100,40)-(2300,1040)"},
        {"a label off the screen", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.text("Title", {0, 980}, {400, 80}, "ROADSIDE", in);
         }, "Title (100,1020)-(500,1100) reaches past the safe area"},
        {"a button too small for a finger", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.button("Tiny", {0, 0}, {300, 100}, in);
         }, "Tiny is 6.3 mm across on the reference phone, under 9 mm"},
        {"a label too long for its rectangle", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.text("Caption", {0, 0}, {100, 40}, "Look sensitivity", in)->wrap = false;
         }, "Caption: \"Look sensitivity\" needs"},
        {"wrapped lines taller than the rectangle", [](UiLayoutCheck& t, engine::GameObject* in) {
             t.text("Notice", {0, 0}, {200, 40}, "The engine keeps running after you get out", in);
         }, "Notice: \"The engine keeps running"},
    };
    for (const Case& c : cases) {
        // Each case on its own stretch of the safe area, put away afterwards.
        auto* in = engine::RectTransform::create(e, "Case", safe);
        in->setAnchors(vec2(0), vec2(1));
        in->setSizeDelta(vec2(0));
        c.build(*this, &in->gameObject());
        std::vector<std::string> found = problems();
        ASSERT_EQ(found.size(), 1u) << c.what << (found.empty() ? "" : ": " + found.front());
        EXPECT_NE(found.front().find(c.expected), std::string::npos) << c.what << ": " << found.front();
        in->gameObject().setActive(false);
    }
}

TEST_F(UiLayoutCheck, AModalCoverHidesWhatLiesUnderIt) {
    // A button of the screen below, and over it a canvas with a dimmed cover that takes every
    // touch and a panel button right where the first one is; a clear overlay hides nothing.
    button("Under", {0, 0});
    engine::Canvas* modal = engine::Canvas::create(e, "Modal");
    modal->sortingOrder = 5;
    auto* cover = engine::RectTransform::create(e, "Cover", &modal->gameObject());
    cover->setAnchors(vec2(0), vec2(1));
    cover->setSizeDelta(vec2(0));
    cover->transform().setAsFirstSibling(); // under the canvas's safe area
    auto* dim = cover->gameObject().addComponent<engine::Image>();
    auto* over = place("Over", &modal->safeArea()->gameObject(), {50, 50}, vec2(150));
    over->gameObject().addComponent<engine::Button>()->targetGraphic = over->gameObject().addComponent<engine::Image>();
    struct Case {
        float alpha;
        bool raycastTarget;
        bool hides;
    } cases[] = {{0.6f, true, true}, {0.0f, true, false}, {0.6f, false, false}};
    for (const Case& c : cases) {
        dim->color = {0, 0, 0, c.alpha};
        dim->raycastTarget = c.raycastTarget;
        testing_support::UiLayoutResult r = testing_support::checkUiLayout(e);
        SCOPED_TRACE(std::to_string(c.alpha) + (c.raycastTarget ? " catching" : " letting touches through"));
        EXPECT_EQ(r.problems.empty(), c.hides) << (r.problems.empty() ? "" : r.problems.front());
        EXPECT_EQ(r.hasPressable("Under"), !c.hides);
        EXPECT_TRUE(r.hasPressable("Over"));
    }
}

TEST_F(UiLayoutCheck, MeasuresTouchTargetsOnTheReferencePhoneWhateverTheScreen) {
    // 144 units are 9 mm on the reference phone; on a 4:3 tablet the same element is more pixels
    // but still 144 units, so it passes there too; 140 units fail everywhere.
    button("Big", {0, 0}, vec2(144));
    button("Small", {300, 0}, vec2(140));
    for (vec2 screen : {vec2(2400, 1080), vec2(2048, 1536), vec2(1280, 720)}) {
        engine::Application::setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        std::vector<std::string> found = problems();
        ASSERT_EQ(found.size(), 1u) << screen.x;
        EXPECT_NE(found.front().find("Small is 8.8 mm"), std::string::npos) << found.front();
    }
}

} // namespace
