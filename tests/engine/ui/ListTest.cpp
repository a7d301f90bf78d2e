/*
 * Checks a vertical layout group inside a masked scroll view by comparing screen rectangles with
 * hand-worked numbers. The fixture builds viewport, content and group; each test adds rows with
 * addRow and calls updateUiLayout before measuring, since row positions and the content's height
 * come out of that pass. Touches and wheel turns go in through the shared Input object and are
 * followed by a frame that acts on them. The y axis points up, so the content's top rests at 400
 * and rises as the list scrolls on.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <functional>

using namespace engine;
using ui_test::UiFixture;

// An achievement-style list: a 400x300 viewport at (100, 100) with a mask, content sized to its
// rows by a vertical layout, rows of 100 units with 10 apart and 5 of padding.
class List : public UiFixture {
protected:
    List() {
        view = box("viewport", nullptr, {100, 100}, {500, 400});
        view->gameObject().addComponent<RectMask2D>();
        scroll = view->gameObject().addComponent<ScrollRect>();
        // Anchors and pivot stretch the content across the viewport and hang it from the top edge,
        // so growing taller moves its bottom down. The zero height lasts until fitHeightToContent
        // replaces it.
        content = element("content", &view->gameObject(), {0, 0}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
        layout = content->gameObject().addComponent<VerticalLayoutGroup>();
        layout->padding = {5, 5, 5, 5};
        layout->spacing = 10;
        layout->fitHeightToContent = true;
        scroll->content = content;
    }
    Button* addRow(const std::string& name) {
        // The width of 50 lasts until the first layout, which widens the row to the viewport's 400
        // less 5 of padding on either side, 390. The height of 100 is kept.
        auto* rt = element(name, &content->gameObject(), {0, 0}, {50, 100});
        auto* img = rt->gameObject().addComponent<Image>();
        auto* b = rt->gameObject().addComponent<Button>();
        b->targetGraphic = img;
        return b;
    }
    UiRect rowRect(Button* b) { return b->gameObject().getComponent<RectTransform>()->screenRect(); }

    Image* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* layout = nullptr;
};

TEST_F(List, RowsStackFromTheTopAndTheContentFitsThem) {
    std::vector<Button*> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(addRow("row" + std::to_string(i)));
    // Row 2 lies between rows 1 and 3, so a gap left for it would show in row 3's place. Without
    // one, row 3's top is 185 - 10 = 175.
    rows[2]->gameObject().setActive(false);
    updateUiLayout(engine);
    EXPECT_EQ(rowRect(rows[0]), (UiRect{{105, 295}, {495, 395}}));
    EXPECT_EQ(rowRect(rows[1]), (UiRect{{105, 185}, {495, 285}}));
    EXPECT_EQ(rowRect(rows[3]), (UiRect{{105, 75}, {495, 175}})) << "inactive rows take no place";
    EXPECT_FLOAT_EQ(content->rect().height(), 5 + 100 + 10 + 100 + 10 + 100 + 5);
    layout->childControlWidth = false;
    updateUiLayout(engine);
    EXPECT_EQ(rowRect(rows[0]), (UiRect{{105, 295}, {495, 395}})) << "widths already set are kept";
}

TEST_F(List, DraggingScrollsWithinRangeAndCancelsTheRowClick) {
    std::vector<Button*> rows;
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(addRow("row" + std::to_string(i)));
        rows.back()->onClick.addListener([&] { ++clicks; });
    }
    updateUiLayout(engine); // content 5 + 5*100 + 4*10 + 5 = 550 tall in a 300 view: 250 to scroll
    // A short scroll that ends over the same row: a drag of the list, not a click of the row.
    input.touchDown(0, {300, 350});
    frame();
    // Row 0 rises with the finger from 295..395 to 325..425, so the release at 380 is still inside
    // it. Without the drag, the same press and release would make a click.
    input.touchMove(0, {300, 380});
    frame();
    input.touchUp(0, {300, 380});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(*rows[0]->gameObject().getComponent<RectTransform>(), {300, 380}));
    EXPECT_FLOAT_EQ(content->screenRect().max.y, 430.0f);

    input.touchDown(0, {300, 350});
    frame();
    input.touchMove(0, {300, 450});
    frame();
    EXPECT_FLOAT_EQ(content->screenRect().max.y, 530.0f) << "dragged up by 100";
    // Unlimited, the content's top would go to 530 + 450 = 980. It stops 250 above its resting
    // 400, at 650, which puts the bottom at 650 - 550 = 100.
    input.touchMove(0, {300, 900});
    frame();
    EXPECT_FLOAT_EQ(content->screenRect().min.y, 100.0f) << "stops with its bottom at the view's bottom";
    input.touchUp(0, {300, 900});
    frame();

    input.touchDown(0, {300, 150});
    frame();
    input.touchMove(0, {300, -500});
    frame();
    EXPECT_FLOAT_EQ(content->screenRect().max.y, 400.0f) << "stops with its top at the view's top";
    input.touchUp(0, {300, -500});
    frame();

    tap(0, {300, 350});
    EXPECT_EQ(clicks, 1) << "a tap on a row still clicks it";
    // The part of a row outside the viewport is clipped out of hits: row 3 spans y -35..65.
    record(rows[3], "clipped row");
    // 60 is inside row 3 but below the viewport's bottom at 100. The recorder sits on the row, so
    // an empty journal means not even the press arrived.
    tap(0, {300, 60});
    EXPECT_TRUE(kinds("clipped row").empty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(List, ShortContentSitsAtTheTop) {
    addRow("only");
    // One row makes the content 5 + 100 + 5 = 110 tall in a view of 300, so there is nothing to
    // scroll. The layout pass alone has to undo the push of 80, as no frame runs here.
    content->transform().setPosition(content->transform().position() - glm::vec3(0, 80, 0));
    updateUiLayout(engine);
    EXPECT_FLOAT_EQ(content->screenRect().max.y, 400.0f);
}

TEST_F(List, TheMouseWheelOverTheListScrollsItWithinRange) {
    for (int i = 0; i < 5; ++i) addRow("row" + std::to_string(i));
    updateUiLayout(engine); // 550 tall in a 300 view: 250 to scroll
    scroll->scrollSensitivity = 60.0f;
    auto roll = [&](glm::vec2 at, float notches) {
        input.mouseMove(at);
        input.mouseWheel({0, notches});
        frame();
        return content->screenRect().max.y;
    };
    // Over a row (the wheel reaches the list through it): rolled towards the player, the list shows what lies below.
    EXPECT_FLOAT_EQ(roll({300, 350}, -1), 460.0f);
    EXPECT_FLOAT_EQ(roll({300, 350}, -2), 580.0f);
    // At 60 a notch this would reach 580 + 300 = 880, but the limit is 400 + 250 = 650. The next
    // roll counts from the limit: 650 - 180 = 470.
    EXPECT_FLOAT_EQ(roll({300, 350}, -5), 650.0f) << "no further than the last row";
    EXPECT_FLOAT_EQ(roll({300, 350}, 3), 470.0f) << "rolled away: back up";
    EXPECT_FLOAT_EQ(roll({300, 350}, 10), 400.0f) << "no further than the first row";
    EXPECT_FLOAT_EQ(roll({700, 350}, -1), 400.0f) << "the wheel beside the list leaves it";
}

// A settled list is laid out only when something changed; each kind of change must still reach
// it. Four rows laid out once, one change, then the rows must stand where a fresh layout puts
// them.
TEST_F(List, ASettledListFollowsEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Button*>&)> change;
    };
    const std::vector<Case> cases = {
        {"a row deactivated", [](std::vector<Button*>& r) { r[1]->gameObject().setActive(false); }},
        {"a row's height", [](std::vector<Button*>& r) {
             r[0]->gameObject().getComponent<RectTransform>()->setSizeDelta({50, 60});
         }},
        {"a row added", [this](std::vector<Button*>& r) { r.push_back(addRow("extra")); }},
        {"a row moved through its Transform", [](std::vector<Button*>& r) {
             r[2]->transform().setLocalPosition({3, -7, 0});
         }},
        {"the spacing", [this](std::vector<Button*>&) { layout->spacing = 30; }},
        {"the padding", [this](std::vector<Button*>&) { layout->padding.top = 40; }},
        {"the group disabled and enabled", [this](std::vector<Button*>& r) {
             // One pass runs with the group off, then a row is moved while nothing places it.
             // Enabling the group has to be enough to bring that row back.
             layout->setEnabled(false);
             updateUiLayout(engine);
             r[3]->gameObject().getComponent<RectTransform>()->setAnchoredPosition({0, 0});
             layout->setEnabled(true);
         }},
        {"the screen size", [](std::vector<Button*>&) { Application::setScreenSize(2400, 1080); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one content, so each gets new rows and the starting spacing, padding and
        // screen size. Otherwise one case's change would carry over into the next.
        for (Transform* ch : content->transform().children()) engine.destroy(&ch->gameObject());
        engine.step();
        Application::setScreenSize(1920, 1080);
        layout->spacing = 10;
        layout->padding = {5, 5, 5, 5};
        std::vector<Button*> rows;
        for (int i = 0; i < 4; ++i) rows.push_back(addRow("row" + std::to_string(i)));
        updateUiLayout(engine);
        updateUiLayout(engine);
        c.change(rows);
        updateUiLayout(engine);
        // Where the rows must be: stacked from the content's top inside the padding.
        const float scale = canvas->scaleFactor();
        float top = content->screenRect().max.y - layout->padding.top * scale;
        // Starts one spacing short because the loop adds one per row, the last included. Four
        // plain rows give 5 + 5 - 10 = 0, then 4 * 110 = 440, which equals 5 + 400 + 30 + 5.
        float height = layout->padding.top + layout->padding.bottom - layout->spacing;
        for (Button* b : rows) {
            if (!b->gameObject().activeSelf()) continue;
            const UiRect r = rowRect(b);
            EXPECT_NEAR(r.max.y, top, 1e-3f) << b->gameObject().name();
            EXPECT_NEAR(r.min.x, content->screenRect().min.x + layout->padding.left * scale, 1e-3f) << b->gameObject().name();
            top = r.min.y - layout->spacing * scale;
            height += r.height() / scale + layout->spacing;
        }
        EXPECT_NEAR(content->rect().height(), height, 1e-3f) << "the content fits its rows";
    }
    Application::setScreenSize(1920, 1080);
}
