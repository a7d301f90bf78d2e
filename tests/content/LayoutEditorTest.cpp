// The touch layout editor in the real game, worked with injected fingers: drags and pinches
// kept or snapped back by the layout rules, the layouts stored and put on the HUD after a
// restart, one per screen shape, reset, and kept through a new game; and the editor laid out at
// the phone, 16:9 and tablet shapes.
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/layout/StoredLayouts.h"
#include "tests/content/TouchLayoutFixture.h"

namespace {

using engine::UiRect;
using glm::vec2;
using ui_shapes::Shape;

const Shape kEditorShapes[] = {{"Phone20by9", 2400, 1080}, {"Wide16by9", 1920, 1080}, {"Tablet4by3", 2048, 1536}};

const ui_shapes::Names kOnFootPieces = {"LayoutEditorCover", "OnFootTab", "AtTheWheelTab", "Reset", "Done",
                                        "Joystick", "RunField", "JumpButton", "CrouchButton", "ControlsButton",
                                        "InteractWithItem", "GetItem", "EatButton", "BackToMenu"};
const ui_shapes::Names kAtTheWheelPieces = {"LayoutEditorCover", "OnFootTab", "AtTheWheelTab", "Reset", "Done",
                                            "SteerLeft", "SteerRight", "Brake", "Throttle", "ExitCar",
                                            "StartEngine", "BackToMenu"};

class Fixture : public touch_layout::TouchLayoutFixture {
protected:
    // Canvas units in the safe area, from a screen point, and back.
    vec2 units(vec2 screen) { return (screen - safeMin()) / scale(); }
    vec2 screen(vec2 units) { return safeMin() + units * scale(); }
    vec2 safeMin() { return e().find("LayoutEditor")->getComponent<engine::Canvas>()->safeArea()->screenRect().min; }
    std::string status() { return e().find("Status")->getComponent<engine::Text>()->text; }
    const ScreenShape& shapeNow() {
        return screenShapeOf(engine::Application::screenWidth(), engine::Application::screenHeight());
    }
    // What the player moved in the editor at 2400x1080: Jump on foot, the engine key at the wheel.
    void moveJumpAndEngineKey() {
        drag(centreOf("JumpButton"), centreOf("JumpButton") + vec2(-800, 300) * scale());
        showMode(HudMode::AtTheWheel);
        const vec2 key = centreOf("StartEngine");
        gesture({key - vec2(40, 0), key + vec2(40, 0)}, {key - vec2(348, 0), key + vec2(-252, 0)});
        showMode(HudMode::OnFoot);
    }
};

void expectNear(const UiRect& a, const UiRect& b, const std::string& what) {
    EXPECT_NEAR(a.min.x, b.min.x, 1.0f) << what;
    EXPECT_NEAR(a.min.y, b.min.y, 1.0f) << what;
    EXPECT_NEAR(a.max.x, b.max.x, 1.0f) << what;
    EXPECT_NEAR(a.max.y, b.max.y, 1.0f) << what;
}

// --- the editor's own layout

struct ShapeAndLanguage {
    Shape shape;
    const char* language;
};

std::vector<ShapeAndLanguage> shapesAndLanguages() {
    std::vector<ShapeAndLanguage> out;
    for (const Shape& s : kEditorShapes)
        for (const char* lang : {"en", "ru", "zh"}) out.push_back({s, lang});
    return out;
}

class LayoutEditorShapes : public ::testing::TestWithParam<ShapeAndLanguage>, protected Fixture {
protected:
    void TearDown() override { stop(); }
};

TEST_P(LayoutEditorShapes, BothModesLayOutWithNothingOverlapping) {
    platform::Localization::setLanguage(GetParam().language);
    start(GetParam().shape.width, GetParam().shape.height);
    openEditor();
    expectModal("the layout editor on foot", kOnFootPieces);
    showMode(HudMode::AtTheWheel);
    expectModal("the layout editor at the wheel", kAtTheWheelPieces);
    // Every status line fits the bar.
    for (const char* term : {"LayoutTooSmall", "LayoutOutside", "LayoutOverlaps", "LayoutResetDone"}) {
        e().find("Status")->getComponent<engine::Text>()->text = platform::Localization::term(term);
        expectLaidOut(std::string("the layout editor saying ") + term, {});
    }
    tap(centreOf("Done"));
    EXPECT_FALSE(editor()->isOpen());
    expectLaidOut("the menu after the editor", ui_shapes::kMenuFresh);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutEditorShapes, ::testing::ValuesIn(shapesAndLanguages()),
                         [](const ::testing::TestParamInfo<ShapeAndLanguage>& p) {
                             return std::string(p.param.shape.name) + "_" + p.param.language;
                         });

// The editor's picture is the HUD: at every screen shape each control's piece stands where the
// HUD builds the control, and each fixed part's place covers what the HUD shows there.
class LayoutEditorPicture : public ::testing::TestWithParam<Shape>, protected Fixture {
protected:
    void TearDown() override { stop(); }
    // The HUD's parts each zone stands for (its notification also where it starts sliding in).
    static std::vector<std::string> partsOf(const std::string& zone) {
        if (zone == "AdOffers") return {"DropAdButton", "AdsTimerWindow"};
        if (zone == "Gauges") return {"FuelGauge", "Dashboard"};
        return {zone};
    }
    void expectInside(const UiRect& part, const UiRect& zone, const std::string& what) {
        EXPECT_TRUE(part.min.x >= zone.min.x - 0.5f && part.min.y >= zone.min.y - 0.5f &&
                    part.max.x <= zone.max.x + 0.5f && part.max.y <= zone.max.y + 0.5f)
            << what;
    }
};

TEST_P(LayoutEditorPicture, EveryPieceStandsWhereTheHudHasIt) {
    start(GetParam().width, GetParam().height);
    openEditor();
    std::map<std::string, UiRect> pieces[2], zones[2];
    for (HudMode mode : kHudModes) {
        showMode(mode);
        const int m = static_cast<int>(mode);
        for (const LayoutControl& c : editor()->plans[m].controls) pieces[m][c.name] = rectOf(c.name);
        const vec2 safeSize = e().find("LayoutEditor")->getComponent<engine::Canvas>()->safeArea()->rect().size();
        for (const LayoutControl& z : editor()->plans[m].zones) {
            const UiRect r = z.home.rectIn(safeSize);
            zones[m][z.name] = {screen(r.min), screen(r.max)};
        }
    }
    tap(centreOf("Done"));
    walking();
    adOffers(true);
    for (HudMode mode : kHudModes) {
        const int m = static_cast<int>(mode);
        const std::string where = std::string(m == 0 ? "on foot" : "at the wheel") + " at " + GetParam().name;
        if (mode == HudMode::AtTheWheel) driving();
        for (const auto& [name, rect] : pieces[m]) expectNear(rectOf(name), rect, name + " " + where);
        for (const auto& [name, rect] : zones[m])
            for (const std::string& part : partsOf(name)) expectInside(rectOf(part), rect, part + " " + where);
        if (mode == HudMode::OnFoot) {
            notificationAtTop();
            expectInside(rectOf("AchivWindow"), zones[m]["AchivWindow"], "the notification sliding in " + where);
            notificationAtRest();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutEditorPicture, ::testing::ValuesIn(ui_shapes::kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

// --- gestures

enum class Move { Drag, Pinch, TapThenPinchOnTheBackdrop, Wheel };

struct GestureCase {
    const char* name;
    HudMode mode;
    const char* control;
    Move move;
    vec2 offset;         // canvas units the fingers' midpoint travels
    float factor = 1.0f; // how much the fingers spread (a pinch) or wheel notches (the wheel)
    // Kept: the control's centre (canvas units from the safe area's lower left) and scale.
    // Refused: the status line's term, and the control stays where it was.
    vec2 centre{0.0f};
    float scale = 1.0f;
    const char* refusal = nullptr;
};

// At 2400x1080 (a canvas unit is a pixel; the safe area 2200x1000 from (100, 40)).
const GestureCase kGestures[] = {
    {"a drag into open ground is kept", HudMode::OnFoot, "JumpButton", Move::Drag, {-800, 300}, 1.0f, {1305, 395},
     1.0f},
    {"a pinch that spreads and travels is kept", HudMode::AtTheWheel, "StartEngine", Move::Pinch, {-300, 0}, 1.2f,
     {1785, 345}, 1.2f},
    {"a pinch on the backdrop resizes the control tapped last", HudMode::OnFoot, "EatButton",
     Move::TapThenPinchOnTheBackdrop, {0, 0}, 1.2f, {2105, 495}, 1.2f},
    {"the wheel over a control resizes it", HudMode::AtTheWheel, "StartEngine", Move::Wheel, {0, 0}, 2.0f, {2085, 345},
     1.21f},
    {"a drag onto another control snaps back", HudMode::OnFoot, "JumpButton", Move::Drag, {-150, 0}, 1.0f, {}, 1.0f,
     "LayoutOverlaps"},
    {"a drag onto the meters snaps back", HudMode::AtTheWheel, "ExitCar", Move::Drag, {-200, 120}, 1.0f, {}, 1.0f,
     "LayoutOverlaps"},
    {"a drag onto the banner's place snaps back", HudMode::OnFoot, "Joystick", Move::Drag, {900, 600}, 1.0f, {}, 1.0f,
     "LayoutOverlaps"},
    {"a drag past the screen's edge snaps back", HudMode::OnFoot, "Joystick", Move::Drag, {-100, 0}, 1.0f, {}, 1.0f,
     "LayoutOutside"},
    {"a pinch in the corner that pushes it off the screen snaps back", HudMode::AtTheWheel, "Throttle", Move::Pinch,
     {0, 0}, 1.3f, {}, 1.0f, "LayoutOutside"},
    {"a pinch under 9 mm snaps back", HudMode::AtTheWheel, "Brake", Move::Pinch, {0, 0}, 0.7f, {}, 1.0f,
     "LayoutTooSmall"},
};

class LayoutEditorGestures : public ::testing::TestWithParam<GestureCase>, protected Fixture {
protected:
    void TearDown() override { stop(); }
};

TEST_P(LayoutEditorGestures, KeepOrSnapBackAsTheRulesSay) {
    const GestureCase& c = GetParam();
    start(2400, 1080);
    openEditor();
    showMode(c.mode);
    const UiRect before = rectOf(c.control);
    const vec2 at = before.center();
    const vec2 to = at + c.offset * scale();
    switch (c.move) {
    case Move::Drag: drag(at, to); break;
    case Move::Pinch: {
        const vec2 a(40, 0), b(40 * c.factor, 0);
        gesture({at - a, at + a}, {to - b, to + b});
        break;
    }
    case Move::TapThenPinchOnTheBackdrop: {
        tap(at);
        const vec2 ground = screen({1500, 450}); // open ground, nothing drawn there
        const vec2 a(60, 0), b(60 * c.factor, 0);
        gesture({ground - a, ground + a}, {ground - b, ground + b});
        break;
    }
    case Move::Wheel:
        game->input.mouseMove(at);
        game->input.mouseWheel({0, c.factor});
        e().step();
        break;
    }
    const UiRect after = rectOf(c.control);
    const auto layout = StoredLayouts::read(c.mode, shapeNow());
    const ControlPlace* stored = layout.find(c.control);
    if (c.refusal) {
        expectNear(after, before, "snapped back to where it was");
        EXPECT_EQ(stored, nullptr) << "nothing stored";
        EXPECT_EQ(status(), platform::Localization::term(c.refusal));
    } else {
        EXPECT_NEAR(units(after.center()).x, c.centre.x, 1.0f);
        EXPECT_NEAR(units(after.center()).y, c.centre.y, 1.0f);
        EXPECT_NEAR(after.width(), before.width() * c.scale, 1.0f);
        ASSERT_NE(stored, nullptr) << "stored at once";
        EXPECT_NEAR(stored->scale, c.scale, 0.01f);
        EXPECT_EQ(status(), platform::Localization::term("LayoutHint"));
        EXPECT_EQ(StoredLayouts::read(c.mode, shapeNow()).places().size(), 1u) << "only what moved is stored";
    }
    expectModal(c.name, c.mode == HudMode::OnFoot ? kOnFootPieces : kAtTheWheelPieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutEditorGestures, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<GestureCase>& p) {
                             std::string n;
                             for (const char* s = p.param.name; *s; ++s)
                                 if (std::isalnum(static_cast<unsigned char>(*s))) n += *s;
                             return n;
                         });

class LayoutEditorFeedback : public ::testing::Test, protected Fixture {
protected:
    void TearDown() override { stop(); }
};

// While a control moves its frame shows whether the place would hold: red over another control.
TEST_F(LayoutEditorFeedback, AControlOverAnotherShowsRedBeforeItIsLetGo) {
    start(2400, 1080);
    openEditor();
    const vec2 jump = centreOf("JumpButton");
    auto frameRed = [&](const char* name) {
        engine::GameObject* piece = e().find(name);
        engine::Image* edge = piece->transform().find("Frame")->gameObject().getComponent<engine::Image>();
        return edge->color.r > 0.9f && edge->color.g < 0.3f;
    };
    game->input.touchDown(0, jump);
    e().step();
    game->input.touchMove(0, jump - vec2(150, 0));
    e().step();
    EXPECT_TRUE(frameRed("JumpButton"));
    EXPECT_TRUE(frameRed("CrouchButton")) << "what it would overlap";
    game->input.touchMove(0, jump - vec2(800, -300));
    e().step();
    EXPECT_FALSE(frameRed("JumpButton"));
    EXPECT_FALSE(frameRed("CrouchButton"));
    game->input.touchUp(0, jump - vec2(800, -300));
    e().step();
}

// A phone's back key (Escape) closes the editor and shows the menu again; what was moved stays.
TEST_F(LayoutEditorFeedback, TheBackKeyClosesIt) {
    start(2400, 1080);
    openEditor();
    drag(centreOf("JumpButton"), centreOf("JumpButton") + vec2(-800, 300) * scale());
    game->input.keyDown(engine::KeyCode::Escape);
    e().step();
    game->input.keyUp(engine::KeyCode::Escape);
    e().step();
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_NE(e().find("SettingsPanel"), nullptr) << "the menu shows again";
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, shapeNow()).places().size(), 1u);
}

// --- stored, shapes, reset, new game

class LayoutEditorStore : public ::testing::Test, protected Fixture {
protected:
    void TearDown() override { stop(); }
};

TEST_F(LayoutEditorStore, TheLayoutComesBackAfterARestartAndLaysTheHudOut) {
    start(2400, 1080);
    openEditor();
    moveJumpAndEngineKey();
    const UiRect jump = rectOf("JumpButton");
    showMode(HudMode::AtTheWheel);
    const UiRect key = rectOf("StartEngine");
    const TouchLayout onFoot = editor()->layout(HudMode::OnFoot), atTheWheel = editor()->layout(HudMode::AtTheWheel);
    ASSERT_EQ(onFoot.places().size(), 1u);
    ASSERT_EQ(atTheWheel.places().size(), 1u);

    // A new run on the same data.
    stop();
    start(2400, 1080);
    openEditor();
    EXPECT_EQ(editor()->layout(HudMode::OnFoot), onFoot);
    expectNear(rectOf("JumpButton"), jump, "Jump in the editor after a restart");
    showMode(HudMode::AtTheWheel);
    EXPECT_EQ(editor()->layout(HudMode::AtTheWheel), atTheWheel);
    expectNear(rectOf("StartEngine"), key, "the engine key in the editor after a restart");
    tap(centreOf("Done"));

    // The game's HUD where the editor showed them, its layout check holding, the other controls at home.
    walking();
    expectNear(rectOf("JumpButton"), jump, "Jump on the HUD");
    expectLaidOut("walking HUD with the player's layout", ui_shapes::kWalking);
    adOffers(true);
    expectLaidOut("walking HUD with the player's layout and the ad offers", ui_shapes::kAdOffers);
    adOffers(false);
    driving();
    expectNear(rectOf("StartEngine"), key, "the engine key on the HUD");
    expectLaidOut("driving HUD with the player's layout", ui_shapes::kDriving);
    EXPECT_EQ(hudLayout()->applied(HudMode::AtTheWheel), atTheWheel);
}

TEST_F(LayoutEditorStore, EachScreenShapeHasItsOwnLayoutThroughResizes) {
    start(2400, 1080);
    openEditor();
    const UiRect jumpHome = rectOf("JumpButton");
    drag(jumpHome.center(), jumpHome.center() + vec2(-800, 300) * scale());
    const UiRect jumpMoved = rectOf("JumpButton");
    // The window becomes 16:9 while the editor shows: that shape's layout, every control home.
    engine::Application::setScreenSize(1920, 1080);
    e().stepFrames(2);
    EXPECT_STREQ(editor()->shape().key, "16x9");
    EXPECT_NE(e().find("Title")->getComponent<engine::Text>()->text.find("16:9"), std::string::npos);
    EXPECT_TRUE(editor()->layout(HudMode::OnFoot).empty());
    const UiRect crouchHome16 = rectOf("CrouchButton");
    drag(crouchHome16.center(), crouchHome16.center() + vec2(-600, 200) * scale());
    const UiRect crouchMoved16 = rectOf("CrouchButton");
    ASSERT_EQ(editor()->layout(HudMode::OnFoot).places().size(), 1u);
    expectModal("the editor at 16:9", kOnFootPieces);
    engine::Application::setScreenSize(2400, 1080);
    e().stepFrames(2);
    expectNear(rectOf("JumpButton"), jumpMoved, "Jump back at its 20:9 place");
    EXPECT_EQ(editor()->layout(HudMode::OnFoot).find("CrouchButton"), nullptr);
    tap(centreOf("Done"));

    // The HUD follows the window through the shapes: 20:9 moved Jump, 16:9 moved Crouch, and a
    // 1280x720 window (16:9, the same canvas) has Crouch at the same canvas place.
    walking();
    expectNear(rectOf("JumpButton"), jumpMoved, "Jump on the 20:9 HUD");
    struct Step {
        int width, height;
        const char* moved;
        UiRect expected; // at 1920x1080
    } steps[] = {{1920, 1080, "CrouchButton", crouchMoved16}, {1280, 720, "CrouchButton", crouchMoved16}};
    for (const Step& s : steps) {
        engine::Application::setScreenSize(s.width, s.height);
        e().step();
        const float k = static_cast<float>(s.width) / 1920.0f;
        expectNear(rectOf(s.moved), {s.expected.min * k, s.expected.max * k}, std::to_string(s.width) + " wide");
        expectLaidOut("walking HUD after a resize", ui_shapes::kWalking);
    }
    engine::Application::setScreenSize(2048, 1536);
    e().step();
    EXPECT_TRUE(hudLayout()->applied(HudMode::OnFoot).empty()) << "no layout for 4:3: every control home";
    engine::Application::setScreenSize(2400, 1080);
    e().step();
    expectNear(rectOf("JumpButton"), jumpMoved, "Jump on the 20:9 HUD again");
    expectLaidOut("walking HUD back at 20:9", ui_shapes::kWalking);
}

// A layout made on a screen of its shape with a little more room does not fit a narrower one:
// the controls go home rather than overlap.
TEST_F(LayoutEditorStore, ALayoutThatNoLongerFitsItsShapeLeavesTheControlsHome) {
    start(2440, 1080); // 20:9 too, 40 units wider than 2400x1080
    openEditor();
    // Jump just left of Crouch, 2 units clear.
    const UiRect jump = rectOf("JumpButton"), crouch = rectOf("CrouchButton");
    drag(jump.center(), jump.center() - vec2(jump.max.x - crouch.min.x + 2.0f, 0));
    ASSERT_EQ(editor()->layout(HudMode::OnFoot).places().size(), 1u) << "kept where it was put";
    tap(centreOf("Done"));
    walking();
    EXPECT_FALSE(hudLayout()->applied(HudMode::OnFoot).empty());
    engine::LogCapture log;
    engine::Application::setScreenSize(2400, 1080);
    e().step();
    EXPECT_TRUE(hudLayout()->applied(HudMode::OnFoot).empty());
    EXPECT_EQ(log.errorCount(), 1) << "one line says so";
    expectLaidOut("walking HUD, the wider screen's layout left out", ui_shapes::kWalking);
}

// The menu button is on both sets of controls: each mode has it where its layout says.
TEST_F(LayoutEditorStore, TheMenuButtonFollowsTheModeShown) {
    start(2400, 1080);
    openEditor();
    const UiRect home = rectOf("BackToMenu");
    drag(home.center(), home.center() - vec2(400, 300) * scale());
    const UiRect moved = rectOf("BackToMenu");
    ASSERT_EQ(editor()->layout(HudMode::OnFoot).places().size(), 1u);
    tap(centreOf("Done"));
    walking();
    expectNear(rectOf("BackToMenu"), moved, "on foot");
    driving();
    expectNear(rectOf("BackToMenu"), home, "at the wheel");
    expectLaidOut("driving HUD", ui_shapes::kDriving);
    GameModeManager::instance->ExitCar();
    e().stepFrames(2);
    expectNear(rectOf("BackToMenu"), moved, "on foot again");
}

// The joystick puts itself back at its start after each use: the start it was moved to.
TEST_F(LayoutEditorStore, AMovedJoystickStaysAtItsNewPlaceAfterUse) {
    start(2400, 1080);
    openEditor();
    const vec2 home = centreOf("Joystick");
    drag(home, home + vec2(600, 100) * scale());
    const UiRect moved = rectOf("Joystick");
    ASSERT_EQ(editor()->layout(HudMode::OnFoot).places().size(), 1u);
    tap(centreOf("Done"));
    walking();
    expectNear(rectOf("Joystick"), moved, "before use");
    const vec2 at = moved.center();
    drag(at, at + vec2(0, 100));
    e().stepFrames(120); // it fades out and puts itself back
    expectNear(rectOf("Joystick"), moved, "after use");
}

TEST_F(LayoutEditorStore, ResetPutsTheShownModeHomeAndKeepsTheOther) {
    start(2400, 1080);
    openEditor();
    const UiRect jumpHome = rectOf("JumpButton");
    moveJumpAndEngineKey();
    tap(centreOf("Reset"));
    EXPECT_EQ(status(), platform::Localization::term("LayoutResetDone"));
    expectNear(rectOf("JumpButton"), jumpHome, "Jump home");
    EXPECT_TRUE(StoredLayouts::read(HudMode::OnFoot, shapeNow()).empty()) << "stored at once";
    EXPECT_EQ(StoredLayouts::read(HudMode::AtTheWheel, shapeNow()).places().size(), 1u) << "the other mode kept";
    stop();
    start(2400, 1080);
    openEditor();
    EXPECT_TRUE(editor()->layout(HudMode::OnFoot).empty());
    EXPECT_EQ(editor()->layout(HudMode::AtTheWheel).places().size(), 1u);
}

TEST_F(LayoutEditorStore, ANewGameKeepsTheLayout) {
    start(2400, 1080);
    openEditor();
    moveJumpAndEngineKey();
    const UiRect jump = rectOf("JumpButton");
    const TouchLayout onFoot = editor()->layout(HudMode::OnFoot);
    tap(centreOf("Done"));
    menu(true); // a saved world: Continue and New game
    tap(centreOf("NewGame"));
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 2; }, 30));
    e().stepFrames(3);
    EXPECT_FALSE(engine::SettingsStore::shared().hasKey("PlayerPos")) << "a new world";
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, shapeNow()), onFoot);
    expectNear(rectOf("JumpButton"), jump, "Jump on the new world's HUD");
    // And still after a restart: the reset was saved with the layout in it.
    stop();
    start(2400, 1080);
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, shapeNow()), onFoot);
}

} // namespace
