// Every menu and panel of the game with the pad alone, at the phone, 16:9 and tablet shapes:
// the d-pad reaches every control a finger could tap, and the focus frame around each lies
// whole on the screen and clear of the other controls. With the pad in use the HUD's
// on-screen controls give way (the gauges stay), what is left still lays out, and the touch that
// brings them back acts.
#include "tests/content/UiShapesFixture.h"

#include "engine/input/Gamepad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiWalk.h"
#include "platform/vehicle/VehicleInput.h"

#include <algorithm>
#include <set>

namespace {

using engine::PadButton;
using ui_shapes::Shape;

// The first field becomes the last part of each test's name, so it must be unique and hold only
// letters, digits or underscores. The ratios run from 2400/1080, about 2.22, down to 2048/1536,
// about 1.33.
const Shape kPadShapes[] = {{"Phone20by9", 2400, 1080}, {"Wide16by9", 1920, 1080}, {"Tablet4by3", 2048, 1536}};

class PadFocus : public ::testing::TestWithParam<Shape>, protected ui_shapes::UiShapesFixture {
protected:
    void SetUp() override {
        // The game must be started first, as the pad is plugged into the game object that start()
        // leaves behind.
        start(GetParam().width, GetParam().height);
        game->gamepad.connect(0);
    }
    void TearDown() override { stop(); }

    engine::PadNavigation& nav() { return *game->padNavigation; }
    // Each half of the press gets its own frame. With down and up in the same frame, code that
    // looks at the button once a frame could miss it. A press therefore costs two frames.
    void press(PadButton b) {
        game->gamepad.buttonDown(0, b);
        e().step();
        game->gamepad.buttonUp(0, b);
        e().step();
    }
    // A button no screen gives a meaning to: the pad comes into use.
    void wake() { press(PadButton::LeftShoulder); }

    // Gives the path from the root, such as "Canvas/Panel/Button", because a bare object name may
    // occur in several panels and a failure message must tell them apart.
    static std::string nameOf(const engine::Selectable* s) {
        std::string path = s->gameObject().name();
        for (const engine::GameObject* p = s->gameObject().parent(); p; p = p->parent()) path = p->name() + "/" + path;
        return path;
    }
    // The controls of the menus and panels a finger could tap at their centre now.
    std::set<engine::Selectable*> tappable() {
        std::set<engine::Selectable*> out;
        engine::walkUi(e(), [&](const engine::UiNode& n) {
            if (!n.rect) return;
            engine::forEachComponent<engine::Selectable>(*n.object, [&](engine::Selectable& s) {
                if (!s.isActiveAndEnabled() || !s.isInteractable()) return;
                // The canvas that decides is the one on the topmost parent, so that root must
                // carry a Canvas. Controls under a canvas not marked for the pad are left out of
                // the expected set.
                const engine::GameObject* root = &s.gameObject();
                while (root->parent()) root = root->parent();
                if (!root->getComponent<engine::Canvas>()->padNavigable) return;
                // The ray may land on a child, such as a label on a button, so the climb through
                // the parents still finds the control. If something from another branch covers the
                // centre, the climb never meets it and the control does not count.
                for (engine::GameObject* hit = engine::raycastUi(e(), n.rect->screenRect().center()); hit; hit = hit->parent())
                    if (hit == n.object) {
                        out.insert(&s);
                        return;
                    }
            });
        });
        return out;
    }
    engine::UiRect rectOf(const engine::Selectable* s) {
        return s->gameObject().getComponent<engine::RectTransform>()->screenRect();
    }

    // Walks the focus from where it starts over every control it can reach with the d-pad, and
    // checks each control's frame.
    void expectReachable(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + GetParam().name);
        // The pad comes into use before the set is gathered, since that can change which controls
        // are shown. It also lets the focus appear, which the search below needs as its starting
        // point.
        wake();
        const std::set<engine::Selectable*> want = tappable();
        // An empty set would let the loops over it pass without checking anything. A failed ASSERT
        // leaves only this function, so the test goes on to its next screen.
        ASSERT_FALSE(want.empty());
        ASSERT_NE(nav().focused(), nullptr);
        EXPECT_TRUE(want.count(nav().focused())) << "it starts on " << nameOf(nav().focused());
        std::set<engine::Selectable*> seen{nav().focused()};
        std::vector<engine::Selectable*> todo{nav().focused()};
        while (!todo.empty()) {
            engine::Selectable* from = todo.back();
            todo.pop_back();
            for (PadButton d : {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight}) {
                // The previous press may have moved the focus, so it is put back before each
                // direction.
                nav().focus(from);
                press(d);
                engine::Selectable* to = nav().focused();
                ASSERT_NE(to, nullptr);
                // insert().second is true only the first time a control is met, so each is queued
                // once and the search ends even where the d-pad wraps round or stays put.
                if (seen.insert(to).second) todo.push_back(to);
            }
        }
        // The two loops together demand that the sets are equal: nothing tappable is missed, and
        // the focus strays to nothing covered or disabled.
        for (engine::Selectable* s : want) EXPECT_TRUE(seen.count(s)) << nameOf(s) << " cannot be reached with the d-pad";
        for (engine::Selectable* s : seen) EXPECT_TRUE(want.count(s)) << "the focus went to " << nameOf(s) << ", which no finger can tap";

        const float w = static_cast<float>(engine::Application::screenWidth());
        const float h = static_cast<float>(engine::Application::screenHeight());
        for (engine::Selectable* s : want) {
            nav().focus(s);
            e().step();
            engine::UiRect frame = nav().focusFrame(), control = rectOf(s);
            ASSERT_FALSE(frame.empty()) << nameOf(s);
            EXPECT_TRUE(frame.min.x <= control.min.x && frame.min.y <= control.min.y && frame.max.x >= control.max.x &&
                        frame.max.y >= control.max.y)
                << nameOf(s) << ": the frame goes round it";
            // The gap and width are in the control's own units, so the scale turns them into
            // screen pixels: a sum of 10 at scale 1.5 would give 15. fabs keeps it positive for a
            // mirrored control.
            float grow = (engine::PadNavigation::kFrameGap + engine::PadNavigation::kFrameWidth) *
                         std::fabs(s->transform().lossyScale().x);
            // Measured from the control, not from the reported frame, so a frame clamped to the
            // screen would still fail. A control starting at x = 6 with a grow of 8 reaches -2 and
            // is cut.
            EXPECT_TRUE(control.min.x - grow >= 0 && control.min.y - grow >= 0 && control.max.x + grow <= w &&
                        control.max.y + grow <= h)
                << nameOf(s) << ": its frame is cut by the screen's edge";
            for (engine::Selectable* other : want) {
                if (other == s) continue;
                engine::UiRect o = rectOf(other).intersect(frame);
                // An overlap needs extent on both axes, and up to half a pixel on either is let
                // through as rounding: 0.3 by 80 passes, 2 by 80 fails.
                EXPECT_TRUE(o.width() <= 0.5f || o.height() <= 0.5f)
                    << nameOf(s) << "'s frame overlaps " << nameOf(other);
            }
        }
    }
};

TEST_P(PadFocus, EveryMenuAndPanelWorksWithTheDpadAndItsFocusFrameLaysOut) {
    menu(false);
    expectReachable("fresh menu");
    menu(true);
    expectReachable("menu with a saved world");

    walking();
    // Walking has no menu open, so the focus must be gone and the UI must no longer hold the pad.
    // Each panel below is closed again before the next one opens.
    EXPECT_EQ(nav().focused(), nullptr) << "no focus over the game";
    EXPECT_FALSE(engine::Gamepad::heldByUi());
    controlsPanel(true);
    expectReachable("the look settings");
    controlsPanel(false);
    paused(true);
    expectReachable("pause panel");
    pauseSettings(true);
    expectReachable("pause settings");
    pauseSettings(false);
    paused(false);
    gameOver();
    expectReachable("game over");
}

TEST_P(PadFocus, WithThePadInUseTheOnScreenControlsGiveWayAndTheRestLaysOut) {
    // Drawn: the element and every widget group above it let some of it show.
    auto shown = [&](const char* name) {
        // One enabled group at zero alpha anywhere up the chain hides the element, whatever its
        // own alpha is. Groups that are switched off are ignored.
        engine::GameObject* o = e().find(name);
        EXPECT_NE(o, nullptr) << name;
        for (; o; o = o->parent())
            if (auto* g = o->getComponent<engine::CanvasGroup>(); g && g->isActiveAndEnabled() && g->alpha() <= 0.0f)
                return false;
        return true;
    };
    const std::vector<const char*> walkingControls = {"JumpButton", "CrouchButton", "Joystick", "ControlsButton",
                                                      "GetItem", "InteractWithItem", "EatButton"};
    const std::vector<const char*> drivingControls = {"SteerLeft", "SteerRight", "Brake", "Throttle", "ExitCar", "StartEngine"};
    menu(false);
    walking();
    wake();
    testing_support::UiLayoutResult r = testing_support::checkUiLayout(e());
    for (const std::string& p : r.problems) ADD_FAILURE() << "walking: " << p;
    for (const char* hidden : walkingControls) EXPECT_FALSE(shown(hidden)) << hidden << " is still drawn";
    EXPECT_TRUE(shown("BackToMenu")) << "the menu button is no control of the pad's";
    EXPECT_TRUE(shown("SurvivalMeters"));

    // No second wake() here: the pad is still in use from the walk, and the change to driving must
    // keep the on-screen controls hidden.
    driving();
    r = testing_support::checkUiLayout(e());
    for (const std::string& p : r.problems) ADD_FAILURE() << "driving: " << p;
    for (const char* hidden : drivingControls) EXPECT_FALSE(shown(hidden)) << hidden << " is still drawn";
    EXPECT_TRUE(shown("FuelGauge")) << "the gauges stay";
    EXPECT_TRUE(shown("Dashboard"));

    // The touch that brings them back is the throttle's: it drives at once.
    auto* car = GameModeManager::instance->myCar.get();
    // The rectangle can be read while the control is hidden, which gives the touch its place
    // before anything is drawn there.
    const glm::vec2 throttle = e().find("Throttle")->getComponent<engine::RectTransform>()->screenRect().center();
    game->input.touchDown(0, throttle);
    // The finger stays down through both frames, so the checks below see the controls back and the
    // throttle held by one and the same touch.
    e().stepFrames(2);
    for (const char* back : drivingControls) EXPECT_TRUE(shown(back)) << back << " after a touch";
    EXPECT_TRUE(platform::VehicleInput::throttle) << "the touch pressed the throttle";
    // Lifting the same finger must clear the throttle, which shows that it followed the touch and
    // did not stick.
    game->input.touchUp(0, throttle);
    e().step();
    EXPECT_FALSE(platform::VehicleInput::throttle);
    EXPECT_NE(car, nullptr);
}

// The generator turns each shape into its own test, named like Shapes/PadFocus.<test>/Phone20by9,
// so a failure tells the screen size at once.
INSTANTIATE_TEST_SUITE_P(Shapes, PadFocus, ::testing::ValuesIn(kPadShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

} // namespace
