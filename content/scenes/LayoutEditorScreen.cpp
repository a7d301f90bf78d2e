/*
 * Builds the layout editor's canvas from the same tables the HUD is built from, so what the player
 * moves matches the real controls. Each mode gets a view of its own holding dimmed zones and
 * draggable copies of the controls, and the toolbar is shared above both. The editor component
 * receives the plan, the zone pieces and the control pieces of each mode as parallel lists, so an
 * index means the same entry in all of them. Touches reach it through the handles on the controls
 * and on the full-screen backdrop.
 */
#include "content/scenes/LayoutEditorScreen.h"

#include "content/icons/Icons.h"
#include "content/scenes/HudControls.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/layout/LayoutEditor.h"
#include "game/layout/LayoutHandle.h"
#include "platform/localization/Localization.h"

namespace content {
namespace {

using platform::Localization;
using ui::at;

const glm::vec4 kZone{0.10f, 0.09f, 0.08f, 0.62f};
const glm::vec4 kZoneText{0.80f, 0.75f, 0.65f, 1.0f};

// The frame round a piece's rectangle, the one the layout rules judge: four edges, inside it.
std::vector<engine::Weak<engine::Image>> frame(engine::GameObject* o) {
    constexpr float kEdge = 5.0f;
    // Each edge stretches along one side, where a size of 0 adds nothing to the anchored span, and
    // has its pivot on that side, so its 5 units of thickness grow inwards.
    const ui::Place edges[] = {
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kEdge}}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kEdge}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kEdge, 0}}, {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kEdge, 0}},
    };
    std::vector<engine::Weak<engine::Image>> out;
    for (const ui::Place& p : edges) {
        auto* img = ui::rect(o, "Frame", p)->gameObject().addComponent<engine::Image>();
        // Starts fully transparent; the returned references let the holder colour it later.
        img->color = {0, 0, 0, 0};
        img->raycastTarget = false;
        out.emplace_back(img);
    }
    return out;
}

// A control as the HUD draws it, with a handle that gives its touches to the editor.
LayoutEditor::Piece piece(engine::GameObject* view, const HudControl& c, int index, LayoutEditor* editor) {
    engine::RectTransform* rt = ui::rect(view, c.name, place(c.home));
    engine::GameObject* o = &rt->gameObject();
    auto* base = o->addComponent<engine::Image>();
    base->color = c.color;
    // Stick and Picture also start as a circle here and are given their own shape below.
    base->shape = c.kind == HudControl::Box ? engine::ImageShape::RoundedRect : engine::ImageShape::Circle;
    base->cornerRadius = 22.0f;
    if (c.kind == HudControl::Stick) {
        base->shape = engine::ImageShape::Ring;
        base->ringThickness = 10.0f;
        auto* knob = ui::panel(o, "Handle", at({0.5f, 0.5f}, {0, 0}, {130, 130}), c.color);
        knob->shape = engine::ImageShape::Circle;
        // The knob must not catch the finger, since the handle sits on the ring's object.
        knob->raycastTarget = false;
    }
    // Tested before the plain icon case because a picture has an icon too, but shows it as its own
    // sprite. The joystick has neither icon nor caption and passes through all three branches.
    if (c.kind == HudControl::Picture) {
        base->shape = engine::ImageShape::Rect;
        base->sprite = icons::get(c.icon);
    } else if (c.icon) {
        icons::showIcon(o, c.icon);
    } else if (*c.caption) {
        // The text scales with the control, as on the HUD's pedals: the 230-unit throttle gets
        // size 69, the 190-unit brake 57.
        ui::label(o, "Text", ui::fill(), Localization::term(c.caption), c.home.size.x * 0.3f,
                  engine::TextAnchor::MiddleCenter);
    }
    auto* handle = o->addComponent<LayoutHandle>();
    handle->editor = editor;
    // The position in hudControls(mode), which is also the position in the mode's plan and pieces.
    handle->control = index;
    return {rt, frame(o)};
}

// A fixed part of the HUD, dimmed, with what it is.
LayoutEditor::Piece zone(engine::GameObject* view, const HudZone& z) {
    // An empty piece still fills the slot: Banner and AchivWindow are entries 2 and 3, and
    // dropping them would shift the later zones against the plan.
    if (z.look == HudZone::Toolbar) return {};
    engine::Image* img = ui::panel(view, z.name, place(z.place), kZone);
    img->raycastTarget = false; // a finger here reaches the backdrop: the second of a pinch
    if (z.look == HudZone::Dot) {
        // The aim: a reticle, so that it does not read as a button.
        img->shape = engine::ImageShape::Ring;
        img->ringThickness = 4.0f;
        img->color = {1, 1, 1, 0.7f};
        auto* dot = ui::panel(&img->gameObject(), "Dot", at({0.5f, 0.5f}, {0, 0}, {14, 14}), {1, 1, 1, 0.9f});
        dot->shape = engine::ImageShape::Circle;
        dot->raycastTarget = false;
    } else {
        ui::label(&img->gameObject(), "Caption", ui::fill(8.0f), Localization::term(z.caption), 26.0f,
                  engine::TextAnchor::MiddleCenter, kZoneText);
    }
    return {img->gameObject().getComponent<engine::RectTransform>(), frame(&img->gameObject())};
}

// The mode tabs where the banner goes, the bar with Reset, the title, Done and the status line
// where the notices go (HudZone::Toolbar).
void toolbar(engine::GameObject* safe, LayoutEditor* editor) {
    // The button callbacks hold the editor weakly and do nothing once it is gone.
    engine::Weak<LayoutEditor> ed(editor);
    const struct {
        HudMode mode;
        const char* name;
        const char* term;
        float x;
    } tabs[] = {{HudMode::OnFoot, "OnFootTab", "OnFoot", -168.0f},
                {HudMode::AtTheWheel, "AtTheWheelTab", "AtTheWheel", 168.0f}};
    for (const auto& t : tabs) {
        HudMode mode = t.mode;
        // Tabs 324 wide centred at -168 and 168 leave a gap of 12 units between them.
        engine::Button* b = ui::button(safe, t.name, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {t.x, 0}, {324, ui::kMinTouch}},
                                       Localization::term(t.term), [ed, mode] {
                                           if (ed) ed->showMode(mode);
                                       },
                                       ui::kButtonDark, 36.0f);
        editor->modeTabs[static_cast<int>(mode)] = b->gameObject().getComponent<engine::Image>();
    }
    // The same rectangle as the AchivWindow zone in HudControls.cpp; change both together.
    engine::GameObject* bar =
        &ui::panel(safe, "LayoutBar", at({0.5f, 1}, {0, -145}, {980, 255}), ui::kModalPanel)->gameObject();
    ui::button(bar, "Reset", at({0, 1}, {20, -16}, {260, ui::kMinTouch}), Localization::term("Reset"),
               [ed] {
                   if (ed) ed->resetMode();
               },
               ui::kButtonDark, 36.0f);
    ui::button(bar, "Done", at({1, 1}, {-20, -16}, {260, ui::kMinTouch}), Localization::term("Done"),
               [ed] {
                   if (ed) ed->close();
               },
               ui::kButton, 40.0f);
    editor->title = ui::label(bar, "Title", at({0.5f, 1}, {0, -16}, {380, ui::kMinTouch}), "", 34.0f,
                              engine::TextAnchor::MiddleCenter, ui::kAccent);
    editor->status = ui::label(bar, "Status", at({0.5f, 0}, {0, 10}, {940, 80}), "", 26.0f,
                               engine::TextAnchor::MiddleCenter);
}

} // namespace

LayoutEditor* buildLayoutEditor(engine::Engine& e, engine::GameObject* hidden) {
    engine::Canvas* canvas = engine::Canvas::create(e, "LayoutEditor");
    canvas->sortingOrder = 15; // over the menu, under the notices
    // The editor sits on its own object, so deactivating the canvas does not deactivate it.
    auto* editor = e.createObject("TouchLayoutEditor")->addComponent<LayoutEditor>();
    editor->canvas = canvas;
    editor->view = &canvas->gameObject();
    editor->hidden = hidden;

    // The road shows through, dimmed as under the HUD's panels; the whole screen is the
    // backdrop: a finger on it is the second of a pinch.
    engine::Image* cover = ui::panel(&canvas->gameObject(), "LayoutEditorCover", ui::fill(), {0, 0, 0, 0.35f});
    cover->cornerRadius = 0.0f;
    // Behind the canvas's other children, so pieces and buttons get a touch before the backdrop
    // does.
    cover->transform().setAsFirstSibling();
    cover->gameObject().addComponent<LayoutHandle>()->editor = editor;

    engine::GameObject* safe = &canvas->safeArea()->gameObject();
    for (HudMode mode : kHudModes) {
        const int m = static_cast<int>(mode);
        engine::GameObject* view = &ui::rect(safe, mode == HudMode::OnFoot ? "OnFootLayout" : "AtTheWheelLayout",
                                             ui::fill())->gameObject();
        editor->modeViews[m] = view;
        editor->plans[m] = hudPlan(mode);
        // Zones go in before controls, so a control is drawn over a zone it overlaps.
        for (const HudZone& z : hudZones(mode)) editor->zones[m].push_back(zone(view, z));
        const std::vector<HudControl>& controls = hudControls(mode);
        for (std::size_t i = 0; i < controls.size(); ++i)
            editor->pieces[m].push_back(piece(view, controls[i], static_cast<int>(i), editor));
    }
    // Added after both views, to lie on top of them.
    toolbar(safe, editor);
    canvas->gameObject().setActive(false);
    return editor;
}

} // namespace content
