#include "content/scenes/Handling.h"

#include "content/player/PlayerTemplate.h"
#include "content/scenes/Hud.h"
#include "content/scenes/UiKit.h"
#include "content/icons/Icons.h"
#include "content/scenes/HiddenWhileShown.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/CursorProcessor.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/player/Settings.h"

namespace content {
namespace {

using glm::vec4;

// How the aim cursor and the handling buttons look: a shape and colour, and the icon drawn in it.
struct Look {
    engine::ImageShape shape;
    vec4 color;
    float size = 0.0f;  // canvas units (cursors)
    const char* label = ""; // buttons
    const char* icon = nullptr;
};
const Look kBaseCursor{engine::ImageShape::Rect, {1, 1, 1, 0.9f}, 24.0f, "", icons::kAimDot};
const Look kOverCursor{engine::ImageShape::Rect, {1.0f, 0.86f, 0.45f, 1.0f}, 64.0f, "", icons::kAimGrab};
const Look kHoldCursor{engine::ImageShape::Rect, {0.55f, 0.92f, 0.55f, 1.0f}, 64.0f, "", icons::kAimGrab};
const Look kGrabButton{engine::ImageShape::Circle, {0.86f, 0.55f, 0.22f, 0.92f}, 0.0f, "Grab", icons::kGrab};
const Look kInteractButton{engine::ImageShape::Circle, {0.25f, 0.55f, 0.60f, 0.92f}, 0.0f, "Use", icons::kInteract};
const Look kEatButton{engine::ImageShape::Circle, {0.30f, 0.62f, 0.30f, 0.92f}, 0.0f, "Eat", icons::kEat};

engine::GameObject* cursor(engine::GameObject* parent, const char* name, const Look& look) {
    engine::RectTransform* rt = ui::rect(parent, name, ui::at({0.5f, 0.5f}, {0, 0}, {look.size, look.size}));
    auto* image = rt->gameObject().addComponent<engine::Image>();
    image->shape = look.shape;
    image->color = look.color;
    image->sprite = icons::get(look.icon);
    image->preserveAspect = true;
    // The look area under the cursor keeps its touches.
    image->raycastTarget = false;
    return &rt->gameObject();
}

void dressButton(engine::GameObject* button, const Look& look) {
    if (!button) return;
    if (auto* image = button->getComponent<engine::Image>()) {
        image->shape = look.shape;
        image->color = look.color;
    }
    if (auto* text = button->getComponentInChildren<engine::Text>(true)) text->text = look.label;
    icons::showIcon(button, look.icon);
    // A press shows clearly under the thumb.
    if (auto* b = button->getComponent<engine::Button>()) b->pressedColor = vec4(0.55f, 0.55f, 0.55f, 1.0f);
}

} // namespace

void buildHandling(engine::Engine& e, Grabbex::DraggableRigidbodyController& controller, const Hud& hud,
                   const PlayerRig& rig) {
    // The hand: a body that moves with the view and is never moved by physics; the controller
    // finds it under its camera.
    engine::GameObject* hand = e.createObject("Hand", rig.camera);
    hand->transform().setLocalPosition({0.0f, 0.0f, 0.66f * controller.m_range});
    hand->addComponent<engine::Rigidbody>()->setKinematic(true);

    controller.m_onGrabClip = engine::ClipSynth::thud(0.3f, 31);
    controller.m_onReleaseClip = engine::ClipSynth::thud(0.4f, 32);
    controller.m_onThrowClip = engine::ClipSynth::whoosh(0.35f, 0.45f, 33);

    // The aim cursor at the view centre, over everything else of the HUD.
    engine::GameObject* aim = &ui::rect(hud.canvas, "AimCursor", ui::at({0.5f, 0.5f}, {0, 0}, {48, 48}))->gameObject();
    auto* processor = aim->addComponent<Grabbex::CursorProcessor>();
    processor->m_baseCursor = cursor(aim, "BaseCursor", kBaseCursor);
    processor->m_interactiveCursor = cursor(aim, "InteractiveCursor", kOverCursor);
    processor->m_interactiveHoldCursor = cursor(aim, "HoldCursor", kHoldCursor);
    processor->m_interactiveCursor->setActive(false);
    processor->m_interactiveHoldCursor->setActive(false);
    // No aiming while the look settings cover the middle of the view.
    if (rig.controls.settings && rig.controls.settings->settingsField)
        rig.controls.settings->settingsField->addComponent<HiddenWhileShown>()->target =
            aim->addComponent<engine::CanvasGroup>();

    UI_Manager* m = hud.manager;
    dressButton(m->getItem, kGrabButton);
    dressButton(m->interactWithItem, kInteractButton);
    dressButton(m->eatButton, kEatButton);
}

} // namespace content
