// Build index 1, "Menu": the start and settings screen over a view of the road.
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "content/scenes/QuitButton.h"
#include "content/scenes/NoticeBar.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/achievements/AchievementUI.h"
#include "game/achievements/AchievementUIElement.h"
#include "game/flow/GameSettings.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"

namespace content {
namespace {

using platform::Localization;
using ui::at;

void buildStartPanel(engine::GameObject* root, GameSettings* s) {
    engine::GameObject* left = &ui::panel(root, "StartPanel", {{0, 0}, {0, 1}, {0, 0.5f}, {60, 0}, {640, -120}})->gameObject();
    ui::label(left, "Title", at({0.5f, 1}, {0, -90}, {600, 140}), "ROADSIDE", 110.0f, engine::TextAnchor::MiddleCenter, ui::kAccent);
    s->version = ui::label(left, "Version", at({0.5f, 1}, {0, -200}, {600, 40}), "", 30.0f, engine::TextAnchor::MiddleCenter,
                           {0.8f, 0.75f, 0.65f, 1});

    ui::label(left, "OdometerCaption", at({0.5f, 1}, {0, -260}, {600, 40}), Localization::term("Odometer"), 28.0f,
              engine::TextAnchor::MiddleCenter, {0.8f, 0.75f, 0.65f, 1});
    engine::RectTransform* odo = ui::rect(left, "Odometer", at({0.5f, 1}, {0, -320}, {420, 80}));
    s->odometr = odo->gameObject().addComponent<platform::Odometer>();
    s->odometr->color = ui::kTextLight;

    auto hidden = [](engine::Button* b) {
        b->gameObject().setActive(false);
        return &b->gameObject();
    };
    s->PlayButton = hidden(ui::button(left, "PlayButton", at({0.5f, 0.5f}, {0, -20}, {480, 110}), Localization::term("Play"),
                                      [s] { s->StartGame(); }, ui::kButton, 52.0f));
    s->ContinueButton = hidden(ui::button(left, "ContinueButton", at({0.5f, 0.5f}, {0, -20}, {480, 110}),
                                          Localization::term("Continue"), [s] { s->StartGame(); }, ui::kButton, 52.0f));
    s->NewGame = hidden(ui::button(left, "NewGame", at({0.5f, 0.5f}, {0, -150}, {480, 100}), Localization::term("NewGame"),
                                   [s] { s->StartNewGame(); }, ui::kButtonDark, 44.0f));
    ui::button(left, "Community", at({0.5f, 0}, {0, 90}, {480, 80}), Localization::term("Community"), [s] { s->OpenTG(); },
               {0.25f, 0.45f, 0.65f, 1}, 34.0f);
}

void buildSettingsPanel(engine::GameObject* root, GameSettings* s) {
    engine::GameObject* p = &ui::panel(root, "SettingsPanel", {{1, 1}, {1, 1}, {1, 1}, {-60, -60}, {620, 640}})->gameObject();
    ui::label(p, "Caption", at({0.5f, 1}, {0, -50}, {560, 60}), Localization::term("Settings"), 46.0f,
              engine::TextAnchor::MiddleCenter, ui::kAccent);
    float y = -120;
    auto caption = [&](const std::string& text) {
        ui::label(p, text, {{0, 1}, {0, 1}, {0, 0.5f}, {40, y}, {540, 40}}, text, 30.0f, engine::TextAnchor::MiddleLeft);
        y -= 50;
    };
    caption(Localization::term("Volume"));
    s->soundSlider = ui::slider(p, "SoundSlider", {{0, 1}, {0, 1}, {0, 0.5f}, {40, y}, {350, 44}}, 0.0f, 1.0f);
    s->muteToggle = ui::toggle(p, "MuteToggle", {{0, 1}, {0, 1}, {0, 0.5f}, {440, y}, {150, 44}}, Localization::term("Mute"));
    y -= 70;
    caption(Localization::term("Quality"));
    auto* quality = ui::rect(p, "QualityGroup", at({0, 0}, {0, 0}, {1, 1}))->gameObject().addComponent<engine::ToggleGroup>();
    s->lowQualityToggle = ui::toggle(p, "Low", {{0, 1}, {0, 1}, {0, 0.5f}, {40, y}, {180, 44}}, Localization::term("Low"), quality);
    s->mediumQualityToggle = ui::toggle(p, "Medium", {{0, 1}, {0, 1}, {0, 0.5f}, {220, y}, {190, 44}}, Localization::term("Medium"), quality);
    s->highQualityToggle = ui::toggle(p, "High", {{0, 1}, {0, 1}, {0, 0.5f}, {420, y}, {180, 44}}, Localization::term("High"), quality);
    y -= 70;
    caption(Localization::term("Resolution"));
    auto* res = ui::rect(p, "ResolutionGroup", at({0, 0}, {0, 0}, {1, 1}))->gameObject().addComponent<engine::ToggleGroup>();
    s->resolution100Toggle = ui::toggle(p, "R100", {{0, 1}, {0, 1}, {0, 0.5f}, {40, y}, {180, 44}}, "100%", res);
    s->resolution75Toggle = ui::toggle(p, "R75", {{0, 1}, {0, 1}, {0, 0.5f}, {220, y}, {180, 44}}, "75%", res);
    s->resolution50Toggle = ui::toggle(p, "R50", {{0, 1}, {0, 1}, {0, 0.5f}, {420, y}, {180, 44}}, "50%", res);
    y -= 70;
    caption(Localization::term("Sensitivity"));
    s->sensitivitySlider = ui::slider(p, "SensitivitySlider", {{0, 1}, {0, 1}, {0, 0.5f}, {40, y}, {540, 44}}, 1.0f, 20.0f);
}

// A row of the found-car list: the template stays inactive; the view copies it once per car.
engine::Template achievementRow() {
    return {"AchievementRow", [](engine::Engine& e) {
                engine::RectTransform* r = engine::RectTransform::create(e, "AchievementRow");
                r->setSizeDelta({520, 70});
                engine::GameObject* row = &r->gameObject();
                auto* bg = row->addComponent<engine::Image>();
                bg->shape = engine::ImageShape::RoundedRect;
                bg->cornerRadius = 12.0f;
                bg->color = {0.2f, 0.18f, 0.16f, 0.9f};
                auto* element = row->addComponent<AchievementUIElement>();
                element->iconAchievement = ui::panel(row, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {52, 52}},
                                                     {0.45f, 0.42f, 0.38f, 1});
                element->iconAchievement->raycastTarget = false;
                element->labelText = ui::label(row, "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {84, 0}, {-100, 0}}, "", 32.0f,
                                               engine::TextAnchor::MiddleLeft);
                return row;
            }};
}

void buildAchievementPanel(engine::GameObject* root) {
    engine::GameObject* p = &ui::panel(root, "AchievementsPanel", {{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {620, 300}})->gameObject();
    ui::label(p, "Caption", at({0.5f, 1}, {0, -40}, {560, 50}), Localization::term("Achievements"), 36.0f,
              engine::TextAnchor::MiddleCenter, ui::kAccent);
    engine::RectTransform* viewport = ui::rect(p, "Viewport", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -84}, {-40, -104}});
    viewport->gameObject().addComponent<engine::RectMask2D>();
    auto* hit = viewport->gameObject().addComponent<engine::Image>();
    hit->color = {0, 0, 0, 0};
    engine::RectTransform* list = ui::rect(&viewport->gameObject(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto* layout = list->gameObject().addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8.0f;
    layout->fitHeightToContent = true;
    auto* scroll = viewport->gameObject().addComponent<engine::ScrollRect>();
    scroll->content = list;

    engine::Engine& e = root->engine();
    engine::GameObject* prefab = e.instantiate(achievementRow(), &list->gameObject().transform());
    prefab->setActive(false);
    auto* view = e.createObject("AchievementUI", p)->addComponent<AchievementUI>();
    view->prefabUIElement = prefab;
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
    engine::GameObject* root = &canvas->gameObject();
    auto* settings = e.createObject("GameSettings")->addComponent<GameSettings>();
    buildStartPanel(root, settings);
    buildSettingsPanel(root, settings);
    buildAchievementPanel(root);
    buildQuitButton(root);
    buildNoticeBar(e, 290.0f, 1200.0f); // above Quit; the link makes it long
}

} // namespace content
