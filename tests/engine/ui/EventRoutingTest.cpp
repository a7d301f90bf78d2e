/*
 * Checks which object lies under a screen point and which handlers then receive pointer events.
 * The hit tests call raycastUi directly. The routing tests queue touches or mouse input, run
 * frame() to have them processed, and read the journal, where recorders attached with record()
 * note the event kind, the receiver and the pointer data. Input must be queued before the frame
 * that should see it, and the journal keeps growing until a test clears it.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRaycast.h"

using namespace engine;
using ui_test::UiFixture;

using HitTest = UiFixture;

TEST_F(HitTest, TopMostTargetThroughNestingAndDrawingOrder) {
    auto* back = box("back", nullptr, {0, 0}, {1000, 1000});
    // Anchors and pivot at the parent's top right corner hang the 400 unit panel inward from
    // (1000, 1000). Inner is anchored to the panel's lower left corner, so it starts at 600.
    auto* panel = element("panel", &back->gameObject(), {0, 0}, {400, 400}, {1, 1}, {1, 1}, {1, 1});
    panel->gameObject().addComponent<Image>();                         // 600..1000 on both axes
    auto* inner = element("inner", &panel->gameObject(), {0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    inner->gameObject().addComponent<Image>();                         // 600..700
    auto* later = box("later", nullptr, {650, 650}, {750, 750});      // a later root sibling, drawn on top
    auto* noTarget = box("label", &inner->gameObject(), {600, 600}, {700, 700});
    noTarget->raycastTarget = false;

    // Each case pairs a screen point with the object that must be hit, or null where no target
    // lies. At (690, 690) inner and later overlap, which tests drawing order across branches of
    // the tree.
    struct Case {
        glm::vec2 p;
        GameObject* expected;
    } cases[] = {
        {{10, 10}, &back->gameObject()},
        {{900, 900}, &panel->gameObject()},
        {{620, 620}, &inner->gameObject()},  // the label above it is no target
        {{690, 690}, &later->gameObject()},
        {{1500, 500}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(raycastUi(engine, c.p), c.expected) << c.p.x << "," << c.p.y;

    later->gameObject().setActive(false);
    EXPECT_EQ(raycastUi(engine, {690, 690}), &inner->gameObject()) << "inactive objects are not hit";
    // The object of inner stays active here and only its Image is off, so the hit falls through to
    // the panel behind it.
    inner->gameObject().getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(raycastUi(engine, {690, 690}), &panel->gameObject()) << "disabled graphics are not hit";
}

TEST_F(HitTest, WidgetGroupsMasksAndCanvasOrder) {
    auto* under = box("under", nullptr, {0, 0}, {500, 500});
    // Same rectangle as under but made later, so it is on top and takes the hit until its group
    // lets touches through.
    auto* over = box("over", nullptr, {0, 0}, {500, 500});
    auto* group = over->gameObject().addComponent<CanvasGroup>();
    // Alpha decides what is seen, not what is hit. Only blocksRaycasts takes the group out of hit
    // testing.
    group->setAlpha(0.0f);
    EXPECT_EQ(raycastUi(engine, {100, 100}), &over->gameObject()) << "an invisible group still blocks";
    over->color.a = 0.0f;
    group->setAlpha(1.0f);
    EXPECT_EQ(raycastUi(engine, {100, 100}), &over->gameObject()) << "an invisible image still receives touches";
    group->blocksRaycasts = false;
    EXPECT_EQ(raycastUi(engine, {100, 100}), &under->gameObject()) << "a group that lets touches through";

    // A mask clips hits to its rectangle.
    auto* viewport = box("viewport", nullptr, {1000, 0}, {1200, 200});
    // The viewport is no target itself, yet its mask still limits its children. The row spans y
    // 150 to 300 and the viewport ends at 200, so 180 is inside both and 250 only inside the row.
    viewport->raycastTarget = false;
    viewport->gameObject().addComponent<RectMask2D>();
    auto* row = box("row", &viewport->gameObject(), {1000, 150}, {1200, 300});
    EXPECT_EQ(raycastUi(engine, {1100, 180}), &row->gameObject());
    EXPECT_EQ(raycastUi(engine, {1100, 250}), nullptr) << "the row's part outside the viewport is not hit";

    // A second canvas with a higher order lies on top of the first.
    auto* top = Canvas::create(engine, "TopCanvas");
    top->sortingOrder = 1;
    auto* popup = RectTransform::create(engine, "popup", &top->gameObject());
    popup->gameObject().addComponent<Image>();
    popup->setSizeDelta({2000, 2000});
    EXPECT_EQ(raycastUi(engine, {100, 100}), &popup->gameObject());
    // A lower order than the first canvas puts the popup beneath it. The hit is then under,
    // because the group on over still lets touches through.
    top->sortingOrder = -1;
    EXPECT_EQ(raycastUi(engine, {100, 100}), &under->gameObject());
    top->setEnabled(false);
    // No box of the first canvas covers this point, so only the popup could have answered.
    EXPECT_EQ(raycastUi(engine, {1900, 1000}), nullptr) << "a disabled canvas is neither drawn nor hit";
}

using PointerRouting = UiFixture;

TEST_F(PointerRouting, TwoFingersPressDragAndReleaseIndependently) {
    auto* left = record(box("left", nullptr, {0, 0}, {400, 400}), "left");
    auto* right = record(box("right", nullptr, {1000, 0}, {1400, 400}), "right");
    (void)left;
    (void)right;
    input.touchDown(0, {100, 100});
    input.touchDown(1, {1100, 100});
    frame();
    input.touchMove(0, {150, 120});
    input.touchMove(1, {1600, 700}); // leaves its element: the drag still goes to it
    frame();
    // The finger lifts where it already was, so this frame adds an up without another drag.
    input.touchUp(1, {1600, 700});
    frame();
    input.touchMove(0, {160, 130});
    frame();
    input.touchUp(0, {160, 130});
    frame();

    // Left gets a click in spite of its drags because the finger is still over it on release.
    // Moving alone does not cancel a click.
    EXPECT_EQ(kinds("left"), (std::vector<std::string>{"down", "drag", "drag", "up", "click"}));
    EXPECT_EQ(kinds("right"), (std::vector<std::string>{"down", "drag", "up"})) << "released off the element: no click";
    for (const auto& e : journal) {
        int expectedId = e.who == "left" ? 0 : 1;
        EXPECT_EQ(e.data.pointerId, expectedId) << e.who << " " << e.kind;
        // The press position stays where the finger went down, however far it moves later.
        EXPECT_EQ(e.data.pressPosition, e.who == "left" ? glm::vec2(100, 100) : glm::vec2(1100, 100));
    }
    // The first frame wrote entries 0 and 1, the two downs. The second wrote the drags, finger 0
    // at index 2 and finger 1 at index 3. The delta is (1600 - 1100, 700 - 100) = (500, 600).
    EXPECT_EQ(journal[3].kind, "drag");
    EXPECT_EQ(journal[3].who, "right");
    EXPECT_EQ(journal[3].data.position, glm::vec2(1600, 700));
    EXPECT_EQ(journal[3].data.delta, glm::vec2(500, 600));
}

TEST_F(PointerRouting, MouseIsPointerMinusOneAndHandlersBubbleToAncestors) {
    auto* parent = box("parent", nullptr, {0, 0}, {800, 800});
    record(parent, "parent");
    auto* child = box("child", &parent->gameObject(), {100, 100}, {300, 300});
    input.mouseMove({200, 200});
    input.mouseDown(0);
    frame();
    // The child has no recorder. It still counts as the pressed object, while the events climb to
    // the parent, the nearest ancestor with a handler.
    EXPECT_EQ(events.pressedObject(EventSystem::kMousePointerId), &child->gameObject());
    input.mouseMove({210, 205});
    frame();
    input.mouseUp(0);
    frame();
    ASSERT_EQ(kinds("parent"), (std::vector<std::string>{"down", "drag", "up", "click"}));
    for (const auto& e : journal) EXPECT_EQ(e.data.pointerId, -1);
    EXPECT_EQ(journal[1].data.delta, glm::vec2(10, 5));

    // A right click is not a pointer.
    journal.clear();
    input.mouseDown(1);
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRouting, TapWithinOneFrameStillPressesReleasesAndClicks) {
    auto* b = box("b", nullptr, {0, 0}, {400, 400});
    record(b, "b");
    // Press and release are queued before the same frame, so both must be seen, in order, although
    // the finger is already up when the frame runs.
    input.touchDown(3, {50, 50});
    input.touchUp(3, {50, 50});
    frame();
    EXPECT_EQ(kinds("b"), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(journal.back().data.pointerId, 3);
    journal.clear();
    input.mouseMove({60, 60});
    input.mouseDown(0);
    input.mouseUp(0);
    frame();
    EXPECT_EQ(kinds("b"), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerRouting, InactiveOrDisabledHandlersGetNothing) {
    auto* b = box("b", nullptr, {0, 0}, {400, 400});
    auto* rec = record(b, "b");
    // The object and its Image stay active, so the tap still hits the box, but a disabled recorder
    // is passed over.
    rec->setEnabled(false);
    tap(0, {10, 10});
    EXPECT_TRUE(journal.empty());
    rec->setEnabled(true);
    input.touchDown(0, {10, 10});
    frame();
    b->gameObject().setActive(false); // hidden mid-press: no drag, no release
    input.touchMove(0, {20, 20});
    frame();
    input.touchUp(0, {20, 20});
    frame();
    EXPECT_EQ(kinds("b"), (std::vector<std::string>{"down"}));
}

TEST_F(PointerRouting, ReleaseOverAnotherElementAndLostFingers) {
    auto* a = box("a", nullptr, {0, 0}, {400, 400});
    auto* b = box("b", nullptr, {500, 0}, {900, 400});
    record(a, "a");
    record(b, "b");
    input.touchDown(0, {100, 100});
    frame();
    // The finger moves and lifts in one step. The change of position is still reported as a drag
    // before the up, and the click is dropped because the finger is no longer over a.
    input.touchUp(0, {600, 100});
    frame();
    EXPECT_EQ(kinds("a"), (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_TRUE(kinds("b").empty()) << "release and click belong to the pressed element only";

    journal.clear();
    input.touchDown(1, {100, 100});
    frame();
    input.releaseAll(); // focus lost: the finger is lifted for us
    frame();
    // The finger is lifted at its last position, which is over a, so the lost touch also ends in a
    // click.
    EXPECT_EQ(kinds("a"), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerRouting, ATouchOnTheUiIsConsumedOneOnTheViewIsNot) {
    // No handler is attached: hitting a graphic is enough for a touch to count as the UI's.
    box("button", nullptr, {0, 0}, {400, 400});
    input.touchDown(0, {100, 100});  // on the UI
    input.touchDown(1, {1500, 800}); // on the 3D view
    frame();
    // Two separate questions: isPointerOverUI follows the current position, while
    // isPointerConsumed is settled by where the press began and holds until after the release
    // frame.
    EXPECT_TRUE(events.isPointerOverUI(0));
    EXPECT_TRUE(events.isPointerConsumed(0));
    EXPECT_FALSE(events.isPointerOverUI(1));
    EXPECT_FALSE(events.isPointerConsumed(1));
    input.touchMove(0, {1500, 100}); // dragged off the UI: still consumed, no longer over it
    input.touchMove(1, {100, 100});  // dragged onto the UI: over it, but the view keeps it
    frame();
    EXPECT_FALSE(events.isPointerOverUI(0));
    EXPECT_TRUE(events.isPointerConsumed(0));
    EXPECT_TRUE(events.isPointerOverUI(1));
    EXPECT_FALSE(events.isPointerConsumed(1));
    input.touchUp(0, {1500, 100});
    frame();
    EXPECT_TRUE(events.isPointerConsumed(0)) << "the release frame still belongs to the UI";
    // A frame without new input for finger 0 is what clears its consumed state.
    frame();
    EXPECT_FALSE(events.isPointerConsumed(0));
    EXPECT_FALSE(events.isPointerOverUI(0)) << "a lifted finger is over nothing";
    EXPECT_FALSE(events.isPointerOverUI(7)) << "unknown pointer";
}
