/*
 * Gives the scenery builders one set of opaque colours, as red, green, blue and alpha between 0
 * and 1. Props.cpp uses them as they stand or multiplies them for a lighter or darker tone, so
 * changing an entry shifts everything built from it. As inline constants they can be included in
 * many source files and still be one object each.
 */
#pragma once
// The warm roadside palette: sun-bleached, low-contrast colours that stay readable on a small
// phone screen in daylight.
#include <glm/vec4.hpp>

namespace content::palette {

inline const glm::vec4 kSand{0.86f, 0.70f, 0.47f, 1.0f};
inline const glm::vec4 kSandLight{0.89f, 0.75f, 0.53f, 1.0f};
inline const glm::vec4 kSandDark{0.82f, 0.65f, 0.44f, 1.0f};
inline const glm::vec4 kDryGrass{0.76f, 0.68f, 0.42f, 1.0f};
inline const glm::vec4 kDryGrassDark{0.68f, 0.62f, 0.37f, 1.0f};
inline const glm::vec4 kGravel{0.66f, 0.60f, 0.52f, 1.0f};
// The patch is darker than this base and the worn tone lighter (red 0.21 and 0.30 against 0.27),
// so both stand out from it; keep that order when shifting the base.
inline const glm::vec4 kAsphalt{0.27f, 0.26f, 0.26f, 1.0f};
inline const glm::vec4 kAsphaltPatch{0.21f, 0.20f, 0.20f, 1.0f};
inline const glm::vec4 kAsphaltWorn{0.30f, 0.29f, 0.28f, 1.0f};
inline const glm::vec4 kLinePaint{0.93f, 0.90f, 0.80f, 1.0f};
inline const glm::vec4 kPaint{0.96f, 0.84f, 0.42f, 1.0f};
inline const glm::vec4 kRust{0.70f, 0.36f, 0.20f, 1.0f};
inline const glm::vec4 kRustDark{0.50f, 0.27f, 0.17f, 1.0f};
inline const glm::vec4 kCrate{0.74f, 0.55f, 0.33f, 1.0f};
inline const glm::vec4 kTeal{0.20f, 0.52f, 0.54f, 1.0f};
// Acacia crowns and odd-numbered bushes share this pair, so a change here shifts both.
inline const glm::vec4 kOlive{0.45f, 0.55f, 0.26f, 1.0f};
inline const glm::vec4 kOliveDark{0.36f, 0.45f, 0.22f, 1.0f};
inline const glm::vec4 kBark{0.42f, 0.29f, 0.19f, 1.0f};
inline const glm::vec4 kDeadWood{0.55f, 0.45f, 0.35f, 1.0f};
inline const glm::vec4 kWood{0.52f, 0.38f, 0.25f, 1.0f};
inline const glm::vec4 kWoodGrey{0.60f, 0.55f, 0.48f, 1.0f};
inline const glm::vec4 kCream{0.95f, 0.90f, 0.78f, 1.0f};
inline const glm::vec4 kWhitewash{0.88f, 0.85f, 0.78f, 1.0f};
inline const glm::vec4 kBrick{0.68f, 0.42f, 0.32f, 1.0f};
inline const glm::vec4 kConcrete{0.72f, 0.70f, 0.66f, 1.0f};
inline const glm::vec4 kSteel{0.55f, 0.57f, 0.58f, 1.0f};
inline const glm::vec4 kRoofTin{0.55f, 0.50f, 0.46f, 1.0f};
inline const glm::vec4 kSignRed{0.80f, 0.24f, 0.18f, 1.0f};
inline const glm::vec4 kSignBlue{0.22f, 0.38f, 0.62f, 1.0f};
inline const glm::vec4 kRock{0.62f, 0.55f, 0.48f, 1.0f};
inline const glm::vec4 kRockDark{0.50f, 0.44f, 0.39f, 1.0f};
inline const glm::vec4 kDark{0.12f, 0.12f, 0.13f, 1.0f};
// Multiplying another colour by this leaves it unchanged.
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Car metal and tyres, shared by the bodies and the loose parts.
inline const glm::vec4 kChrome{0.78f, 0.78f, 0.74f, 1.0f};
inline const glm::vec4 kRubber{0.10f, 0.10f, 0.10f, 1.0f};

} // namespace content::palette
