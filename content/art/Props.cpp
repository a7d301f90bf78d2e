/*
 * Builds roadside scenery out of simple meshes: poles, trees, rocks, plants, fences, containers
 * and signs. Each builder starts an empty Blueprint, adds coloured parts and, for some props,
 * separate collider boxes much simpler than the visible shape, then returns it by value. Props
 * stand on y = 0 around the local origin, so a caller places them by their foot. Straight members
 * between two points go through beam, while lumpy or tilted pieces go through the local helper at.
 * No state is kept between calls.
 */
#include "content/art/Props.h"

#include "content/art/Palette.h"
#include "content/art/Shapes.h"
#include "engine/core/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content {
namespace {

using engine::Mesh;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

const vec4 kCreosote{0.36f, 0.28f, 0.21f, 1.0f};
const vec4 kWire{0.16f, 0.15f, 0.15f, 1.0f};
const vec4 kGlassInsulator{0.55f, 0.72f, 0.66f, 1.0f};

// The product applies right to left: scale in the mesh's own axes, then rotate, then move to p.
// Scaling after the rotation would shear tilted pieces such as the second rock.
glm::mat4 at(vec3 p, vec3 scale, vec3 euler = vec3(0.0f)) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(engine::math::euler(euler)) * glm::scale(glm::mat4(1.0f), scale);
}

} // namespace

// The arm lies along z and the wires run from this pole towards +x, so span must be the distance
// to the next pole for the wires to meet it.
Blueprint telegraphPole(float span) {
    Blueprint b;
    const float h = 8.0f, arm = 7.4f;
    b.part(*Mesh::cylinder(0.13f, h, 6), vec3(0, h * 0.5f, 0), kCreosote);
    b.collider(vec3(0, h * 0.5f, 0), vec3(0.28f, h, 0.28f));
    b.box(vec3(0, arm, 0), vec3(0.12f, 0.12f, 2.0f), kCreosote, false);
    // Diagonal braces from the pole up to the arm.
    b.part(*Mesh::box(vec3(1.0f)), beam(vec3(0, arm - 0.8f, 0), vec3(0, arm - 0.05f, 0.6f), 0.06f), kCreosote);
    b.part(*Mesh::box(vec3(1.0f)), beam(vec3(0, arm - 0.8f, 0), vec3(0, arm - 0.05f, -0.6f), 0.06f), kCreosote);
    // No wire sits at z = 0, because the pole rises to 8.0, above the wires, and one there would
    // run into it.
    const float wireZ[3] = {-0.85f, -0.3f, 0.85f};
    auto insulator = Mesh::cylinder(0.05f, 0.18f, 6);
    // Arm centre plus half its thickness plus most of the insulator: 7.4 + 0.06 + 0.17 = 7.63,
    // just under the insulator's top at 7.64.
    const float top = arm + 0.06f + 0.17f;
    auto unit = Mesh::box(vec3(1.0f));
    for (float z : wireZ) {
        b.part(*insulator, vec3(0, arm + 0.15f, z), kGlassInsulator);
        // A sagging wire in straight pieces.
        const int pieces = 8;
        const float sag = 0.9f;
        for (int i = 0; i < pieces; ++i) {
            float t0 = static_cast<float>(i) / pieces, t1 = static_cast<float>(i + 1) / pieces;
            // The drop sag * 4t(1 - t) is a parabola, zero at both poles and deepest halfway: at t
            // = 0.5 the wire hangs at 7.63 - 0.9 = 6.73. Neighbouring pieces compute their shared
            // end from the same t, so no gap opens between them.
            vec3 a(span * t0, top - sag * 4.0f * t0 * (1.0f - t0), z), c(span * t1, top - sag * 4.0f * t1 * (1.0f - t1), z);
            b.part(*unit, beam(a, c, 0.035f), kWire);
        }
    }
    return b;
}

Blueprint acaciaTree() {
    Blueprint b;
    auto unit = Mesh::box(vec3(1.0f));
    auto crown = lumpySphere(11u, 0.18f, 7, 4);
    const vec3 fork(0.3f, 2.2f, 0.1f);
    // The cylinder stands along y, so it is first turned to lie along z, the axis beam stretches.
    // The beam thickness of 1 keeps the radius at 0.16, and the length of 1 becomes the distance
    // to the fork.
    b.part(*Mesh::cylinder(0.16f, 1.0f, 6), beam(vec3(0, 0, 0), fork, 1.0f) * at(vec3(0), vec3(1, 1, 1), vec3(90, 0, 0)), pal::kBark);
    b.collider(vec3(0.15f, 1.1f, 0.05f), vec3(0.4f, 2.2f, 0.4f));
    const vec3 tips[3] = {{-1.0f, 3.3f, 0.2f}, {1.4f, 3.4f, -0.4f}, {0.2f, 3.6f, 1.1f}};
    const vec3 crowns[3] = {{2.6f, 0.75f, 2.3f}, {2.2f, 0.65f, 2.1f}, {1.9f, 0.6f, 1.8f}};
    const vec4 greens[3] = {pal::kOlive, pal::kOliveDark, pal::kOlive * vec4(1.08f, 1.05f, 1.0f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        b.part(*unit, beam(fork, tips[i], 0.13f), pal::kBark);
        // The three crowns share one mesh; different scales and a turn of 70 more for each keep
        // the repetition from showing.
        b.part(*crown, at(tips[i] + vec3(0, 0.25f, 0), crowns[i], vec3(0, static_cast<float>(i) * 70.0f, 0)), greens[i]);
    }
    return b;
}

Blueprint deadTree() {
    Blueprint b;
    auto unit = Mesh::box(vec3(1.0f));
    const vec3 top(0.15f, 2.9f, 0.0f);
    b.part(*unit, beam(vec3(0), top, 0.22f), pal::kDeadWood);
    // Centred halfway up the leaning trunk, and upright, so it covers the lean only roughly; the
    // limbs have no collider.
    b.collider(vec3(0.07f, 1.45f, 0), vec3(0.35f, 2.9f, 0.35f));
    // Limbs must start on wood to look attached. The last one grows out of the first limb, about
    // 0.6 of the way along, so move the two together.
    const vec3 limbs[5][2] = {{{0.1f, 1.6f, 0}, {-0.9f, 2.6f, 0.3f}}, {{0.12f, 2.2f, 0}, {1.1f, 3.0f, -0.2f}},
                              {top, {-0.3f, 3.8f, -0.5f}}, {top, {0.7f, 3.6f, 0.6f}}, {{-0.5f, 2.2f, 0.15f}, {-0.8f, 2.9f, -0.4f}}};
    for (const auto& l : limbs) b.part(*unit, beam(l[0], l[1], 0.09f), pal::kDeadWood);
    return b;
}

Blueprint rock(int shape) {
    Blueprint b;
    // Wraps any number into 0 to 2, negatives too: -2 % 3 is -2 in C++, and adding 3 gives case 1.
    // Only the large default rock adds a collider.
    switch (((shape % 3) + 3) % 3) {
    case 0:
        b.part(*lumpySphere(21u, 0.22f), at(vec3(0, 0.22f, 0), vec3(1.3f, 0.7f, 1.0f)), pal::kRock);
        break;
    case 1:
        b.part(*lumpySphere(22u, 0.25f), at(vec3(0, 0.35f, 0), vec3(1.2f, 1.0f, 1.1f), vec3(10, 30, 0)), pal::kRockDark);
        b.part(*lumpySphere(23u, 0.2f), at(vec3(0.8f, 0.15f, 0.3f), vec3(0.6f, 0.45f, 0.55f)), pal::kRock);
        break;
    default:
        b.part(*lumpySphere(24u, 0.3f, 6, 4), at(vec3(0, 0.5f, 0), vec3(2.2f, 1.4f, 1.8f), vec3(0, 0, 8)), pal::kRock);
        b.part(*lumpySphere(25u, 0.25f, 6, 4), at(vec3(-1.1f, 0.3f, 0.7f), vec3(1.0f, 0.7f, 0.9f)), pal::kRockDark);
        b.collider(vec3(0, 0.5f, 0), vec3(1.9f, 1.1f, 1.5f));
        break;
    }
    return b;
}

Blueprint bush(int shape) {
    Blueprint b;
    // The shape number also picks the lump mesh, so two bushes with the same colours can still
    // differ. The cast makes a negative shape wrap as unsigned, which is well defined: -1 gives
    // 30.
    auto lump = lumpySphere(31u + static_cast<std::uint32_t>(shape), 0.25f, 6, 4);
    if (shape % 2 == 0) {
        b.part(*lump, at(vec3(0, 0.3f, 0), vec3(1.1f, 0.65f, 1.0f)), pal::kDryGrassDark);
        b.part(*lump, at(vec3(0.45f, 0.25f, 0.3f), vec3(0.7f, 0.5f, 0.7f)), pal::kDryGrass);
    } else {
        b.part(*lump, at(vec3(0, 0.35f, 0), vec3(0.9f, 0.75f, 0.9f)), pal::kOliveDark);
        b.part(*lump, at(vec3(-0.4f, 0.25f, -0.2f), vec3(0.6f, 0.5f, 0.6f)), pal::kOlive);
    }
    return b;
}

Blueprint grassTuft() {
    Blueprint b;
    b.setCastShadows(false);
    const vec3 tips[5] = {{0.12f, 0.42f, 0.05f}, {-0.15f, 0.36f, 0.1f}, {0.02f, 0.5f, -0.12f}, {0.2f, 0.3f, -0.15f}, {-0.1f, 0.33f, -0.18f}};
    const vec4 tones[2] = {pal::kDryGrass, pal::kDryGrassDark};
    int i = 0;
    for (const vec3& tip : tips) {
        // Puts the foot on the ground at a fifth of the tip's sideways offset, so blades fan out
        // from a tight base: tip (0.2, 0.3, -0.15) gives foot (0.04, 0, -0.03).
        vec3 foot = tip * vec3(0.2f, 0.0f, 0.2f);
        // The top corners coincide in pairs, narrowing the blade to a tiny edge; they must follow
        // the same order as the bottom corners or the sides would twist.
        b.part(*hexahedron({foot + vec3(-0.03f, 0, -0.02f), foot + vec3(0.03f, 0, -0.02f), foot + vec3(0.03f, 0, 0.02f), foot + vec3(-0.03f, 0, 0.02f)},
                           {tip, tip, tip + vec3(0, 0, 0.005f), tip + vec3(0, 0, 0.005f)}),
               glm::mat4(1.0f), tones[i++ % 2]);
    }
    return b;
}

Blueprint fenceBay(bool broken) {
    Blueprint b;
    auto unit = Mesh::box(vec3(1.0f));
    b.box(vec3(0, 0.62f, 0), vec3(0.13f, 1.25f, 0.13f), pal::kWoodGrey);
    if (broken) {
        b.part(*unit, beam(vec3(0.05f, 0.95f, 0.09f), vec3(2.8f, 0.06f, 0.25f), glm::vec2(0.05f, 0.11f)), pal::kWoodGrey);
        b.part(*unit, beam(vec3(0.05f, 0.45f, 0.09f), vec3(1.2f, 0.42f, 0.1f), glm::vec2(0.05f, 0.11f)), pal::kWoodGrey);
    } else {
        // A bay has only its starting post, so the next bay, or a last post, must close the run at
        // x = kFenceBay. At z = 0.09 the rail's back lies flush with the post's face at 0.065.
        b.box(vec3(kFenceBay * 0.5f, 0.95f, 0.09f), vec3(kFenceBay, 0.11f, 0.05f), pal::kWoodGrey, false);
        b.box(vec3(kFenceBay * 0.5f, 0.45f, 0.09f), vec3(kFenceBay, 0.11f, 0.05f), pal::kWoodGrey * vec4(0.92f, 0.92f, 0.92f, 1), false);
        b.collider(vec3(kFenceBay * 0.5f, 0.6f, 0.09f), vec3(kFenceBay, 1.2f, 0.12f));
    }
    return b;
}

Blueprint barrel() {
    Blueprint b;
    b.part(*Mesh::cylinder(0.3f, 0.9f, 10), vec3(0, 0.45f, 0));
    for (float y : {0.22f, 0.68f}) b.part(*Mesh::cylinder(0.315f, 0.05f, 10), vec3(0, y, 0), vec4(0.82f, 0.82f, 0.82f, 1));
    // Spans 0.895 to 0.915, sinking slightly into the body so that its top is not level with the
    // body's at 0.9, where the two would flicker.
    b.part(*Mesh::cylinder(0.27f, 0.02f, 10), vec3(0, 0.905f, 0), vec4(0.7f, 0.7f, 0.7f, 1));
    b.collider(vec3(0, 0.45f, 0), vec3(0.6f, 0.9f, 0.6f));
    return b;
}

Blueprint crate() {
    Blueprint b;
    const float s = 0.9f, e = 0.08f;
    b.box(vec3(0, s * 0.5f, 0), vec3(s), pal::kCrate);
    const vec4 frame = pal::kCrate * vec4(0.78f, 0.78f, 0.78f, 1);
    // The frame: edge planks standing a little proud of the boards.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) b.box(vec3(x * (s - e) * 0.5f, s * 0.5f, z * (s - e) * 0.5f), vec3(e + 0.02f, s + 0.01f, e + 0.02f), frame, false);
    // Rails are 0.91 long, ending at 0.455, inside the uprights' outer faces at 0.41 + 0.05 =
    // 0.46, so their end faces do not coincide.
    for (float y : {e * 0.5f, s - e * 0.5f}) {
        for (float z : {-1.0f, 1.0f}) b.box(vec3(0, y, z * (s - e) * 0.5f), vec3(s + 0.01f, e + 0.02f, e + 0.02f), frame, false);
        for (float x : {-1.0f, 1.0f}) b.box(vec3(x * (s - e) * 0.5f, y, 0), vec3(e + 0.02f, e + 0.02f, s + 0.01f), frame, false);
    }
    return b;
}

Blueprint kilometrePost() {
    Blueprint b;
    b.box(vec3(0, 0.45f, 0), vec3(0.22f, 0.9f, 0.12f), pal::kWhitewash);
    // Slightly larger than the post, so the band shows 0.005 proud on every side.
    b.box(vec3(0, 0.8f, 0), vec3(0.23f, 0.16f, 0.13f), pal::kDark, false);
    return b;
}

Blueprint delineatorPost() {
    Blueprint b;
    b.box(vec3(0, 0.5f, 0), vec3(0.1f, 1.0f, 0.1f), pal::kWhitewash, false);
    b.box(vec3(0, 0.82f, 0), vec3(0.105f, 0.2f, 0.105f), pal::kDark, false);
    // Only the -z side carries the red marker, so the post must be turned to show that side to
    // traffic.
    b.box(vec3(0, 0.82f, -0.055f), vec3(0.05f, 0.12f, 0.01f), pal::kSignRed, false);
    return b;
}

Blueprint warningSign() {
    Blueprint b;
    b.part(*Mesh::cylinder(0.04f, 2.3f, 6), vec3(0, 1.15f, 0.05f), pal::kSteel);
    b.collider(vec3(0, 1.15f, 0.05f), vec3(0.1f, 2.3f, 0.1f));
    const float base = 1.7f;
    // A prism whose top corners meet in pairs at the apex. Both half and thick are half extents,
    // so the red board is 1.0 wide and 0.04 deep.
    auto triangle = [&](float half, float height, float y0, float z, float thick, vec4 c) {
        b.part(*hexahedron({vec3(-half, y0, z - thick), vec3(half, y0, z - thick), vec3(half, y0, z + thick), vec3(-half, y0, z + thick)},
                           {vec3(0, y0 + height, z - thick), vec3(0, y0 + height, z - thick), vec3(0, y0 + height, z + thick),
                            vec3(0, y0 + height, z + thick)}),
               glm::mat4(1.0f), c);
    };
    triangle(0.5f, 0.87f, base, 0.0f, 0.02f, pal::kSignRed);
    // The sign faces -z, and each layer stands further out: red ends at -0.02, cream at -0.035 and
    // the dark mark at -0.045. Keep these steps when changing a thickness, or a layer disappears
    // behind another.
    triangle(0.36f, 0.62f, base + 0.08f, -0.02f, 0.015f, pal::kCream);
    b.box(vec3(0, base + 0.33f, -0.04f), vec3(0.06f, 0.22f, 0.01f), pal::kDark, false);
    b.box(vec3(0, base + 0.16f, -0.04f), vec3(0.06f, 0.06f, 0.01f), pal::kDark, false);
    return b;
}

} // namespace content
