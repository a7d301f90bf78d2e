#include "content/art/OldCar.h"

#include "content/art/Palette.h"
#include "content/art/Shapes.h"
#include "content/art/WheelVisual.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace content {
namespace {

using engine::Mesh;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

const vec4 kGlass{0.20f, 0.25f, 0.29f, 1.0f};
const vec4 kChrome{0.78f, 0.78f, 0.74f, 1.0f};
const vec4 kRubber{0.10f, 0.10f, 0.10f, 1.0f};
const vec4 kLamp{0.98f, 0.95f, 0.80f, 1.0f};
const vec4 kTail{0.72f, 0.12f, 0.10f, 1.0f};
const vec4 kAmber{0.92f, 0.58f, 0.18f, 1.0f};
const vec4 kVinyl{0.30f, 0.22f, 0.18f, 1.0f};
const vec4 kPlate{0.92f, 0.92f, 0.88f, 1.0f};

struct Look {
    vec4 paint;
    bool estate;
    float rust; // how much bare rust shows, 0..1
};

Look lookOf(int variant) {
    static const std::array<Look, kOldCarVariants> looks{{
        {{0.84f, 0.78f, 0.62f, 1.0f}, false, 0.6f},
        {{0.55f, 0.67f, 0.73f, 1.0f}, false, 0.3f},
        {{0.62f, 0.27f, 0.23f, 1.0f}, true, 0.5f},
        {{0.50f, 0.54f, 0.37f, 1.0f}, false, 0.8f},
    }};
    return looks[static_cast<std::size_t>(((variant % kOldCarVariants) + kOldCarVariants) % kOldCarVariants)];
}

class Body {
public:
    void box(vec3 c, vec3 s, vec4 color) { b_.add(*unit_, c, glm::quat(1, 0, 0, 0), s, color); }
    void mesh(const Mesh& m, const glm::mat4& t, vec4 color) { b_.add(m, t, color); }
    void beam(vec3 a, vec3 c, float t, vec4 color) { b_.add(*unit_, content::beam(a, c, t), color); }
    // A round lamp facing along dir (+1 front, -1 back).
    void lamp(vec3 at, float r, float dir, vec4 color) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(engine::math::euler(90, 0, 0));
        b_.add(*Mesh::cylinder(r + 0.015f, 0.03f, 10), m, kChrome);
        b_.add(*Mesh::cylinder(r, 0.04f, 10), glm::translate(glm::mat4(1.0f), vec3(0, 0, dir * 0.005f)) * m, color);
    }
    std::shared_ptr<Mesh> build() const { return b_.build(); }

private:
    engine::MeshBuilder b_;
    std::shared_ptr<Mesh> unit_ = Mesh::box(vec3(1.0f));
};

std::shared_ptr<const Mesh> bodyMesh(const Look& look) {
    Body b;
    const vec4 paint = look.paint;
    const vec4 paintShade = paint * vec4(0.9f, 0.9f, 0.9f, 1.0f);
    const float w = 1.72f, hw = w * 0.5f;
    const float sill = 0.12f, arch = 0.62f, belt = 0.92f, roof = 1.47f;
    const float front = 2.05f, rear = -2.05f;
    // Lower body between and beyond the wheel arches (front wheel at z 1.3, rear at -1.25).
    b.box(vec3(0, (sill + arch) * 0.5f, 0.02f), vec3(w, arch - sill, 1.74f), paint);
    b.box(vec3(0, (sill + 0.08f + arch) * 0.5f, 1.88f), vec3(w, arch - sill - 0.08f, 0.34f), paint);
    b.box(vec3(0, (sill + 0.08f + arch) * 0.5f, -1.86f), vec3(w, arch - sill - 0.08f, 0.38f), paint);
    // Upper body to the belt line, the whole length; dark arch liners hide the inside.
    b.box(vec3(0, (arch + belt) * 0.5f, 0), vec3(w, belt - arch, front - rear), paint);
    for (float z : {1.3f, -1.25f}) b.box(vec3(0, 0.5f, z), vec3(w - 0.3f, 0.3f, 0.8f), pal::kDark);
    // Hood and trunk lids, a touch proud with a shut line.
    b.box(vec3(0, belt + 0.01f, 1.42f), vec3(w - 0.08f, 0.02f, 1.2f), paintShade);
    if (!look.estate) b.box(vec3(0, belt + 0.015f, -1.62f), vec3(w - 0.08f, 0.03f, 0.8f), paintShade);
    // The glasshouse: glass all round, then roof and pillars in paint over it.
    const float gz0 = look.estate ? -1.98f : -1.2f, gz1 = 0.8f;       // at the belt
    const float tz0 = look.estate ? -1.95f : -0.95f, tz1 = 0.32f;     // under the roof
    const float gw = 1.6f * 0.5f, tw = 1.38f * 0.5f;
    b.mesh(*hexahedron({vec3(-gw, belt, gz0), vec3(gw, belt, gz0), vec3(gw, belt, gz1), vec3(-gw, belt, gz1)},
                       {vec3(-tw, roof, tz0), vec3(tw, roof, tz0), vec3(tw, roof, tz1), vec3(-tw, roof, tz1)}),
           glm::mat4(1.0f), kGlass);
    b.box(vec3(0, roof + 0.03f, (tz0 + tz1) * 0.5f), vec3(2 * tw + 0.06f, 0.07f, tz1 - tz0 + 0.08f), paint);
    const float bz = -0.28f; // the B pillar, between the doors
    for (float s : {-1.0f, 1.0f}) {
        b.beam(vec3(s * gw, belt, gz1), vec3(s * tw, roof, tz1), 0.09f, paint);
        b.beam(vec3(s * gw, belt, bz), vec3(s * tw, roof, bz + 0.02f), 0.1f, paint);
        b.beam(vec3(s * gw, belt, gz0), vec3(s * tw, roof, tz0), look.estate ? 0.1f : 0.2f, paint);
        if (look.estate) b.beam(vec3(s * gw, belt, -1.15f), vec3(s * tw, roof, -1.12f), 0.09f, paint);
        // Chrome belt strip, door shut lines and handles.
        b.box(vec3(s * (hw + 0.005f), belt - 0.02f, 0), vec3(0.02f, 0.03f, front - rear - 0.3f), kChrome);
        for (float z : {0.82f, bz, -1.18f}) b.box(vec3(s * (hw + 0.004f), (sill + belt) * 0.5f + 0.05f, z), vec3(0.01f, 0.62f, 0.02f), pal::kDark);
        for (float z : {0.1f, -0.95f}) b.box(vec3(s * (hw + 0.015f), belt - 0.1f, z), vec3(0.03f, 0.04f, 0.16f), kChrome);
        // A mirror on the front door.
        b.box(vec3(s * (hw + 0.08f), belt + 0.1f, 0.7f), vec3(0.14f, 0.09f, 0.05f), kChrome);
        // Rust along the sills and round the rear arch.
        if (look.rust > 0.0f) {
            b.box(vec3(s * (hw + 0.006f), sill + 0.06f, -0.3f), vec3(0.01f, 0.1f, 0.9f * look.rust + 0.3f), pal::kRustDark);
            b.box(vec3(s * (hw + 0.006f), arch - 0.04f, -1.7f), vec3(0.01f, 0.12f, 0.25f * look.rust + 0.1f), pal::kRust);
        }
    }
    // Front: grille, twin round headlights, indicators, chrome bumper with overriders, plate.
    b.box(vec3(0, 0.72f, front + 0.005f), vec3(0.86f, 0.24f, 0.02f), pal::kDark);
    for (float y : {0.64f, 0.72f, 0.80f}) b.box(vec3(0, y, front + 0.02f), vec3(0.86f, 0.02f, 0.02f), kChrome);
    for (float s : {-1.0f, 1.0f}) {
        b.lamp(vec3(s * 0.56f, 0.72f, front + 0.01f), 0.085f, 1.0f, kLamp);
        b.lamp(vec3(s * 0.74f, 0.72f, front + 0.01f), 0.085f, 1.0f, kLamp);
        b.box(vec3(s * 0.68f, 0.52f, front + 0.01f), vec3(0.16f, 0.06f, 0.03f), kAmber);
        b.box(vec3(s * 0.62f, 0.75f, rear - 0.01f), vec3(0.34f, 0.14f, 0.03f), kTail);
        b.box(vec3(s * 0.40f, 0.75f, rear - 0.01f), vec3(0.1f, 0.14f, 0.03f), kAmber);
        b.box(vec3(s * 0.42f, 0.4f, front + 0.14f), vec3(0.06f, 0.18f, 0.06f), kChrome);
        b.box(vec3(s * 0.42f, 0.4f, rear - 0.14f), vec3(0.06f, 0.18f, 0.06f), kChrome);
    }
    b.box(vec3(0, 0.38f, front + 0.08f), vec3(w + 0.04f, 0.12f, 0.12f), kChrome);
    b.box(vec3(0, 0.38f, rear - 0.08f), vec3(w + 0.04f, 0.12f, 0.12f), kChrome);
    b.box(vec3(0, 0.5f, front + 0.02f), vec3(0.5f, 0.11f, 0.02f), kPlate);
    b.box(vec3(0, 0.55f, rear - 0.02f), vec3(0.5f, 0.11f, 0.02f), kPlate);
    if (look.estate) b.box(vec3(0, (belt + roof) * 0.5f, -1.99f), vec3(1.2f, 0.32f, 0.02f), kGlass);
    // Roof rack on the estate, a chrome trim on the sedans' trunk.
    if (look.estate) {
        for (float s : {-1.0f, 1.0f}) b.box(vec3(s * 0.55f, roof + 0.1f, -0.8f), vec3(0.04f, 0.04f, 1.9f), kChrome);
        for (float z : {-1.6f, -0.8f, 0.0f}) b.box(vec3(0, roof + 0.1f, z), vec3(1.1f, 0.03f, 0.04f), kChrome);
    } else {
        b.box(vec3(0, 0.86f, rear - 0.004f), vec3(1.0f, 0.03f, 0.01f), kChrome);
    }
    // The cockpit seen from the driver's seat: dashboard, steering wheel, seat backs.
    b.box(vec3(0, belt + 0.08f, 0.6f), vec3(1.5f, 0.16f, 0.3f), kVinyl);
    b.box(vec3(-0.35f, belt + 0.17f, 0.62f), vec3(0.3f, 0.04f, 0.12f), pal::kDark);
    // A thin-rimmed wheel with three spokes, tilted back towards the driver.
    const vec3 hub(-0.35f, 1.08f, 0.4f);
    const glm::quat tilt = engine::math::euler(-25, 0, 0);
    const float rim = 0.19f;
    for (int i = 0; i < 12; ++i) {
        float a0 = static_cast<float>(i) * 0.5235988f, a1 = static_cast<float>(i + 1) * 0.5235988f;
        b.beam(hub + tilt * vec3(rim * std::cos(a0), rim * std::sin(a0), 0), hub + tilt * vec3(rim * std::cos(a1), rim * std::sin(a1), 0),
               0.025f, pal::kDark);
    }
    for (float a : {0.0f, 3.1415927f, 4.712389f})
        b.beam(hub, hub + tilt * vec3(rim * std::cos(a), rim * std::sin(a), 0), 0.02f, pal::kDark);
    b.beam(hub, vec3(-0.35f, belt + 0.05f, 0.62f), 0.05f, pal::kDark);
    for (float x : {-0.38f, 0.38f}) b.box(vec3(x, belt + 0.25f, -0.55f), vec3(0.6f, 0.5f, 0.1f), kVinyl);
    b.box(vec3(0, belt + 0.22f, -1.35f), vec3(1.45f, 0.44f, 0.1f), kVinyl);
    return b.build();
}

std::shared_ptr<const Mesh> wheelMesh() {
    static const std::shared_ptr<const Mesh> wheel = [] {
        engine::MeshBuilder b;
        glm::mat4 axle = glm::mat4_cast(engine::math::euler(0, 0, 90)); // cylinders stand on x
        b.add(*Mesh::cylinder(0.33f, 0.2f, 14), axle, kRubber);
        b.add(*Mesh::cylinder(0.21f, 0.21f, 12), axle, vec4(0.62f, 0.62f, 0.6f, 1));
        b.add(*Mesh::cylinder(0.1f, 0.24f, 10), axle, kChrome);
        // A bar across the rim shows the wheel turning.
        b.add(*Mesh::box(vec3(0.225f, 0.05f, 0.34f)), vec3(0.0f), pal::kDark);
        return b.build();
    }();
    return wheel;
}

} // namespace

void dressOldCar(engine::GameObject* carRoot, int variant) {
    if (!carRoot) {
        engine::Log::error("dressOldCar: no car");
        return;
    }
    static std::array<std::shared_ptr<const Mesh>, kOldCarVariants> bodies;
    const Look look = lookOf(variant);
    auto& body = bodies[static_cast<std::size_t>(((variant % kOldCarVariants) + kOldCarVariants) % kOldCarVariants)];
    if (!body) body = bodyMesh(look);

    engine::Engine& e = carRoot->engine();
    engine::Engine::BuildScope scope(e);
    engine::GameObject* shell = e.createObject("CarBody", carRoot);
    shell->setLayer(carRoot->layer());
    shell->transform().setLocalPosition(vec3(0.0f));
    shell->addComponent<engine::MeshRenderer>(body);
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        engine::Transform* hub = carRoot->transform().find(name);
        if (!hub) continue;
        engine::GameObject* wheel = e.createObject("Wheel", &hub->gameObject());
        wheel->setLayer(carRoot->layer());
        wheel->addComponent<engine::MeshRenderer>(wheelMesh());
        wheel->addComponent<WheelVisual>();
    }
}

} // namespace content
