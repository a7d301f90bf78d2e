#pragma once
// The touch layout editor (content/scenes/LayoutEditorScreen builds its screen): a picture of
// one mode's controls where the player's layout for this screen shape has them, among the fixed
// parts of the HUD, and the other mode a tab away.
// - One finger on a control drags it. A second finger pinches it larger or smaller; it may land
//   anywhere, and two fingers on the backdrop pinch the control touched last. The mouse wheel
//   over a control resizes it.
// - While it moves its frame shows whether the place would hold, and what it would overlap.
// - When the last finger lifts the place is judged by the layout rules (LayoutRules): kept and
//   stored at once when it holds, else the control snaps back to where it was and the status
//   line says why.
// - Reset puts the shown mode's controls back home for this screen shape; Done or a phone's back
//   key closes it.
// A change of the screen's size while it is open shows that shape's layouts.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/PointerHandlers.h"
#include "game/layout/LayoutRules.h"
#include "game/layout/ScreenShape.h"

#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

class LayoutEditor : public engine::Component {
public:
    // Control i of a mode's plan (or a fixed part) as the editor draws it, and the edges of the
    // frame round its rectangle that show its state.
    struct Piece {
        engine::Weak<engine::RectTransform> rect;
        std::vector<engine::Weak<engine::Image>> frame;
    };
    HudPlan plans[2];              // by HudMode
    std::vector<Piece> pieces[2];  // parallel to plans[m].controls
    std::vector<Piece> zones[2];   // parallel to plans[m].zones
    engine::Weak<engine::GameObject> modeViews[2];
    engine::Weak<engine::Image> modeTabs[2];
    engine::Weak<engine::Text> status;
    engine::Weak<engine::Text> title;
    engine::Weak<engine::Canvas> canvas;
    engine::Weak<engine::GameObject> view;   // the whole screen, shown while open
    engine::Weak<engine::GameObject> hidden; // hidden while open (the menu's panels)

    void open();
    void close();
    bool isOpen() const;
    void showMode(HudMode mode);
    HudMode mode() const { return mode_; }
    void resetMode();
    const TouchLayout& layout(HudMode mode) const { return layouts_[static_cast<int>(mode)]; }
    const ScreenShape& shape() const { return *shape_; }

    // From the pieces' handles: `control` is the index in the shown mode, -1 the backdrop.
    void press(int control, const engine::PointerEventData& e);
    void drag(const engine::PointerEventData& e);
    void release(const engine::PointerEventData& e);
    void scroll(int control, const engine::PointerEventData& e);

protected:
    void update() override;

private:
    struct Finger {
        int id;
        glm::vec2 at; // screen pixels
    };
    int m() const { return static_cast<int>(mode_); }
    glm::vec2 safeSize() const;
    float pixelsPerUnit() const;
    ControlPlace placeOf(int control) const;
    engine::UiRect rectOf(int control, const ControlPlace& place) const;
    void load();
    void placePieces();
    void rebase();
    void follow();
    PlaceVerdict judge(const ControlPlace& place) const;
    void showVerdict(const PlaceVerdict& v);
    void finish();
    void keep(const ControlPlace& place);
    void cancelGesture();
    void say(const std::string& term);

    HudMode mode_ = HudMode::OnFoot;
    TouchLayout layouts_[2];
    const ScreenShape* shape_ = &screenShapeOf(0, 0);
    glm::ivec2 screen_{0};
    std::vector<Finger> fingers_;
    int selected_ = -1;
    bool moving_ = false;
    ControlPlace now_;    // the moving control's place
    ControlPlace base_;   // its place where the present stroke began
    glm::vec2 baseAt_{0}; // the stroke's start: the finger, or the midpoint of two (screen pixels)
    float baseSpan_ = 0;  // the two fingers' distance at the pinch's start; 0 for a drag
};
