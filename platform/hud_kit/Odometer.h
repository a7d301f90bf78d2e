#pragma once
// The HUD kit's rolling-digit odometer. rawValue is the total the game reads and writes; the
// widget shows it on a row of drums whose last drum rolls continuously and whose higher drums
// turn over as the lower ones pass 9, like a car's mechanical counter.
#include "engine/ui/Graphic.h"

namespace platform {

class Odometer : public engine::Graphic {
public:
    float rawValue = 0.0f;
    // Drums left of the decimal mark, and drums after it.
    int integerDigits = 5;
    int decimalDigits = 1;
    glm::vec4 drumColor{0.09f, 0.08f, 0.07f, 1.0f};
    glm::vec4 decimalDrumColor{0.55f, 0.12f, 0.08f, 1.0f};
    // How quickly the drums catch up with a jump of rawValue (per second).
    float catchUpRate = 6.0f;

    // The value the drums show now (eases towards rawValue).
    double shownValue() const { return shown_; }

    // What drum `index` (0 = leftmost) shows: the digit at its window and how far (0..1) it has
    // rolled towards the next digit.
    struct Drum {
        int digit;
        float roll;
    };
    Drum drum(int index) const;

    void populate(engine::DrawList2D& out, const engine::UiRect& screenRect, float pixelScale,
                  glm::vec4 tint) const override;

protected:
    void start() override;
    void update() override;

private:
    double shown_ = 0.0;
    mutable engine::DrawList2D glyphs_;   // one digit's glyphs, reused
    mutable float warmedPx_ = -1.0f;      // the size every digit is rasterised at
};

} // namespace platform
