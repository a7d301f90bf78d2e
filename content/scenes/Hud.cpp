#include "content/scenes/Hud.h"

#include "content/scenes/PedalButton.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/UI_Manager.h"
#include "game/survival/EatManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/virtual_input/VirtualInput.h"

namespace content {
namespace {

using ui::at;

// A round control that holds a driving input while pressed.
void pedal(engine::GameObject* panel, const char* name, glm::vec2 anchor, glm::vec2 pos, float size, const char* text,
           glm::vec4 color, std::function<void(bool)> hold) {
    engine::Button* b = ui::roundButton(panel, name, at(anchor, pos, {size, size}), text, color, size * 0.3f);
    b->gameObject().addComponent<PedalButton>()->onHold = std::move(hold);
}

engine::GameObject* keyButton(engine::GameObject* panel, const char* name, glm::vec2 anchor, glm::vec2 pos,
                              const char* text, engine::KeyCode key, glm::vec4 color) {
    engine::Button* b = ui::roundButton(panel, name, at(anchor, pos, {150, 150}), text, color, 40.0f);
    b->onClick.addListener([key] { platform::VirtualInput::pressKey(key); });
    return &b->gameObject();
}

void buildCarPanel(engine::GameObject* root, UI_Manager* m) {
    engine::GameObject* car = &ui::rect(root, "CarControllPanel", ui::fill())->gameObject();
    using platform::VehicleInput;
    const glm::vec4 steer{0.25f, 0.24f, 0.22f, 0.85f};
    pedal(car, "SteerLeft", {0, 0}, {150, 170}, 200, "◀", steer, [](bool on) { VehicleInput::steerLeft = on; });
    pedal(car, "SteerRight", {0, 0}, {390, 170}, 200, "▶", steer, [](bool on) { VehicleInput::steerRight = on; });
    pedal(car, "Brake", {1, 0}, {-400, 150}, 190, "STOP", {0.62f, 0.18f, 0.14f, 0.9f},
          [](bool on) { VehicleInput::brake = on; });
    pedal(car, "Throttle", {1, 0}, {-160, 200}, 230, "GO", {0.22f, 0.55f, 0.24f, 0.9f},
          [](bool on) { VehicleInput::throttle = on; });
    keyButton(car, "ExitCar", {1, 1}, {-110, -250}, "F", engine::KeyCode::F, {0.3f, 0.3f, 0.34f, 0.9f});
    m->StaertEngin = keyButton(car, "StartEngine", {1, 0}, {-160, 460}, "I", engine::KeyCode::I, {0.85f, 0.5f, 0.15f, 0.92f});
    m->StaertEngin->setActive(false);

    engine::GameObject* gauge = &ui::panel(car, "FuelGauge", at({0.5f, 1}, {0, -70}, {460, 84}))->gameObject();
    ui::label(gauge, "FuelIcon", {{0, 0}, {0, 1}, {0, 0.5f}, {18, 0}, {70, 0}}, "⛽", 44.0f, engine::TextAnchor::MiddleCenter,
              ui::kAccent);
    m->fuel = ui::progressBar(gauge, "Fuel", {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {100, 0}, {-220, 36}}, {0.9f, 0.62f, 0.2f, 1});
    m->fuelText = ui::label(gauge, "FuelText", {{1, 0}, {1, 1}, {1, 0.5f}, {-16, 0}, {100, 0}}, "0%", 36.0f,
                            engine::TextAnchor::MiddleRight);
    m->carControllPanel = car;
    car->setActive(false);
}

void buildPlayerPanel(engine::GameObject* root, UI_Manager* m) {
    engine::GameObject* p = &ui::rect(root, "PlayerControllPanel", ui::fill())->gameObject();
    const glm::vec4 prompt{0.86f, 0.55f, 0.22f, 0.92f};
    m->getItem = keyButton(p, "GetItem", {1, 0}, {-150, 560}, "Q", engine::KeyCode::Q, prompt);
    m->interactWithItem = keyButton(p, "InteractWithItem", {1, 0}, {-330, 560}, "E", engine::KeyCode::E, prompt);
    m->eatButton = keyButton(p, "EatButton", {1, 0}, {-510, 560}, "G", engine::KeyCode::G, {0.3f, 0.62f, 0.3f, 0.92f});
    for (engine::GameObject* o : {m->getItem, m->interactWithItem, m->eatButton}) o->setActive(false);
    m->playerControllPanel = p;
}

void buildNotification(engine::GameObject* root, UI_Manager* m) {
    engine::Image* window = ui::panel(root, "AchivWindow", at({0.5f, 1}, {0, -210}, {980, 120}), {0.08f, 0.07f, 0.06f, 0.88f});
    window->raycastTarget = false;
    m->AchivWindow = window->gameObject().addComponent<engine::CanvasGroup>();
    m->AchivWindow->setAlpha(0.0f);
    m->AchivWindow->blocksRaycasts = false;
    m->textAchivments = ui::label(&window->gameObject(), "Text", ui::fill(18.0f), "", 38.0f, engine::TextAnchor::MiddleCenter);
}

} // namespace

Hud buildHud(engine::Engine& e) {
    Hud hud;
    engine::Canvas* canvas = engine::Canvas::create(e, "HUD");
    engine::GameObject* root = &canvas->gameObject();
    hud.canvas = root;
    hud.manager = root->addComponent<UI_Manager>();
    buildPlayerPanel(root, hud.manager);
    buildCarPanel(root, hud.manager);
    buildNotification(root, hud.manager);

    engine::GameObject* odoPanel = &ui::panel(root, "OdometerPanel", at({0, 1}, {190, -60}, {340, 76}))->gameObject();
    engine::RectTransform* odo = ui::rect(odoPanel, "Odometer", ui::fill(10.0f));
    hud.odometer = odo->gameObject().addComponent<platform::Odometer>();
    hud.odometer->color = ui::kTextLight;

    ui::button(root, "BackToMenu", at({1, 1}, {-110, -70}, {160, 80}), "☰",
               [] {
                   if (EatManager::instance) EatManager::instance->BackToMenuScene();
               },
               ui::kButtonDark, 44.0f);
    return hud;
}

} // namespace content
