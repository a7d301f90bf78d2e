/*
 * Drives the UI with a simulated gamepad and checks where the focus goes, what gets clicked and
 * when the game may have the pad's input. The fixture lays out one panel of buttons, each with a
 * recorder, so clicks are read from the shared journal and the focus is read back by object name.
 * Input set on the pad takes effect in the frame that follows. The first press on an untouched pad
 * only shows the focus, so tests that need a press to act call usePad first or spend one press on
 * it.
 */
#include "engine/input/Gamepad.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <map>

using engine::Button;
using engine::Gamepad;
using engine::PadButton;
using engine::PadNavigation;

namespace {

// A panel of four buttons in a square, a wide one under them and a close button at the top
// right (made first, so that the focus skips it as the place to start), on the reference
// canvas; the fixture's pad is plugged in.
class PadNavigationTest : public ui_test::UiFixture {
protected:
    PadNavigationTest() {
        close = button("Close", {1300, 860}, {1440, 1000}, PadButton::B);
        for (auto [name, min] : {std::pair{"TopLeft", glm::vec2(500, 600)}, {"TopRight", {1100, 600}},
                                 {"BottomLeft", {500, 400}}, {"BottomRight", {1100, 400}}})
            button(name, min, min + glm::vec2(300, 150));
        button("Wide", {500, 150}, {1400, 300});
        pad.connect(0);
        frame();
    }

    // The recorder on the button is what lets clicks() count by name. Names must be unique within
    // a test: a second button of the same name would replace the first in the map and share its
    // count.
    Button* button(const std::string& name, glm::vec2 min, glm::vec2 max, PadButton shortcut = PadButton::None,
                   engine::GameObject* parent = nullptr) {
        engine::Image* img = box(name, parent, min, max);
        auto* b = img->gameObject().addComponent<Button>();
        b->targetGraphic = img;
        b->padShortcut = shortcut;
        record(b, name);
        buttons[name] = b;
        return b;
    }
    // Down and up get a frame each, so two calls in a row count as two presses and a direction is
    // let go before it can repeat.
    void press(PadButton b) {
        pad.buttonDown(0, b);
        frame();
        pad.buttonUp(0, b);
        frame();
    }
    // The pad comes into use and its focus shows.
    void usePad() { press(PadButton::DpadUp); }
    std::string focusName() const {
        engine::Selectable* s = nav.focused();
        return s ? s->gameObject().name() : "none";
    }
    // The journal is not cleared during a test, so this is the total so far; that is why later
    // checks still expect the earlier count.
    int clicks(const std::string& who) const {
        int n = 0;
        for (const std::string& k : kinds(who)) n += k == "click";
        return n;
    }

    engine::Gamepad pad{engine};
    PadNavigation nav{engine};
    std::map<std::string, Button*> buttons;
    Button* close = nullptr;
};

} // namespace

TEST_F(PadNavigationTest, TheDpadAndTheStickMoveTheFocusToTheNearestControlThatWay) {
    struct Case {
        const char* from;
        PadButton dpad;
        glm::vec2 stick; // used when dpad is None
        const char* to;
    };
    // Close's centre is 120 to the right of TopRight's and 255 above it, near enough to count as
    // up. From TopLeft it is just as high but 720 to the right, so the focus stays. Wide's centre
    // at x 950 is 300 from both bottom buttons, which makes the tie.
    const Case cases[] = {
        {"TopLeft", PadButton::DpadRight, {}, "TopRight"},
        {"TopRight", PadButton::DpadDown, {}, "BottomRight"},
        {"BottomRight", PadButton::DpadLeft, {}, "BottomLeft"},
        {"BottomLeft", PadButton::DpadUp, {}, "TopLeft"},
        {"TopLeft", PadButton::DpadLeft, {}, "TopLeft"},        // nothing that way: it stays
        {"BottomRight", PadButton::DpadDown, {}, "Wide"},
        {"TopRight", PadButton::DpadUp, {}, "Close"},           // the close button is in reach too
        {"TopLeft", PadButton::DpadUp, {}, "TopLeft"},          // but far across from here: not up
        {"Wide", PadButton::DpadUp, {}, "BottomLeft"},          // level with both: the nearer of a tie, the first
        {"BottomLeft", PadButton::DpadRight, {}, "BottomRight"},
        {"TopLeft", PadButton::None, {0.9f, 0.2f}, "TopRight"}, // the stick by its larger axis
        {"TopRight", PadButton::None, {-0.3f, -0.8f}, "BottomRight"},
        {"TopLeft", PadButton::None, {0.3f, 0.3f}, "TopLeft"},  // under half way: no step
    };
    usePad();
    for (const Case& c : cases) {
        nav.focus(buttons.at(c.from));
        ASSERT_EQ(focusName(), c.from);
        if (c.dpad != PadButton::None) {
            press(c.dpad);
        } else {
            // Negative Y is down, so (-0.3, -0.8) goes from TopRight to BottomRight. The stick is
            // centred for a frame afterwards, because a push still held would not count as a new
            // step in the next case.
            pad.axisMotion(0, engine::PadAxis::LeftX, c.stick.x);
            pad.axisMotion(0, engine::PadAxis::LeftY, c.stick.y);
            frame();
            pad.axisMotion(0, engine::PadAxis::LeftX, 0.0f);
            pad.axisMotion(0, engine::PadAxis::LeftY, 0.0f);
            frame();
        }
        EXPECT_EQ(focusName(), c.to) << "from " << c.from << " by " << static_cast<int>(c.dpad) << " (" << c.stick.x
                                     << ", " << c.stick.y << ")";
    }
}

TEST_F(PadNavigationTest, TheFocusStartsOnTheFirstPlainControlAndTheFirstPressOnlyShowsIt) {
    EXPECT_EQ(focusName(), "TopLeft") << "the close button comes first but has a shortcut";
    EXPECT_TRUE(Gamepad::heldByUi());
    EXPECT_TRUE(nav.focusFrame().empty()) << "the pad has not been touched yet";
    press(PadButton::A);
    EXPECT_EQ(clicks("TopLeft"), 0) << "the first press shows where the focus is";
    EXPECT_FALSE(nav.focusFrame().empty());
    press(PadButton::A);
    // An assertion that ends the test, because journal.back() below needs at least one recorded
    // event.
    ASSERT_EQ(clicks("TopLeft"), 1);
    EXPECT_EQ(journal.back().data.pointerId, PadNavigation::kPadPointerId);
    press(PadButton::B);
    EXPECT_EQ(clicks("Close"), 1) << "B is the close button's shortcut";
    EXPECT_EQ(clicks("TopLeft"), 1);
}

TEST_F(PadNavigationTest, AModalCoverTakesTheFocusAndLeavesTheControlsUnderItAlone) {
    usePad();
    nav.focus(buttons.at("BottomRight"));
    engine::Canvas* modal = engine::Canvas::create(engine, "Modal");
    modal->sortingOrder = 5;
    // The image covers the whole reference screen on a canvas sorted above the panel, so it lies
    // over each of the panel's buttons, the close button with the same B shortcut included.
    box("Cover", &modal->gameObject(), {0, 0}, {1920, 1080})->color = {0, 0, 0, 0.5f};
    button("Ok", {800, 500}, {1100, 650}, PadButton::None, &modal->gameObject());
    button("ModalClose", {1120, 660}, {1260, 800}, PadButton::B, &modal->gameObject());
    frame();
    EXPECT_EQ(focusName(), "Ok");
    nav.focus(buttons.at("TopLeft"));
    EXPECT_EQ(focusName(), "Ok") << "what lies under the cover cannot take the focus";
    press(PadButton::DpadLeft);
    EXPECT_EQ(focusName(), "Ok") << "nor be moved to";
    press(PadButton::B);
    EXPECT_EQ(clicks("ModalClose"), 1);
    EXPECT_EQ(clicks("Close"), 0) << "the covered close button is not pressed";

    // BottomRight had the focus before the cover came up. Getting TopLeft here shows that the
    // earlier place is not remembered and the start is chosen anew.
    modal->gameObject().setActive(false);
    frame();
    EXPECT_EQ(focusName(), "TopLeft") << "back on the panel, from its start";
}

TEST_F(PadNavigationTest, ShortcutsPressHiddenHudControlsOnlyWhileNoPanelHasTheFocus) {
    engine::Canvas* hud = engine::Canvas::create(engine, "Hud");
    hud->padNavigable = false;
    Button* jump = button("Jump", {1600, 50}, {1800, 250}, PadButton::A, &hud->gameObject());
    // Has no shortcut, so it would be a fit place for the focus to start if this canvas could be
    // navigated. That gives the null focus below its meaning.
    button("Menu", {1600, 800}, {1800, 1000}, PadButton::None, &hud->gameObject());
    auto* hidden = jump->gameObject().addComponent<engine::CanvasGroup>();
    hidden->setAlpha(0.0f);
    hidden->blocksRaycasts = false;
    canvas->gameObject().setActive(false); // no panel
    frame();
    EXPECT_EQ(nav.focused(), nullptr) << "the focus never lands on the HUD";
    EXPECT_FALSE(Gamepad::heldByUi());
    press(PadButton::A);
    EXPECT_EQ(clicks("Jump"), 1) << "hidden, but still the A button's";

    canvas->gameObject().setActive(true); // the panel is back over the HUD
    frame();
    // Clicks straight away, without a press spent on showing the focus, because the pad already
    // came into use with the press on Jump.
    press(PadButton::A);
    EXPECT_EQ(clicks("TopLeft"), 1);
    EXPECT_EQ(clicks("Jump"), 1) << "A is the focus's while a panel has it";

    jump->interactable = false;
    canvas->gameObject().setActive(false);
    frame();
    press(PadButton::A);
    EXPECT_EQ(clicks("Jump"), 1) << "a control that takes no input takes no shortcut";
}

TEST_F(PadNavigationTest, AFocusedSliderMovesByATenthOfItsRangeAndWholeNumbersByAtLeastOne) {
    struct Case {
        float min, max;
        bool whole;
        engine::SliderDirection direction;
        PadButton press;
        float from, to;
    };
    using D = engine::SliderDirection;
    // A step is a tenth of max - min: for 1..20 that is 1.9, so 8 becomes 9.9. With whole numbers
    // 0..5 gives 0.5, raised to 1, so 2 becomes 3. The press follows the direction on screen, so
    // right lowers a right-to-left slider.
    const Case cases[] = {
        {0, 1, false, D::LeftToRight, PadButton::DpadRight, 0.5f, 0.6f},
        {0, 1, false, D::LeftToRight, PadButton::DpadLeft, 0.05f, 0.0f},     // held at the end
        {1, 20, false, D::LeftToRight, PadButton::DpadRight, 8.0f, 9.9f},
        {0, 5, true, D::LeftToRight, PadButton::DpadRight, 2.0f, 3.0f},      // half a step rounds up to one
        {0, 1, false, D::RightToLeft, PadButton::DpadRight, 0.5f, 0.4f},
        {0, 1, false, D::BottomToTop, PadButton::DpadUp, 0.5f, 0.6f},
    };
    usePad();
    for (const Case& c : cases) {
        engine::Image* img = box("Slider", nullptr, {500, 800}, {1000, 850});
        auto* s = img->gameObject().addComponent<engine::Slider>();
        s->direction = c.direction;
        // The range goes in before the value, so that a start such as 8 in 1..20 is not measured
        // against the range a new slider comes with.
        s->setMinValue(c.min);
        s->setMaxValue(c.max);
        s->setWholeNumbers(c.whole);
        s->setValue(c.from);
        frame();
        nav.focus(s);
        press(c.press);
        EXPECT_NEAR(s->value(), c.to, 1e-4f) << c.min << ".." << c.max << " from " << c.from;
        EXPECT_EQ(nav.focused(), s) << "the slider keeps the focus";
        engine.destroy(&img->gameObject());
        frame();
    }
}

TEST_F(PadNavigationTest, AHeldDirectionMovesAtOnceThenRepeatsAfterADelay) {
    canvas->gameObject().setActive(false);
    engine::Canvas* row = engine::Canvas::create(engine, "Row");
    // The buttons run from B0 to B11, so the moves counted below plus the one extra press must not
    // exceed 11, or the focus would run out of row.
    for (int i = 0; i < 12; ++i) {
        float x = 40.0f + static_cast<float>(i) * 150.0f;
        button("B" + std::to_string(i), {x, 500}, {x + 120, 600}, PadButton::None, &row->gameObject());
    }
    frame();
    usePad();
    ASSERT_EQ(focusName(), "B0");
    // Held for whole frames of 1/60 s: moves at once, at the delay, then at each interval.
    const int frames = 50;
    pad.buttonDown(0, PadButton::DpadRight);
    engine.stepFrames(frames);
    // The first of the 50 frames acts at time zero, leaving 49/60, about 0.817 s, of holding. One
    // move comes at once, one when the delay is over and one per full interval after that. The sum
    // holds only while the delay is no longer than the time held.
    const double held = (frames - 1) / 60.0;
    const int moves = 1 + 1 + static_cast<int>(std::floor((held - PadNavigation::kRepeatDelay) / PadNavigation::kRepeatInterval));
    EXPECT_EQ(focusName(), "B" + std::to_string(moves));
    pad.buttonUp(0, PadButton::DpadRight);
    frame();
    press(PadButton::DpadRight);
    EXPECT_EQ(focusName(), "B" + std::to_string(moves + 1)) << "let go and pressed again: one step";

    // The stick held over the game (walking), then a panel: the focus waits for a new push.
    row->gameObject().setActive(false);
    pad.axisMotion(0, engine::PadAxis::LeftX, 1.0f);
    engine.stepFrames(30);
    row->gameObject().setActive(true);
    // Longer than the 50 frames that were enough for repeats above, so a stick wrongly taken as a
    // new push would have moved the focus by now. Centring it for a frame is what makes the next
    // push count.
    engine.stepFrames(60);
    EXPECT_EQ(focusName(), "B0") << "it starts where it starts and stays";
    pad.axisMotion(0, engine::PadAxis::LeftX, 0.0f);
    frame();
    pad.axisMotion(0, engine::PadAxis::LeftX, 1.0f);
    frame();
    EXPECT_EQ(focusName(), "B1");
}

TEST_F(PadNavigationTest, TheFocusFrameSurroundsTheControlOnScreenAndGoesAtTheNextTouch) {
    Button* corner = button("Corner", {0, 0}, {200, 120});
    usePad();
    nav.focus(buttons.at("TopLeft"));
    frame();
    engine::UiRect control = buttons.at("TopLeft")->gameObject().getComponent<engine::RectTransform>()->screenRect();
    engine::UiRect f = nav.focusFrame();
    const float grow = PadNavigation::kFrameGap + PadNavigation::kFrameWidth;
    EXPECT_EQ(f.min, control.min - glm::vec2(grow));
    EXPECT_EQ(f.max, control.max + glm::vec2(grow));

    engine::DrawList2D list;
    ui.draw(list, 1920, 1080);
    ASSERT_GE(list.quads().size(), 2u);
    const engine::Quad2D& top = list.quads().back();
    EXPECT_EQ(top.min, f.min) << "drawn last, over everything";
    EXPECT_GT(top.ringThickness, 0.0f) << "a frame, the control still shows inside it";

    nav.focus(corner);
    frame();
    f = nav.focusFrame();
    EXPECT_EQ(f.min, glm::vec2(0.0f)) << "kept on the screen";
    EXPECT_EQ(f.max, glm::vec2(200 + grow, 120 + grow));

    // Still the list from the draw above, with the frame around TopLeft. The frame adds two quads,
    // hence the difference of two once it is gone.
    const std::size_t withFrame = list.quads().size();
    // A point clear of the buttons, so the touch does nothing but put the pad aside.
    input.touchDown(0, {1700, 900});
    frame();
    EXPECT_TRUE(nav.focusFrame().empty()) << "a touch puts the pad aside";
    list.clear();
    ui.draw(list, 1920, 1080);
    EXPECT_EQ(list.quads().size(), withFrame - 2);
}

TEST_F(PadNavigationTest, APadPulledOutTakesTheFocusAway) {
    usePad();
    ASSERT_TRUE(Gamepad::heldByUi());
    pad.disconnect(0);
    frame();
    EXPECT_EQ(nav.focused(), nullptr);
    EXPECT_FALSE(Gamepad::heldByUi()) << "the game gets its input back";
    press(PadButton::A); // a pad not announced: its input plugs it in
    EXPECT_EQ(nav.focused(), buttons.at("TopLeft"));
}
