// Build index 1, "Menu": the start and settings screen over a view of the road.
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/LayoutEditorScreen.h"
#include "content/scenes/QuitButton.h"
#include "content/scenes/NoticeBar.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/SettingsRows.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/achievements/AchievementUI.h"
#include "game/achievements/AchievementUIElement.h"
#include "game/flow/GameSettings.h"
#include "game/layout/LayoutEditor.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"

#include <algorithm>

namespace content {
namespace {

using platform::Localization;
using ui::at;

// Three columns along the top of the safe area: the start panel at the left edge, the found
// cars at the right edge and the settings between them. At the narrowest safe area (1720
// units, 16:9 and 4:3) the gaps are 40 units; wider phones widen the gaps. No panel is taller
// than the safe area's least height.
constexpr float kMaxPanelHeight = 1000.0f;
constexpr float kStartWidth = 520.0f;
constexpr float kSettingsWidth = 700.0f;
constexpr float kFoundWidth = 420.0f;
const glm::vec4 kCaptionText{0.8f, 0.75f, 0.65f, 1};
// Lighter than the panel, so that it reads as a button beside the slider.
const glm::vec4 kLayoutButton{0.36f, 0.33f, 0.29f, 1};
constexpr float kRowHeight = 96.0f;
constexpr float kRowSpacing = 10.0f;
constexpr float kPanelGap = 20.0f;

// A place in a stacking panel: only the height counts, the stack sets the rest.
ui::Place stacked(float height) { return at({0.5f, 1}, {0, 0}, {kStartWidth, height}); }

void buildStartPanel(engine::GameObject* root, GameSettings* s) {
    // The panel stacks its rows from the top and takes their height; hidden buttons take no
    // room. The desktop Quit goes at the end: with Continue, New game, Community and Quit shown
    // the panel is 992 of the 1000 units there are.
    engine::Image* bg = ui::panel(root, "StartPanel", at({0, 1}, {0, 0}, {kStartWidth, 0}));
    engine::GameObject* left = &bg->gameObject();
    auto* stack = left->addComponent<engine::VerticalLayoutGroup>();
    stack->padding = {30, 30, 20, 24};
    stack->spacing = 12.0f;
    stack->fitHeightToContent = true;

    ui::label(left, "Title", stacked(110), "ROADSIDE", 100.0f, engine::TextAnchor::MiddleCenter, ui::kAccent);
    s->version = ui::label(left, "Version", stacked(40), "", 30.0f, engine::TextAnchor::MiddleCenter, kCaptionText);
    ui::label(left, "OdometerCaption", stacked(40), Localization::term("Odometer"), 28.0f,
              engine::TextAnchor::MiddleCenter, kCaptionText);
    engine::RectTransform* odoRow = ui::rect(left, "OdometerRow", stacked(80));
    engine::RectTransform* odo = ui::rect(&odoRow->gameObject(), "Odometer", at({0.5f, 0.5f}, {0, 0}, {420, 80}));
    s->odometr = odo->gameObject().addComponent<platform::Odometer>();
    s->odometr->color = ui::kTextLight;

    auto hidden = [](engine::Button* b) {
        b->gameObject().setActive(false);
        return &b->gameObject();
    };
    s->PlayButton = hidden(ui::button(left, "PlayButton", stacked(150), Localization::term("Play"), [s] { s->StartGame(); },
                                      ui::kButton, 52.0f));
    s->ContinueButton = hidden(ui::button(left, "ContinueButton", stacked(150), Localization::term("Continue"),
                                          [s] { s->StartGame(); }, ui::kButton, 52.0f));
    s->NewGame = hidden(ui::button(left, "NewGame", stacked(ui::kMinTouch), Localization::term("NewGame"),
                                   [s] { s->StartNewGame(); }, ui::kButtonDark, 44.0f));
    ui::button(left, "Community", stacked(ui::kMinTouch), Localization::term("Community"), [s] { s->OpenTG(); },
               {0.25f, 0.45f, 0.65f, 1}, 34.0f);
    buildQuitButton(left, stacked(ui::kMinTouch));
}

void buildSettingsPanel(engine::GameObject* root, GameSettings* s, LayoutEditor* layoutEditor) {
    // Centred between the start panel and the found-car list; its height is set at the end.
    engine::Image* bg = ui::panel(root, "SettingsPanel", at({0.5f, 1}, {(kStartWidth - kFoundWidth) * 0.5f, 0},
                                                            {kSettingsWidth, kMaxPanelHeight}));
    engine::GameObject* p = &bg->gameObject();
    ui::label(p, "Caption", at({0.5f, 1}, {0, -24}, {620, 64}), Localization::term("Settings"), 46.0f,
              engine::TextAnchor::MiddleCenter, ui::kAccent);
    ui::SettingsColumn column(p, 40, -100, kSettingsWidth - 80);
    ui::gameSettingsRows(column, *s);
    // The look sensitivity, and beside it the way to the touch layout editor.
    column.caption("SensitivitySliderCaption", Localization::term("Sensitivity"));
    s->sensitivitySlider = ui::slider(p, "SensitivitySlider", column.cell(0, 340), 1.0f, 20.0f);
    engine::Weak<LayoutEditor> editor(layoutEditor);
    ui::button(p, "TouchLayoutButton", column.cell(380, column.width() - 380), Localization::term("TouchLayout"),
               [editor] {
                   if (editor) editor->open();
               },
               kLayoutButton, 32.0f);
    column.nextRow();
    bg->gameObject().getComponent<engine::RectTransform>()->setSize({kSettingsWidth, -column.bottom() - 4});
}

// A row of the found-car list: the template stays inactive; the view copies it once per car.
engine::Template achievementRow() {
    return {"AchievementRow", [](engine::Engine& e) {
                engine::RectTransform* r = engine::RectTransform::create(e, "AchievementRow");
                r->setSizeDelta({kFoundWidth - 40, kRowHeight});
                engine::GameObject* row = &r->gameObject();
                auto* bg = row->addComponent<engine::Image>();
                bg->shape = engine::ImageShape::RoundedRect;
                bg->cornerRadius = 12.0f;
                bg->color = {0.2f, 0.18f, 0.16f, 0.9f};
                auto* element = row->addComponent<AchievementUIElement>();
                // The icon is a car picture: wider than tall.
                element->iconAchievement = ui::panel(row, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {120, 72}},
                                                     {0.45f, 0.42f, 0.38f, 1});
                element->iconAchievement->raycastTarget = false;
                // The car's name above whether it was found.
                element->nameText = ui::label(row, "Name", {{0, 0.5f}, {1, 1}, {0, 0.5f}, {148, 0}, {-160, 0}}, "", 30.0f,
                                              engine::TextAnchor::MiddleLeft);
                element->labelText = ui::label(row, "Label", {{0, 0}, {1, 0.5f}, {0, 0.5f}, {148, 0}, {-160, 0}}, "", 26.0f,
                                               engine::TextAnchor::MiddleLeft);
                return row;
            }};
}

// Tilt steering's settings under the found-car list, on a device with an accelerometer (a
// desktop has no tilt to steer by). The settings panel has no room left for another row.
float buildTiltPanel(engine::GameObject* root, GameSettings* s, float top) {
    engine::Image* bg = ui::panel(root, "TiltPanel", at({1, 1}, {0, -top}, {kFoundWidth, 0}));
    ui::SettingsColumn column(&bg->gameObject(), 20, -16, kFoundWidth - 40);
    ui::tiltSettingsRow(column, *s);
    const float height = -column.bottom() + 4;
    bg->gameObject().getComponent<engine::RectTransform>()->setSize({kFoundWidth, height});
    return height;
}

void buildAchievementPanel(engine::GameObject* root, float maxHeight) {
    // As tall as its rows (one per car model), up to the room there is; then it scrolls.
    const float rows = static_cast<float>(carModels().size());
    const float height = std::min(maxHeight, 100 + rows * (kRowHeight + kRowSpacing) + 10);
    engine::GameObject* p =
        &ui::panel(root, "AchievementsPanel", at({1, 1}, {0, 0}, {kFoundWidth, height}))->gameObject();
    ui::label(p, "Caption", at({0.5f, 1}, {0, -24}, {kFoundWidth - 40, 64}), Localization::term("Achievements"), 40.0f,
              engine::TextAnchor::MiddleCenter, ui::kAccent);
    engine::RectTransform* viewport = ui::rect(p, "Viewport", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -100}, {-40, -120}});
    viewport->gameObject().addComponent<engine::RectMask2D>();
    auto* hit = viewport->gameObject().addComponent<engine::Image>();
    hit->color = {0, 0, 0, 0};
    engine::RectTransform* list = ui::rect(&viewport->gameObject(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto* layout = list->gameObject().addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = kRowSpacing;
    layout->fitHeightToContent = true;
    auto* scroll = viewport->gameObject().addComponent<engine::ScrollRect>();
    scroll->content = list;

    engine::Engine& e = root->engine();
    engine::GameObject* prefab = e.instantiate(achievementRow(), &list->gameObject().transform());
    prefab->setActive(false);
    auto* view = e.createObject("AchievementUI", p)->addComponent<AchievementUI>();
    view->prefabUIElement = prefab;
    // A car not found yet shows dimmed, but still plainly which car it is.
    view->otherColorIcon = {0.6f, 0.6f, 0.6f, 0.8f};
}

} // namespace

void buildMenuScene(engine::Engine& e) {
    // Behind the panels: the road in the afternoon sun.
    buildSky(e);
    buildRoadside(e);
    engine::GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({-6.0f, 2.6f, -9.0f});
    cam->transform().setEulerAngles({6.0f, 62.0f, 0.0f});
    cam->addComponent<engine::Camera>()->fieldOfView = 55.0f;

    engine::Canvas* canvas = engine::Canvas::create(e, "Canvas");
    engine::GameObject* root = &canvas->safeArea()->gameObject();
    auto* settings = e.createObject("GameSettings")->addComponent<GameSettings>();
    buildStartPanel(root, settings);
    buildSettingsPanel(root, settings, buildLayoutEditor(e, &canvas->gameObject()));
    // The tilt panel's height is known only once built: the list goes above it, in what is left.
    constexpr float kTiltPanelRoom = 220.0f + kPanelGap;
    const bool tilt = engine::Input::hasAccelerometer();
    buildAchievementPanel(root, tilt ? kMaxPanelHeight - kTiltPanelRoom : kMaxPanelHeight);
    if (tilt) buildTiltPanel(root, settings, kMaxPanelHeight - kTiltPanelRoom + kPanelGap);
    // Along the bottom, right of the start panel (as tall as the panels may grow) and below the
    // others: the whole width that is left, since the link makes the text long.
    constexpr float kNoticeLeft = kStartWidth + 2.0f * kPanelGap;
    buildNoticeBar(e, {{0, 0}, {1, 0}, {0.5f, 0.5f}, {kNoticeLeft * 0.5f, 55.0f}, {-kNoticeLeft, 90.0f}});
}

} // namespace content
