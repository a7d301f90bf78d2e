#include "content/art/Kiosk.h"

#include "content/art/Palette.h"

namespace content {
namespace {

using glm::vec3;
using glm::vec4;
namespace pal = palette;

const vec4 kBoards{0.66f, 0.55f, 0.40f, 1.0f};
const vec4 kTrim{0.30f, 0.50f, 0.52f, 1.0f};
const vec4 kSign{0.90f, 0.80f, 0.45f, 1.0f};

constexpr float kHalfWidth = 1.2f, kBackZ = 1.0f, kWall = 0.08f, kEaves = 2.4f;
constexpr float kHatchLeft = -1.05f, kHatchRight = 0.10f, kHatchBottom = 1.0f, kHatchTop = 1.9f;

// A wall board from x0 to x1 and y0 to y1 in the front wall.
void front(Blueprint& b, float x0, float x1, float y0, float y1, vec4 color = kBoards) {
    b.box(vec3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, kKioskFrontZ), vec3(x1 - x0, y1 - y0, kWall), color);
}

} // namespace

Blueprint kioskBooth() {
    Blueprint b;
    // Floor slab, back and side walls, the roof with its overhang towards the front.
    b.box(vec3(0, 0.03f, 0), vec3(2 * kHalfWidth, 0.06f, 2.0f), pal::kConcrete);
    b.box(vec3(0, kEaves * 0.5f, kBackZ), vec3(2 * kHalfWidth, kEaves, kWall), kBoards);
    for (float x : {-kHalfWidth, kHalfWidth}) b.box(vec3(x, kEaves * 0.5f, 0), vec3(kWall, kEaves, 2.0f), kBoards);
    b.box(vec3(0, kEaves + 0.06f, -0.2f), vec3(2 * kHalfWidth + 0.3f, 0.12f, 2.6f), pal::kRoofTin);

    // The front wall around the hatch, the drawer slot and the doorway.
    const vec3 d = kKioskDrawerClosed, ds = kKioskDrawerSize;
    const float slotL = d.x - ds.x * 0.5f - 0.02f, slotR = d.x + ds.x * 0.5f + 0.02f;
    const float slotB = d.y - ds.y * 0.5f - 0.02f, slotT = d.y + ds.y * 0.5f + 0.02f;
    front(b, -kHalfWidth, kKioskDoorLeft - 0.05f, 0.06f, slotB);
    front(b, -kHalfWidth, slotL, slotB, slotT);
    front(b, slotR, kKioskDoorLeft - 0.05f, slotB, slotT);
    front(b, -kHalfWidth, kKioskDoorLeft - 0.05f, slotT, kHatchBottom);
    front(b, -kHalfWidth, kHatchLeft, kHatchBottom, kHatchTop);
    front(b, kHatchRight, kKioskDoorLeft - 0.05f, kHatchBottom, kHatchTop);
    front(b, -kHalfWidth, kKioskDoorLeft - 0.05f, kHatchTop, kEaves);
    // Door posts and lintel, in the trim colour.
    front(b, kKioskDoorLeft - 0.05f, kKioskDoorLeft, 0.06f, kEaves, kTrim);
    front(b, kKioskDoorRight, kKioskDoorRight + 0.05f, 0.06f, kEaves, kTrim);
    front(b, kKioskDoorRight + 0.05f, kHalfWidth, 0.06f, kEaves);
    front(b, kKioskDoorLeft, kKioskDoorRight, kKioskDoorTop, kEaves, kTrim);

    // The counter outside the hatch and the shelf inside it; the cabinet the drawer runs in. The
    // counter's back runs into the wall under the hatch, so its top stands a little above the
    // wall's: one face drawn over another in the same plane flickers in stripes.
    const float counterDepth = 0.2f;
    b.box(vec3((kHatchLeft + kHatchRight) * 0.5f, kHatchBottom - 0.02f, kKioskFrontZ - counterDepth * 0.5f),
          vec3(kHatchRight - kHatchLeft + 0.1f, 0.05f, counterDepth), kTrim);
    b.box(vec3((kHatchLeft + kHatchRight) * 0.5f, kHatchBottom - 0.025f, kKioskFrontZ + 0.3f),
          vec3(kHatchRight - kHatchLeft + 0.1f, 0.05f, 0.52f), kBoards);
    b.box(vec3(d.x, (slotB - 0.06f) * 0.5f + 0.06f, kKioskFrontZ + 0.3f), vec3(ds.x + 0.2f, slotB - 0.06f, 0.52f),
          pal::kWoodGrey);
    // Hatch shutter propped open above it, and a sign board on the roof's edge.
    b.box(vec3((kHatchLeft + kHatchRight) * 0.5f, kHatchTop + 0.02f, kKioskFrontZ - 0.3f),
          vec3(kHatchRight - kHatchLeft, 0.04f, 0.6f), kTrim, true, vec3(-20.0f, 0, 0));
    b.box(vec3(0, kEaves + 0.32f, -1.48f), vec3(1.9f, 0.42f, 0.05f), kSign, false);
    b.box(vec3(0, kEaves + 0.32f, -1.51f), vec3(1.6f, 0.14f, 0.01f), pal::kSignRed, false);
    return b;
}

Blueprint kioskDoorLeaf() {
    Blueprint b;
    const vec3 leaf = kKioskDoorLeaf;
    b.box(vec3(-leaf.x * 0.5f, leaf.y * 0.5f, 0), leaf, kTrim, false);
    // Two ledges and a brace on the outside, the handle near the free edge.
    for (float y : {0.35f, 1.6f}) b.box(vec3(-leaf.x * 0.5f, y, -0.035f), vec3(leaf.x - 0.06f, 0.1f, 0.02f), kBoards, false);
    b.box(vec3(-leaf.x * 0.5f, 0.98f, -0.035f), vec3(0.08f, 1.35f, 0.02f), kBoards, false, vec3(0, 0, 38.0f));
    b.box(kKioskDoorGrip, vec3(0.04f, 0.16f, 0.04f), pal::kSteel, false);
    return b;
}

Blueprint kioskDrawer() {
    Blueprint b;
    const vec3 s = kKioskDrawerSize;
    b.box(vec3(0, -s.y * 0.5f + 0.01f, 0), vec3(s.x, 0.02f, s.z), pal::kWood, false);
    for (float x : {-s.x * 0.5f + 0.01f, s.x * 0.5f - 0.01f}) b.box(vec3(x, 0, 0), vec3(0.02f, s.y, s.z), pal::kWood, false);
    b.box(vec3(0, 0, s.z * 0.5f - 0.01f), vec3(s.x, s.y, 0.02f), pal::kWood, false);
    b.box(vec3(0, 0, -s.z * 0.5f + 0.01f), vec3(s.x, s.y, 0.02f), kTrim, false);
    b.box(vec3(0, 0, -s.z * 0.5f - 0.02f), vec3(0.12f, 0.03f, 0.03f), pal::kSteel, false);
    return b;
}

} // namespace content
