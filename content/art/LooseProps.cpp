/*
 * Assembles crates, a jerrycan and a tyre around their own centres from plain boxes and cylinders.
 * Overlapping pieces are made a few millimetres larger than what they cover, so that trim shows on
 * the surface instead of flickering in the same plane.
 */
#include "content/art/LooseProps.h"

#include "content/art/Palette.h"

namespace content {
namespace {

using engine::Mesh;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

const vec4 kCanRed{0.62f, 0.16f, 0.12f, 1.0f};
const vec4 kRubber{0.13f, 0.12f, 0.12f, 1.0f};

} // namespace

Blueprint smallCrate(float s) {
    Blueprint b;
    // Battens are a tenth of the side. For s = 0.5 their centres lie at 0.225 and they are 0.06
    // thick, so they reach 0.255, 5 mm outside the crate's face at 0.25.
    const float e = s * 0.1f;
    b.box(vec3(0), vec3(s), pal::kCrate, false);
    const vec4 frame = pal::kCrate * vec4(0.75f, 0.75f, 0.75f, 1);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) b.box(vec3(x, 0, z) * ((s - e) * 0.5f), vec3(e + 0.01f, s + 0.005f, e + 0.01f), frame, false);
    for (float y : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) b.box(vec3(0, y, z) * ((s - e) * 0.5f), vec3(s + 0.005f, e + 0.01f, e + 0.01f), frame, false);
        for (float x : {-1.0f, 1.0f}) b.box(vec3(x, y, 0) * ((s - e) * 0.5f), vec3(e + 0.01f, e + 0.01f, s + 0.005f), frame, false);
    }
    return b;
}

Blueprint jerrycan() {
    Blueprint b;
    const vec3 s = kJerrycanSize;
    b.box(vec3(0), s, kCanRed, false);
    // Pressed ribs on both flanks, the three-bar handle and the spout on top.
    for (float x : {-1.0f, 1.0f}) b.box(vec3(x * s.x * 0.5f, -0.02f, 0), vec3(0.01f, s.y * 0.6f, s.z * 0.7f), kCanRed * 0.85f, false);
    for (float z : {-0.09f, 0.0f, 0.09f}) b.box(vec3(0, s.y * 0.5f + 0.03f, z - 0.04f), vec3(0.03f, 0.06f, 0.025f), kCanRed, false);
    // The bar joins the three posts and ends at z 0.065, short of the spout, which starts at 0.10.
    // Handle and spout rise above kJerrycanSize, which measures the body alone.
    b.box(vec3(0, s.y * 0.5f + 0.06f, -0.04f), vec3(0.03f, 0.02f, 0.21f), kCanRed, false);
    b.box(vec3(0, s.y * 0.5f + 0.03f, s.z * 0.5f - 0.05f), vec3(0.05f, 0.06f, 0.05f), pal::kSteel, false);
    return b;
}

Blueprint tyre() {
    Blueprint b;
    b.part(*Mesh::cylinder(kTyreRadius, kTyreWidth, 16), vec3(0), kRubber);
    // The tread's shoulder, the wheel's hole and a grey band on the sidewall.
    b.part(*Mesh::cylinder(kTyreRadius * 0.72f, kTyreWidth + 0.01f, 16), vec3(0), vec4(0.30f, 0.29f, 0.28f, 1.0f));
    // The hole is a dark disc, not an opening. Each smaller cylinder is 0.01 longer than the last,
    // so its ends cover the middle of the one before: rubber shows from 0.33 to 0.238, grey down
    // to 0.165.
    b.part(*Mesh::cylinder(kTyreRadius * 0.5f, kTyreWidth + 0.02f, 16), vec3(0), vec4(0.05f, 0.05f, 0.05f, 1.0f));
    return b;
}

} // namespace content
