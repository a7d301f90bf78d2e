#include "content/player/PlayerTemplate.h"
#include "content/scenes/ClosedWith.h"
#include "content/scenes/HiddenWhilePadInUse.h"
#include "content/scenes/HudControls.h"
#include "content/scenes/SettingsRows.h"
#include "content/scenes/UiKit.h"
#include "platform/localization/Localization.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/DesktopControls.h"
#include "game/player/Footsteps.h"
#include "game/player/JoystickWithRunField.h"
#include "game/player/PadControls.h"
#include "game/player/RunField.h"
#include "game/player/Settings.h"
#include "game/player/StriderCameraAnimation.h"
#include "game/player/StriderCameraRotation.h"
#include "game/player/StriderJump.h"
#include "game/player/StriderLadderMovement.h"
#include "game/player/StriderMovement.h"
#include "game/player/StriderPushObject.h"
#include "game/player/StriderSit.h"
#include "game/player/TouchField.h"
#include "platform/virtual_input/VirtualInput.h"

#include <memory>

namespace content {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kButton{1.0f, 1.0f, 1.0f, 0.28f};
const vec4 kAccent{1.0f, 0.85f, 0.3f, 0.9f};

// An element anchored at a point of its parent, its pivot at its centre.
engine::RectTransform* element(engine::Engine& e, const char* name, engine::GameObject* parent, vec2 anchor,
                               vec2 position, vec2 size) {
    auto* rt = engine::RectTransform::create(e, name, parent);
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

engine::RectTransform* stretched(engine::Engine& e, const char* name, engine::GameObject* parent) {
    auto* rt = engine::RectTransform::create(e, name, parent);
    rt->setAnchors(vec2(0.0f), vec2(1.0f));
    rt->setSizeDelta(vec2(0.0f));
    return rt;
}

engine::Image* image(engine::RectTransform* rt, engine::ImageShape shape, vec4 color) {
    auto* img = rt->gameObject().addComponent<engine::Image>();
    img->shape = shape;
    img->color = color;
    return img;
}

engine::Text* label(engine::Engine& e, engine::GameObject* parent, const char* text, float size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* t = stretched(e, "Label", parent)->gameObject().addComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->wrap = false;
    return t;
}

// A walking control at its home place (HudControls).
engine::RectTransform* control(const char* name, engine::GameObject* parent) {
    return ui::rect(parent, name, place(hudControl(HudMode::OnFoot, name).home));
}

engine::Button* roundButton(engine::Engine& e, const char* name, engine::GameObject* parent, const char* text) {
    auto* rt = control(name, parent);
    const float size = rt->sizeDelta().x;
    auto* img = image(rt, engine::ImageShape::Circle, kButton);
    label(e, &rt->gameObject(), text, size * 0.22f);
    auto* b = rt->gameObject().addComponent<engine::Button>();
    b->targetGraphic = img;
    b->normalColor = vec4(1.0f);
    return b;
}

// One look axis: the look area's drag as a share of the screen width, per second, so that a
// drag turns the same at any frame rate and screen size.
float lookAxis(float dragPixels) {
    float dt = engine::Time::deltaTime();
    float width = static_cast<float>(engine::Application::screenWidth());
    if (dt <= 0.0f || width <= 0.0f) return 0.0f;
    return dragPixels / width * kLookDegreesPerScreen / dt;
}

// The look settings, on a canvas of their own above the HUD: a dimmed cover that closes them
// at a tap, and in the middle the panel with its close button and three sliders.
Settings* buildLookSettings(engine::Engine& e) {
    constexpr float kWidth = 700.0f, kPad = 40.0f, kTop = 176.0f;
    engine::Canvas* canvas = engine::Canvas::create(e, "LookSettings");
    canvas->sortingOrder = 8; // above the HUD, under the game-over panel and the pause panel
    engine::GameObject* view = &ui::rect(&canvas->gameObject(), "LookSettingsView", ui::fill())->gameObject();
    engine::Weak<engine::GameObject> shown(view);
    auto close = [shown] {
        if (shown) shown->setActive(false);
    };
    engine::Image* cover = ui::panel(view, "LookSettingsCover", ui::fill(), {0, 0, 0, 0.5f});
    cover->cornerRadius = 0.0f;
    cover->gameObject().addComponent<engine::Button>()->onClick.addListener(close);
    engine::Image* box = ui::panel(view, "ControlsPanel", ui::at({0.5f, 0.5f}, {0, -ui::kModalDrop}, {kWidth, 0}),
                                   ui::kModalPanel);
    engine::GameObject* panel = &box->gameObject();
    ui::label(panel, "Caption", ui::titleBeside(kWidth, kPad), platform::Localization::term("LookControls"), 44.0f,
              engine::TextAnchor::MiddleLeft, ui::kAccent);
    ui::closeButton(panel, close);
    auto* settings = panel->addComponent<Settings>();
    settings->settingsField = view;
    ui::SettingsColumn column(panel, kPad, -kTop, kWidth - 2 * kPad);
    ui::lookSettingsRows(column, *settings);
    box->gameObject().getComponent<engine::RectTransform>()->setSizeDelta({kWidth, -column.bottom() + 4});
    view->setActive(false);
    return settings;
}

WalkingControls buildControls(engine::Engine& e) {
    WalkingControls out;
    out.canvas = engine::Canvas::create(e, "WalkingControls");
    // Under the HUD: its buttons stay on top of the look area.
    out.canvas->sortingOrder = -1;
    // With a pad the whole canvas gives way; A and B still jump and crouch.
    out.canvas->padNavigable = false;
    out.canvas->gameObject().addComponent<HiddenWhilePadInUse>();
    // The look area covers the whole screen; the controls keep to the safe area, each anchored
    // to its corner (positions are margins from that corner, sizes at least kMinTouch).
    engine::GameObject* root = &out.canvas->safeArea()->gameObject();

    // The look area goes first, so that everything else lies on top of it.
    auto* look = stretched(e, "LookArea", &out.canvas->gameObject());
    look->transform().setAsFirstSibling();
    image(look, engine::ImageShape::Rect, vec4(0.0f));
    out.touchField = look->gameObject().addComponent<TouchField>();

    auto* field = control("RunField", root);
    image(field, engine::ImageShape::RoundedRect, vec4(1.0f))->cornerRadius = 24.0f;
    auto* outline = field->gameObject().addComponent<engine::Outline>();
    outline->effectColor = kAccent;
    outline->effectDistance = vec2(5.0f, -5.0f);
    outline->setEnabled(false);
    out.runField = field->gameObject().addComponent<RunField>();

    // The joystick stays where it is drawn, 40 units in from the corner; the run field sits
    // right above it. Its value is measured from the base's centre, so the pivot stays there.
    auto* base = control("Joystick", root);
    auto* baseImage = image(base, engine::ImageShape::Ring, vec4(1.0f));
    baseImage->ringThickness = 10.0f;
    auto* knob = element(e, "Handle", &base->gameObject(), vec2(0.5f), vec2(0.0f), vec2(130, 130));
    auto* knobImage = image(knob, engine::ImageShape::Circle, vec4(1.0f));
    knobImage->raycastTarget = false;
    out.joystick = base->gameObject().addComponent<JoystickWithRunField>();
    out.joystick->joystick = baseImage;
    out.joystick->handle = knobImage;
    out.joystick->runField = out.runField;

    // Jump in the corner under the right thumb, Crouch beside it; the HUD's grab, interact and
    // eat prompts go above them.
    out.jumpButton = roundButton(e, "JumpButton", root, "Jump");
    out.crouchButton = roundButton(e, "CrouchButton", root, "Crouch");
    out.jumpButton->padShortcut = engine::PadButton::A;
    out.crouchButton->padShortcut = engine::PadButton::B;
    out.settingsButton = roundButton(e, "ControlsButton", root, "⚙");
    // The gear glyph is small within its em: draw it larger than the other captions.
    if (auto* gear = out.settingsButton->gameObject().getComponentInChildren<engine::Text>()) gear->fontSize = 60.0f;

    out.settings = buildLookSettings(e);
    out.settings->joysticks.push_back(out.joystick);
    // Driving has no look settings: they close with the walking controls.
    out.canvas->gameObject().addComponent<ClosedWith>()->target = out.settings->settingsField;
    return out;
}

std::shared_ptr<engine::AnimationClip> standClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Stand";
    clip->loop = true;
    return clip;
}

void addCameraStates(engine::Animator& a) {
    a.addParameter("Move", 0.0f);
    engine::AnimatorState move;
    move.name = "Locomotion";
    move.blendParameter = "Move";
    move.motions = {{0.0f, standClip()},
                    {0.5f, engine::ClipLibrary::bob("Walk", 1.0f, 0.035f, 0.02f, 0.6f)},
                    {1.0f, engine::ClipLibrary::bob("Run", 0.62f, 0.07f, 0.035f, 1.2f)}};
    a.addState(move);
    a.addState({"Jump", {{0.0f, engine::ClipLibrary::dip("Jump", 0.35f, 0.06f, 2.0f)}}, "", 1.0f, "Locomotion"});
    a.addState({"Fell", {{0.0f, engine::ClipLibrary::dip("Fell", 0.55f, 0.22f, 6.0f)}}, "", 1.0f, "Locomotion"});
}

// The body: its capsule standing on feet, the movement, the footfalls, jump, push, crouch and
// the ladder.
void buildBody(engine::Engine& e, PlayerRig& rig, vec3 feet, float yawDegrees) {
    rig.body = e.createObject("Player");
    rig.body->setTag("Player");
    auto* cc = rig.body->addComponent<engine::CharacterController>();
    cc->setHeight(kPlayerHeight);
    cc->setRadius(kPlayerRadius);
    // The capsule rests its skin width above the ground.
    rig.body->transform().setPosition(feet + vec3(0.0f, kPlayerHeight * 0.5f + cc->skinWidth, 0.0f));
    rig.body->transform().setEulerAngles(vec3(0.0f, yawDegrees, 0.0f));

    rig.movement = rig.body->addComponent<StriderMovement>();
    rig.movement->sensivity = 8.0f;
    rig.movement->rotateSpeedSmooth = 18.0f;
    rig.movement->gravity = 20.0f;
    rig.movement->walkSpeed = 3.2f;
    rig.movement->runSpeed = 6.5f;

    // Steps in the sand, from the body: four footfalls taken in turn so no two in a row match.
    auto* feetSound = rig.body->addComponent<engine::AudioSource>();
    feetSound->playOnAwake = false;
    auto* steps = rig.body->addComponent<Footsteps>();
    static const std::vector<engine::ClipRef> footfalls = {
        engine::ClipSynth::footstep(0.5f, 8), engine::ClipSynth::footstep(0.46f, 9),
        engine::ClipSynth::footstep(0.5f, 10), engine::ClipSynth::footstep(0.44f, 11)};
    steps->clips = footfalls;

    rig.jump = rig.body->addComponent<StriderJump>();
    rig.jump->jumpForce = 5.5f;
    rig.body->addComponent<StriderPushObject>()->forcePush = 0.3f;

    rig.sit = rig.body->addComponent<StriderSit>();
    rig.sit->sitHeight = 1.0f;
    rig.sit->changeSitSpeed = 3.0f;
    rig.sit->rayLength = 0.85f;
    rig.sit->sitSpeed = 1.5f;

    rig.ladder = rig.body->addComponent<StriderLadderMovement>();
    rig.ladder->normalizationSpeed = 4.0f;
    rig.ladder->climbSpeed = 2.4f;
}

// The eyes: the view camera with the ears, its turn and its sway.
void buildViewCamera(engine::Engine& e, PlayerRig& rig) {
    rig.camera = e.createObject("ViewCamera", rig.body);
    rig.camera->setTag("MainCamera");
    auto* camera = rig.camera->addComponent<engine::Camera>();
    camera->nearClipPlane = 0.05f;
    camera->fieldOfView = 65.0f;
    // The player hears from the eyes on foot; in a car the car's camera has the ears.
    rig.camera->addComponent<engine::AudioListener>();
    rig.camera->transform().setLocalPosition(vec3(0.0f, kPlayerHeight * 0.5f, 0.0f));
    rig.cameraRotation = rig.camera->addComponent<StriderCameraRotation>();
    rig.cameraRotation->controller = rig.movement;
    rig.cameraRotation->rotateSpeedSmooth = 18.0f;
    // Eye height of a grown person, and deep enough inside the capsule that the near plane
    // (and the walking sway) never reach past it.
    rig.cameraRotation->eyeBelowTop = 0.2f;
    addCameraStates(*rig.camera->addComponent<engine::Animator>());
    rig.cameraAnimation = rig.camera->addComponent<StriderCameraAnimation>();
    rig.cameraAnimation->controller = rig.movement;
    rig.cameraAnimation->changeAnimationSpeed = 3.0f;
    rig.cameraAnimation->timeToFallAnimation = 0.6f;
}

// The walking controls' buttons, the keyboard and mouse, the pad and the look axes, wired to the
// body.
void connectControls(PlayerRig& rig) {
    WalkingControls& c = rig.controls;
    c.settings->controller = rig.movement;
    c.settings->cameraRotation = rig.cameraRotation;
    c.jumpButton->onClick.addListener([jump = engine::Weak<StriderJump>(rig.jump)] {
        if (jump) jump->Jump();
    });
    c.crouchButton->onClick.addListener([sit = engine::Weak<StriderSit>(rig.sit)] {
        if (sit) sit->Sit();
    });
    engine::Weak<Settings> settings(c.settings);
    c.settingsButton->onClick.addListener([settings] {
        if (settings) settings->EnableSettings();
    });

    auto* desktop = rig.body->addComponent<DesktopControls>();
    desktop->jump = rig.jump;
    desktop->sit = rig.sit;

    rig.body->addComponent<PadControls>()->sit = rig.sit;

    platform::VirtualInput::setAxisSource("MX", [] {
        return lookAxis(TouchField::GetTouchDist().x + DesktopControls::lookDrag().x) + PadControls::look().x;
    });
    platform::VirtualInput::setAxisSource("MY", [] {
        return lookAxis(TouchField::GetTouchDist().y + DesktopControls::lookDrag().y) + PadControls::look().y;
    });
}

} // namespace

PlayerRig buildPlayer(engine::Engine& e, vec3 feet, float yawDegrees) {
    PlayerRig rig;
    // One scope: the movement finds the joystick and the run field at its creation step.
    engine::Engine::BuildScope scope(e);
    rig.controls = buildControls(e);
    buildBody(e, rig, feet, yawDegrees);
    buildViewCamera(e, rig);
    connectControls(rig);
    return rig;
}

} // namespace content
