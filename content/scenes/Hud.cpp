#include "content/scenes/Hud.h"

#include "content/icons/Icons.h"
#include "content/scenes/HiddenWhilePadInUse.h"
#include "content/scenes/HudControls.h"
#include "content/scenes/PedalButton.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/Dashboard.h"
#include "game/flow/UI_Manager.h"
#include "game/survival/EatManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/virtual_input/VirtualInput.h"

namespace content {
namespace {

using ui::at;

// Positions are margins from the safe area's corner named by the anchor (at() puts the pivot
// there); the controls' home places are in HudControls.

// A round control that holds a driving input while pressed, at its home place and in its colours.
void pedal(engine::GameObject* panel, const char* name, std::function<void(bool)> hold) {
    const HudControl& c = hudControl(HudMode::AtTheWheel, name);
    const float size = c.home.size.x;
    engine::Button* b =
        ui::roundButton(panel, name, place(c.home), platform::Localization::term(c.caption), c.color, size * 0.3f);
    b->gameObject().addComponent<PedalButton>()->onHold = std::move(hold);
    b->gameObject().addComponent<HiddenWhilePadInUse>(); // the pad's triggers and stick drive instead
}

// A key the pad presses with its shortcut button; it gives way on screen while the pad is in use.
engine::GameObject* keyButton(engine::GameObject* panel, HudMode mode, const char* name, const char* text,
                              engine::KeyCode key, glm::vec4 color, engine::PadButton shortcut) {
    engine::Button* b = ui::roundButton(panel, name, place(hudControl(mode, name).home), text, color, 40.0f);
    b->onClick.addListener([key] { platform::VirtualInput::pressKey(key); });
    b->padShortcut = shortcut;
    b->gameObject().addComponent<HiddenWhilePadInUse>();
    return &b->gameObject();
}

void buildCarPanel(engine::GameObject* root, UI_Manager* m) {
    engine::GameObject* car = &ui::rect(root, "CarControllPanel", ui::fill())->gameObject();
    using platform::VehicleInput;
    pedal(car, "SteerLeft", [](bool on) { VehicleInput::steerLeft = on; });
    pedal(car, "SteerRight", [](bool on) { VehicleInput::steerRight = on; });
    pedal(car, "Brake", [](bool on) { VehicleInput::brake = on; });
    pedal(car, "Throttle", [](bool on) { VehicleInput::throttle = on; });
    // Exit below the menu button; the engine key above the throttle.
    using engine::PadButton;
    const HudControl& exit = hudControl(HudMode::AtTheWheel, "ExitCar");
    keyButton(car, HudMode::AtTheWheel, exit.name, exit.caption, engine::KeyCode::F, exit.color, PadButton::B);
    const HudControl& key = hudControl(HudMode::AtTheWheel, "StartEngine");
    m->StaertEngin = keyButton(car, HudMode::AtTheWheel, key.name, key.caption, engine::KeyCode::I, key.color, PadButton::Y);
    m->StaertEngin->setActive(false);

    // The fuel gauge: a caption, a bar with no knob (it only shows) and the percentage.
    // At the bottom between the steering and the pedals, clear of the top banner and above the
    // notice bar.
    engine::GameObject* gauge = &ui::panel(car, "FuelGauge", at({0.5f, 0}, {0, 170}, {540, 76}))->gameObject();
    ui::label(gauge, "FuelCaption", {{0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {130, 0}}, platform::Localization::term("Fuel"),
              30.0f, engine::TextAnchor::MiddleLeft, ui::kAccent);
    m->fuel = ui::progressBar(gauge, "Fuel", {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {164, 0}, {-294, 36}}, {0.9f, 0.62f, 0.2f, 1});
    m->fuelText = ui::label(gauge, "FuelText", {{1, 0}, {1, 1}, {1, 0.5f}, {-16, 0}, {100, 0}}, "0%", 36.0f,
                            engine::TextAnchor::MiddleRight);
    // Above it the dashboard: the engine light, the speed and the revolutions.
    engine::GameObject* dash = &ui::panel(car, "Dashboard", at({0.5f, 0}, {0, 256}, {540, 76}))->gameObject();
    auto* board = dash->addComponent<Dashboard>();
    board->engineLight = ui::panel(dash, "EngineLight", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {36, 36}}, board->lightOff);
    board->engineLight->shape = engine::ImageShape::Circle;
    board->speedText = ui::label(dash, "Speed", {{0, 0}, {0, 1}, {0, 0.5f}, {70, 0}, {170, 0}}, "0", 34.0f,
                                 engine::TextAnchor::MiddleLeft);
    ui::label(dash, "RevolutionsCaption", {{0, 0}, {0, 1}, {0, 0.5f}, {244, 0}, {110, 0}},
              platform::Localization::term("Revolutions"), 26.0f, engine::TextAnchor::MiddleLeft, ui::kAccent);
    board->revolutions = ui::progressBar(dash, "Revolutions", {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {360, 0}, {-380, 28}},
                                         {0.85f, 0.3f, 0.2f, 1});
    m->carControllPanel = car;
    car->setActive(false);
}

void buildPlayerPanel(engine::GameObject* root, UI_Manager* m) {
    engine::GameObject* p = &ui::rect(root, "PlayerControllPanel", ui::fill())->gameObject();
    const glm::vec4 prompt{0.86f, 0.55f, 0.22f, 0.92f};
    // Interact above Jump, grab above Crouch, eat above interact: all in reach of the right thumb.
    using engine::PadButton;
    m->interactWithItem = keyButton(p, HudMode::OnFoot, "InteractWithItem", "E", engine::KeyCode::E, prompt, PadButton::Y);
    m->getItem = keyButton(p, HudMode::OnFoot, "GetItem", "Q", engine::KeyCode::Q, prompt, PadButton::X);
    m->eatButton = keyButton(p, HudMode::OnFoot, "EatButton", "G", engine::KeyCode::G, {0.3f, 0.62f, 0.3f, 0.92f},
                             PadButton::RightShoulder);
    for (engine::GameObject* o : {m->getItem, m->interactWithItem, m->eatButton}) o->setActive(false);
    m->playerControllPanel = p;
}

void buildNotification(engine::GameObject* root, UI_Manager* m) {
    // It slides in from 103 screen pixels higher (155 units on a 1280x720 screen): low enough to
    // clear the top row and the house banner even then.
    engine::Image* window = ui::panel(root, "AchivWindow", at({0.5f, 1}, {0, -300}, {980, 100}), {0.08f, 0.07f, 0.06f, 0.88f});
    window->raycastTarget = false;
    m->AchivWindow = window->gameObject().addComponent<engine::CanvasGroup>();
    m->AchivWindow->setAlpha(0.0f);
    m->AchivWindow->blocksRaycasts = false;
    m->textAchivments = ui::label(&window->gameObject(), "Text", ui::fill(12.0f), "", 36.0f, engine::TextAnchor::MiddleCenter);
}

} // namespace

Hud buildHud(engine::Engine& e) {
    Hud hud;
    engine::Canvas* canvas = engine::Canvas::create(e, "HUD");
    // The pad reaches the HUD's controls by their shortcuts, never by a focus moving over them.
    canvas->padNavigable = false;
    engine::GameObject* root = &canvas->safeArea()->gameObject();
    hud.canvas = &canvas->gameObject();
    hud.manager = hud.canvas->addComponent<UI_Manager>();
    buildPlayerPanel(root, hud.manager);
    buildCarPanel(root, hud.manager);
    buildNotification(root, hud.manager);

    // Beside the walking controls' gear button at the top left, level with it.
    engine::GameObject* odoPanel = &ui::panel(root, "OdometerPanel", at({0, 1}, {170, -34}, {340, 76}))->gameObject();
    engine::RectTransform* odo = ui::rect(odoPanel, "Odometer", ui::fill(10.0f));
    hud.odometer = odo->gameObject().addComponent<platform::Odometer>();
    hud.odometer->color = ui::kTextLight;

    engine::Button* menu = ui::button(root, "BackToMenu", place(hudControl(HudMode::OnFoot, "BackToMenu").home), "☰",
                                      [] {
                                          if (EatManager::instance) EatManager::instance->BackToMenuScene();
                                      },
                                      ui::kButtonDark, 44.0f);
    icons::showIcon(&menu->gameObject(), icons::kMenu);
    return hud;
}

} // namespace content
