/*
 * Drives sliders, buttons and toggles with simulated touches and direct setter calls, then checks
 * their values, events and looks. A pointer test queues a touch on the fixture's input and runs a
 * frame so that the engine handles it before the next step. The slider tests share one builder
 * whose 400-pixel track makes the expected values easy to work out. Other cases cover objects
 * destroyed while something still refers to them, and the last test exercises the event type by
 * itself, without an engine.
 */
#include "UiFixture.h"

#include "tests/engine/core/Recorder.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// A slider laid out the usual way: background, a fill area holding the fill, a handle area
// holding the handle. The slide area spans x 100..500 (or y 100..500 when vertical).
struct SliderParts {
    // Plain pointers to components that live on their game objects; nothing here frees them.
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

} // namespace

class Controls : public UiFixture {
protected:
    // Builds an active slider with its lower corner at (100, 100). A horizontal one reaches (500,
    // 140) and a vertical one (140, 500), so the two overlap near that corner and only one should
    // be active at a time.
    SliderParts makeSlider(SliderDirection dir) {
        bool vertical = dir == SliderDirection::BottomToTop || dir == SliderDirection::TopToBottom;
        glm::vec2 size = vertical ? glm::vec2(40, 400) : glm::vec2(400, 40);
        auto* root = box("slider", nullptr, {100, 100}, glm::vec2(100, 100) + size);
        auto* fillArea = element("fill area", &root->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        auto* fill = element("fill", &fillArea->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        fill->gameObject().addComponent<Image>();
        auto* handleArea = element("handle area", &root->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        auto* handle = element("handle", &handleArea->gameObject(), {0, 0}, {20, 20});
        handle->gameObject().addComponent<Image>();
        auto* s = root->gameObject().addComponent<Slider>();
        s->direction = dir;
        s->fillRect = fill;
        s->handleRect = handle;
        return {s, fill, handle};
    }
};

TEST_F(Controls, SliderMapsThePointerToItsValue) {
    // The expected value is the share of the 400 pixels, mapped onto min..max. 300 pixels in 0..20
    // give 0.75 * 20 = 15, and 133 pixels in 0..30 give 9.975, which rounds to 10. The reversed
    // directions count from the other end: 100 pixels from the bottom of a top-to-bottom 0..10
    // slider give 7.5.
    struct Case {
        const char* what;
        SliderDirection dir;
        float min, max;
        bool whole;
        float along; // pixels from the slide area's start, left or bottom
        float value;
    } cases[] = {
        {"left to right, start", SliderDirection::LeftToRight, 0, 1, false, 0, 0.0f},
        {"left to right, quarter", SliderDirection::LeftToRight, 0, 1, false, 100, 0.25f},
        {"left to right, end", SliderDirection::LeftToRight, 0, 1, false, 400, 1.0f},
        {"beyond the end clamps", SliderDirection::LeftToRight, 0, 1, false, 650, 1.0f},
        {"before the start clamps", SliderDirection::LeftToRight, 0, 1, false, -80, 0.0f},
        {"range 0..20", SliderDirection::LeftToRight, 0, 20, false, 300, 15.0f},
        {"range -1..1", SliderDirection::LeftToRight, -1, 1, false, 100, -0.5f},
        {"whole numbers round", SliderDirection::LeftToRight, 0, 30, true, 133, 10.0f},
        {"right to left", SliderDirection::RightToLeft, 0, 1, false, 100, 0.75f},
        {"bottom to top", SliderDirection::BottomToTop, 0, 1, false, 100, 0.25f},
        {"top to bottom", SliderDirection::TopToBottom, 0, 10, false, 100, 7.5f},
    };
    for (const Case& c : cases) {
        SliderParts p = makeSlider(c.dir);
        p.slider->setMinValue(c.min);
        p.slider->setMaxValue(c.max);
        p.slider->setWholeNumbers(c.whole);
        // Starting at the minimum keeps the handle at one end of the track, clear of the press at
        // 300. The press then lands on the track and not off-centre on the handle, which would
        // keep its offset through the drag.
        p.slider->setValue(c.min);
        bool vertical = c.dir == SliderDirection::BottomToTop || c.dir == SliderDirection::TopToBottom;
        glm::vec2 at = vertical ? glm::vec2(120, 100 + c.along) : glm::vec2(100 + c.along, 120);
        glm::vec2 pressAt = vertical ? glm::vec2(120, 300) : glm::vec2(300, 120);
        // Press in the middle, then drag to the point (possibly off the slider).
        input.touchDown(0, pressAt);
        // A frame runs after each touch call so that press, drag and release are handled as
        // separate steps.
        frame();
        input.touchMove(0, at);
        frame();
        input.touchUp(0, at);
        frame();
        EXPECT_NEAR(p.slider->value(), c.value, 1e-4f) << c.what;
        // The next slider is built in the same place, so this one is switched off to keep it from
        // taking the next case's touches.
        p.slider->gameObject().setActive(false);
    }
}

TEST_F(Controls, SliderHandleIsHeldWhereTouchedAlsoPastTheTrackEnds) {
    // The handle is 20 wide: at either end of the 100..500 track half of it lies outside the slider.
    struct Case {
        const char* what;
        float value;  // before the press
        // The handle is centred on the value, so at 0 it covers x 90 to 110 and at 1 it covers 490
        // to 510. Presses at 93 and 507 miss the track and can only land on the handle.
        float pressX; // on the handle
        // 100 pixels are a quarter of the track. The distance between finger and handle centre
        // must be kept: from 306, a drag by 40 moves the centre from 300 to 340, which is 0.6,
        // whereas following the finger itself would give 346 and 0.615.
        float dragBy;
        float afterPress, afterDrag;
    } cases[] = {
        {"start: the outer half of the handle", 0.0f, 93.0f, 100.0f, 0.0f, 0.25f},
        {"end: the outer half of the handle", 1.0f, 507.0f, -100.0f, 1.0f, 0.75f},
        {"middle: off the handle's centre", 0.5f, 306.0f, 40.0f, 0.5f, 0.6f},
    };
    for (const Case& c : cases) {
        SliderParts p = makeSlider(SliderDirection::LeftToRight);
        p.slider->setValue(c.value);
        frame();
        input.touchDown(0, {c.pressX, 120});
        frame();
        // The press by itself must leave the value alone. Jumping to the finger at 306 would turn
        // 0.5 into 0.515.
        EXPECT_NEAR(p.slider->value(), c.afterPress, 1e-4f) << c.what << ": the press moved the value";
        input.touchMove(0, {c.pressX + c.dragBy, 120});
        frame();
        input.touchUp(0, {c.pressX + c.dragBy, 120});
        frame();
        EXPECT_NEAR(p.slider->value(), c.afterDrag, 1e-4f) << c.what;
        p.slider->gameObject().setActive(false);
    }
}

TEST_F(Controls, SliderValueClampsNotifiesAndMovesFillAndHandle) {
    SliderParts p = makeSlider(SliderDirection::LeftToRight);
    std::vector<float> seen;
    p.slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    p.slider->setValue(0.25f);
    p.slider->setValue(0.25f);  // unchanged: no event
    p.slider->setValue(3.0f);   // clamped to 1
    // Adds nothing to seen, yet the value, fill and handle must all follow, as the checks below
    // show.
    p.slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(p.fill->anchorMax().x, 0.5f);
    UiRect fill = p.fill->screenRect();
    EXPECT_NEAR(fill.min.x, 100.0f, 1e-3f);
    EXPECT_NEAR(fill.max.x, 300.0f, 1e-3f) << "the fill reaches the value";
    EXPECT_NEAR(p.handle->screenRect().center().x, 300.0f, 1e-3f) << "the handle sits at the value";

    // The settings panel sets maxima before values: a larger range keeps the value; a smaller one clamps it.
    seen.clear();
    // The value is still 0.5 and fits the larger range, so no event is raised; seen later begins
    // with 8.
    p.slider->setMaxValue(20.0f);
    p.slider->setValue(8.0f);
    EXPECT_FLOAT_EQ(p.slider->value(), 8.0f);
    // 8 of 20 is 0.4 of the track, which puts the handle's centre at x 260.
    EXPECT_NEAR(p.handle->screenRect().center().x, 100.0f + 400.0f * 0.4f, 1e-3f);
    // The value 8 no longer fits, so lowering the maximum clamps it to 5 and raises an event, just
    // as setValue() would.
    p.slider->setMaxValue(5.0f);
    EXPECT_EQ(seen, (std::vector<float>{8.0f, 5.0f}));
    EXPECT_FLOAT_EQ(p.slider->normalizedValue(), 1.0f);

    // A loading bar shows 0.9 when told.
    p.slider->setMaxValue(1.0f);
    p.slider->setValue(0.9f);
    EXPECT_FLOAT_EQ(p.slider->value(), 0.9f);
}

TEST_F(Controls, NonInteractableControlsIgnorePointers) {
    SliderParts p = makeSlider(SliderDirection::LeftToRight);
    auto* group = p.slider->gameObject().addComponent<CanvasGroup>();
    group->interactable = false;
    tap(0, {400, 120});
    EXPECT_FLOAT_EQ(p.slider->value(), 0.0f) << "a non-interactable widget group stops it";
    // The first flag is restored before the second is tried, so each is shown to block the slider
    // by itself.
    group->interactable = true;
    p.slider->interactable = false;
    tap(0, {400, 120});
    EXPECT_FLOAT_EQ(p.slider->value(), 0.0f);
    p.slider->interactable = true;
    // The same tap with both flags on gives (400 - 100) / 400 = 0.75, which proves that the
    // earlier taps were aimed at a point that counts.
    tap(0, {400, 120});
    EXPECT_FLOAT_EQ(p.slider->value(), 0.75f);
}

TEST_F(Controls, ButtonClicksAndTintsItsGraphic) {
    auto* image = box("button", nullptr, {0, 0}, {200, 100});
    auto* button = image->gameObject().addComponent<Button>();
    button->targetGraphic = image;
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    input.touchDown(0, {50, 50});
    frame();
    // Checked between press and release, since the pressed tint lasts only while the touch is
    // held.
    EXPECT_EQ(image->stateTint(), button->pressedColor) << "pressed look while held";
    input.touchUp(0, {50, 50});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->stateTint(), button->normalColor);
    input.touchDown(0, {50, 50});
    frame();
    // The press was on the button but the release is far outside its 200 by 100 area, so the two
    // do not make a click.
    input.touchUp(0, {900, 900});
    frame();
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
    button->interactable = false;
    tap(0, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->stateTint(), button->disabledColor);
}

// A click is handled before that frame's scene load: what its listener destroys and the scene
// change sweeps up is torn down once, before its memory goes.
TEST_F(Controls, AClickThatDestroysAnObjectAndChangesSceneTearsItDownOnce) {
    testing_support::Journal j;
    engine.scenes().addScene("Only", [](Engine&) {});
    // Keeps the canvas out of the scene change, so that the sweep under test concerns the two
    // recorded objects.
    canvas->gameObject().dontDestroyOnLoad();
    GameObject* doomed = engine.createObject("doomed");
    doomed->addComponent<testing_support::Recorder>(j, "doomed", true);
    // The bystander goes only through the scene change, while the doomed object is also destroyed
    // explicitly. Both must show the same counts.
    engine.createObject("bystander")->addComponent<testing_support::Recorder>(j, "bystander", true);
    auto* image = box("button", nullptr, {0, 0}, {200, 100});
    image->gameObject().addComponent<Button>()->onClick.addListener([&] {
        // Both requests come from inside the click listener, so the same object is due for
        // teardown by two routes at once.
        engine.destroy(doomed);
        engine.scenes().loadScene(0);
    });
    tap(0, {50, 50});
    frame();
    for (const char* id : {"doomed", "bystander"}) {
        EXPECT_EQ(j.count(std::string(id) + ".disable"), 1) << id;
        EXPECT_EQ(j.count(std::string(id) + ".destroy"), 1) << id;
        // Nothing may be recorded for an object once its destroy step has run.
        EXPECT_EQ(j.stepsAfterDestroy(id), 0) << id;
    }
    EXPECT_EQ(engine.find("doomed"), nullptr);
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckmark) {
    auto* bg = box("toggle", nullptr, {0, 0}, {100, 100});
    auto* check = box("checkmark", &bg->gameObject(), {10, 10}, {90, 90});
    auto* t = bg->gameObject().addComponent<Toggle>();
    t->graphic = check;
    frame();
    EXPECT_FALSE(check->enabled()) << "off: no checkmark";
    std::vector<bool> seen;
    t->onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    tap(0, {50, 50}); // the click bubbles from the background (or checkmark) to the toggle
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    tap(0, {50, 50});
    EXPECT_FALSE(t->isOn());
    // Changes the state and the checkmark but raises no event, so seen keeps only the two clicks.
    t->setIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->enabled());
}

TEST_F(Controls, ToggleGroupKeepsOneOn) {
    auto* groupObj = element("quality", nullptr, {0, 0}, {600, 100});
    auto* group = groupObj->gameObject().addComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        auto* img = box("q" + std::to_string(i), &groupObj->gameObject(), {i * 200.0f, 0}, {i * 200.0f + 100, 100});
        Toggle* toggle = img->gameObject().addComponent<Toggle>();
        // The toggle joins the group before its listener is added, so the events list starts with
        // the first change made below.
        toggle->setGroup(group);
        // The index is captured by value because the loop variable is gone when the listener runs;
        // the events list is shared by reference.
        toggle->onValueChanged.addListener([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "on" : "off")); });
        t.push_back(toggle);
    }
    t[2]->setIsOn(true);
    tap(0, {50, 50}); // click the first
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_FALSE(t[2]->isOn());
    // The order is part of the check: the toggle being switched off reports before the newly
    // chosen one reports that it is on.
    EXPECT_EQ(events, (std::vector<std::string>{"2on", "2off", "0on"}));
    tap(0, {50, 50}); // the last one on stays on
    EXPECT_TRUE(t[0]->isOn());
    t[0]->setIsOn(false);
    EXPECT_TRUE(t[0]->isOn()) << "not even from code";
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{t[0]}));

    // With this set the group may have no toggle on, so the same tap that was refused above now
    // switches the first one off.
    group->allowSwitchOff = true;
    tap(0, {50, 50});
    EXPECT_FALSE(group->anyTogglesOn());
    t[1]->setIsOn(true);
    t[1]->setGroup(nullptr); // leaves the group: no longer exclusive
    // The second toggle has left the group while on, so switching on the third neither turns it
    // off nor leaves it listed among the group's active toggles.
    t[2]->setIsOn(true);
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{t[2]}));
    group->setAllTogglesOff();
    EXPECT_FALSE(t[2]->isOn());
}

TEST_F(Controls, ToggleOutlivesItsDestroyedGroup) {
    auto* img = box("t", nullptr, {0, 0}, {100, 100});
    auto* t = img->gameObject().addComponent<Toggle>();
    auto* groupObj = engine.createObject("group");
    t->setGroup(groupObj->addComponent<ToggleGroup>());
    t->setIsOn(true);
    engine.destroy(groupObj);
    // The frame lets the requested destruction take effect before the toggle is asked for its
    // group, which must then be null and not a stale pointer.
    frame();
    EXPECT_EQ(t->group(), nullptr);
    // A group that does not allow switching off would refuse this for its last active toggle, so
    // success shows that the destroyed group no longer has a say.
    t->setIsOn(false);
    EXPECT_FALSE(t->isOn());
}

// Listeners that change the listener list while it is raised: the change counts from the next
// raise, a raise from inside a listener runs the list as it stood, and nothing is lost.
TEST(UiEventTest, ChangesDuringARaiseCountFromTheNextOne) {
    engine::UiEvent<int> ev;
    std::vector<std::string> calls;
    int selfId = 0, laterId = 0;
    bool nested = false;
    // Captures selfId by reference, because the id is known only after addListener() returns,
    // which is before the first raise.
    selfId = ev.addListener([&](int v) {
        calls.push_back("self " + std::to_string(v));
        // This listener runs twice, in the outer raise and in the nested one, so the second
        // removal names an id already removed and must do no harm.
        ev.removeListener(selfId);
        // Each run adds another listener, so two exist after the first raise and laterId holds the
        // id of the second one only.
        laterId = ev.addListener([&](int w) { calls.push_back("later " + std::to_string(w)); });
    });
    ev.addListener([&](int v) {
        calls.push_back("stay " + std::to_string(v));
        // Limits the nesting to one level; without the flag each nested raise would start another.
        if (!nested) {
            nested = true;
            ev.invoke(v + 10);
        }
    });
    ev.invoke(1);
    // The nested raise with 11 still calls the removed listener and skips the added ones, because
    // it uses the list as it stood when the outer raise began.
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "stay 1", "self 11", "stay 11"}));
    calls.clear();
    ev.invoke(2);
    // Now the changes count: the first listener is gone, and "later" appears twice, once for each
    // time it was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"stay 2", "later 2", "later 2"}));
    calls.clear();
    ev.removeListener(laterId);
    ev.invoke(3);
    // Removing laterId took away one of the two added listeners, so a single "later" remains.
    EXPECT_EQ(calls, (std::vector<std::string>{"stay 3", "later 3"}));
    ev.removeAllListeners();
    calls.clear();
    ev.invoke(4);
    EXPECT_TRUE(calls.empty());
}
