/*
 * Builds the meshes of loose engines, wheels and jerry cans out of coloured boxes and cylinders,
 * and works out the sizes that go with them. A mesh call looks in its static cache, runs the
 * matching builder if the entry is still null, and returns the shared pointer, which the cache
 * also holds until the program ends. Builders and size functions read the same block table, wheel
 * width and can proportions, so a change there reaches the look and the reported size together.
 */
#include "content/art/CarPartsArt.h"

#include "content/art/Palette.h"
#include "engine/core/MathUtil.h"
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace content {
namespace {

using engine::Mesh;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

const vec4 kIron{0.33f, 0.34f, 0.33f, 1.0f};
const vec4 kBlack{0.14f, 0.14f, 0.15f, 1.0f};

const glm::mat4 kAlongX = glm::mat4_cast(engine::math::euler(0, 0, 90)); // a cylinder lying on x
const glm::mat4 kAlongZ = glm::mat4_cast(engine::math::euler(90, 0, 0)); // a cylinder lying on z

// The rotation applies first and the translation after, so p is where the part's centre ends up,
// whatever way it is turned.
glm::mat4 at(vec3 p, const glm::mat4& r = glm::mat4(1.0f)) { return glm::translate(glm::mat4(1.0f), p) * r; }

// block holds full sizes, not halves; buildEngine places the other parts from its faces, so
// resizing it moves them along.
struct EngineLook {
    vec3 block;      // size of the block
    vec4 blockColor;
    vec4 coverColor; // rocker covers
    bool vee;
};

EngineLook engineLook(int kind) {
    static const std::array<EngineLook, kEngineKinds> looks{{
        {{0.34f, 0.32f, 0.52f}, {0.36f, 0.42f, 0.36f, 1.0f}, {0.70f, 0.70f, 0.66f, 1.0f}, false},
        {{0.46f, 0.30f, 0.48f}, {0.30f, 0.30f, 0.32f, 1.0f}, {0.72f, 0.16f, 0.12f, 1.0f}, true},
        {{0.54f, 0.32f, 0.6f}, {0.16f, 0.22f, 0.42f, 1.0f}, {0.12f, 0.12f, 0.13f, 1.0f}, true},
    }};
    // In C++ a negative kind leaves a negative remainder, so 3 is added and the remainder taken
    // again: -1 gives -1, then 2, a valid index.
    return looks[static_cast<std::size_t>(((kind % kEngineKinds) + kEngineKinds) % kEngineKinds)];
}

std::shared_ptr<const Mesh> buildEngine(int kind) {
    const EngineLook l = engineLook(kind);
    engine::MeshBuilder b;
    auto box = Mesh::box(vec3(1.0f));
    const float sump = 0.08f;
    // Sump, block, bell housing at the back, pulley and fan at the front.
    b.add(*box, vec3(0, sump * 0.5f, 0), glm::quat(1, 0, 0, 0), vec3(l.block.x * 0.7f, sump, l.block.z * 0.8f), kIron);
    // Boxes are placed by their centre, so half the height is added to rest the block on the sump:
    // for kind 0 it spans y 0.08 to 0.40.
    b.add(*box, vec3(0, sump + l.block.y * 0.5f, 0), glm::quat(1, 0, 0, 0), l.block, l.blockColor);
    b.add(*Mesh::cylinder(0.17f, 0.08f, 12), at(vec3(0, sump + 0.16f, -l.block.z * 0.5f - 0.04f), kAlongZ), kIron);
    b.add(*Mesh::cylinder(0.07f, 0.05f, 10), at(vec3(0, sump + 0.1f, l.block.z * 0.5f + 0.03f), kAlongZ), kBlack);
    // The pulley ends 0.055 in front of the block and the fan starts at 0.0625, so their faces
    // never share a plane.
    b.add(*Mesh::cylinder(0.13f, 0.015f, 8), at(vec3(0, sump + 0.2f, l.block.z * 0.5f + 0.07f), kAlongZ), pal::kDark);
    const float top = sump + l.block.y;
    if (l.vee) {
        // Two banks leaning out, an intake between them.
        for (float s : {-1.0f, 1.0f}) {
            // The sign follows the side, so both covers dip at their outer edge and mirror each
            // other.
            glm::quat lean = engine::math::euler(0, 0, -s * 35.0f);
            b.add(*box, vec3(s * l.block.x * 0.3f, top + 0.05f, 0), lean, vec3(l.block.x * 0.36f, 0.08f, l.block.z * 0.92f), l.coverColor);
            b.add(*box, vec3(s * (l.block.x * 0.5f + 0.03f), top - 0.08f, 0), glm::quat(1, 0, 0, 0), vec3(0.05f, 0.06f, l.block.z * 0.8f),
                  pal::kRustDark);
        }
        b.add(*box, vec3(0, top + 0.06f, 0), glm::quat(1, 0, 0, 0), vec3(0.16f, 0.1f, l.block.z * 0.7f), kIron);
    } else {
        b.add(*box, vec3(0, top + 0.04f, 0), glm::quat(1, 0, 0, 0), vec3(l.block.x * 0.6f, 0.08f, l.block.z * 0.92f), l.coverColor);
        b.add(*box, vec3(-l.block.x * 0.5f - 0.03f, top - 0.1f, 0), glm::quat(1, 0, 0, 0), vec3(0.05f, 0.06f, l.block.z * 0.8f),
              pal::kRustDark);
    }
    // Air cleaner: a small pot, or the big chrome pan of the V8.
    if (kind == 2) {
        b.add(*Mesh::cylinder(0.2f, 0.07f, 16), vec3(0, top + 0.17f, 0.02f), pal::kChrome);
        b.add(*Mesh::cylinder(0.04f, 0.03f, 8), vec3(0, top + 0.22f, 0.02f), pal::kChrome);
    } else {
        // On the straight engine the pot moves towards +x, away from the rust-coloured strip on
        // the -x side; on a vee it stays over the central intake.
        b.add(*Mesh::cylinder(0.11f, 0.09f, 12), vec3(l.vee ? 0.0f : 0.08f, top + 0.16f, 0.05f), kBlack);
    }
    return b.build();
}

std::shared_ptr<const Mesh> buildWheel(float radius, bool offroad) {
    engine::MeshBuilder b;
    const float width = partWheelWidth(offroad);
    const float rim = radius * (offroad ? 0.58f : 0.64f);
    b.add(*Mesh::cylinder(radius, width, 16), kAlongX, pal::kRubber);
    // The discs are nested by width: the rim stands 5 mm proud of the tyre on either side, the
    // cross bar 12.5 mm and the hub 20 mm. Equal widths would put their faces in one plane and
    // make them flicker.
    b.add(*Mesh::cylinder(rim, width + 0.01f, 12), kAlongX, offroad ? vec4(0.9f, 0.88f, 0.84f, 1) : vec4(0.62f, 0.62f, 0.6f, 1));
    b.add(*Mesh::cylinder(0.1f, width + 0.04f, 10), kAlongX, pal::kChrome);
    if (offroad) {
        // Tread blocks round the tyre.
        for (int i = 0; i < 12; ++i) {
            float a = static_cast<float>(i) * 0.5235988f;
            // Twelve steps of 30 degrees close the circle; the angle is kept in radians and turned
            // into degrees here because euler takes degrees.
            glm::quat r = engine::math::euler(a * 57.29578f, 0, 0);
            // The block is centred on the tyre's surface, so half its 0.03 thickness is buried and
            // the tread reaches 0.015 beyond radius.
            b.add(*Mesh::box(vec3(width * 0.8f, 0.03f, 0.09f)), r * vec3(0, radius, 0), r, vec3(1.0f), pal::kRubber);
        }
    }
    // A bar across the rim shows the wheel turning.
    b.add(*Mesh::box(vec3(width + 0.025f, 0.05f, rim * 1.6f)), vec3(0.0f), pal::kDark);
    return b.build();
}

std::shared_ptr<const Mesh> buildCanister(float litres) {
    const vec3 s = canisterSize(litres);
    const vec4 paint = litres > 15.0f ? vec4(0.66f, 0.16f, 0.12f, 1) : vec4(0.38f, 0.44f, 0.26f, 1);
    engine::MeshBuilder b;
    auto box = Mesh::box(vec3(1.0f));
    // The body stops 0.06 short of the can's full height and is lowered by half that, which keeps
    // its base at -s.y / 2 and leaves the top strip for handles and spout.
    b.add(*box, vec3(0, -0.03f, 0), glm::quat(1, 0, 0, 0), vec3(s.x, s.y - 0.06f, s.z), paint);
    // The pressed X on both flanks.
    for (float side : {-1.0f, 1.0f})
        for (float a : {35.0f, -35.0f})
            b.add(*box, vec3(side * (s.x * 0.5f + 0.004f), -0.03f, 0), engine::math::euler(a, 0, 0),
                  vec3(0.01f, 0.03f, std::hypot(s.y, s.z) * 0.8f), paint * vec4(0.8f, 0.8f, 0.8f, 1));
    // Three handles on top and the spout with its cap at the front.
    for (float z : {-s.z * 0.3f, 0.0f, s.z * 0.3f})
        b.add(*box, vec3(0, s.y * 0.5f - 0.03f, z), glm::quat(1, 0, 0, 0), vec3(0.03f, 0.06f, 0.04f), paint);
    b.add(*box, vec3(0, s.y * 0.5f - 0.005f, 0), glm::quat(1, 0, 0, 0), vec3(0.03f, 0.015f, s.z * 0.7f), paint);
    b.add(*Mesh::cylinder(0.03f, 0.07f, 8), vec3(0, s.y * 0.5f - 0.03f, s.z * 0.5f - 0.035f), kIron);
    return b.build();
}

} // namespace

glm::vec3 engineSize(int kind) {
    EngineLook l = engineLook(kind);
    // The margins cover what sticks out of the block and must follow buildEngine by hand. Kind 0
    // is 0.08 + 0.32 + 0.21 = 0.61 high, just over its air cleaner's top at 0.605.
    return {l.block.x + (l.vee ? 0.14f : 0.1f), 0.08f + l.block.y + (kind == 2 ? 0.25f : 0.21f), l.block.z + 0.2f};
}

std::shared_ptr<const engine::Mesh> engineMesh(int kind) {
    static std::array<std::shared_ptr<const Mesh>, kEngineKinds> meshes;
    auto& m = meshes[static_cast<std::size_t>(((kind % kEngineKinds) + kEngineKinds) % kEngineKinds)];
    if (!m) m = buildEngine(kind);
    return m;
}

float partWheelWidth(bool offroad) { return offroad ? 0.26f : 0.2f; }

std::shared_ptr<const engine::Mesh> partWheelMesh(float radius, bool offroad) {
    static std::map<std::pair<float, bool>, std::shared_ptr<const Mesh>> meshes;
    // The key is the exact float, so radii that differ in the last digit get separate meshes. A
    // new key starts as a null pointer, which triggers the build below.
    auto& m = meshes[{radius, offroad}];
    if (!m) m = buildWheel(radius, offroad);
    return m;
}

glm::vec3 canisterSize(float litres) {
    // A 20-litre can is 0.17 x 0.46 x 0.35; smaller ones shrink by the cube root of the volume.
    float k = std::cbrt(std::max(litres, 1.0f) / 20.0f);
    // Five litres gives k = 0.63, a can of about 0.107 x 0.290 x 0.220. Anything under one litre,
    // zero and negatives included, takes the one-litre size, so the can never vanishes.
    return vec3(0.17f, 0.46f, 0.35f) * k;
}

std::shared_ptr<const engine::Mesh> canisterMesh(float litres) {
    static std::map<float, std::shared_ptr<const Mesh>> meshes;
    auto& m = meshes[litres];
    if (!m) m = buildCanister(litres);
    return m;
}

} // namespace content
