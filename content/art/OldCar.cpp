#include "content/art/OldCar.h"

#include "content/art/Palette.h"
#include "content/art/Shapes.h"
#include "content/art/WheelVisual.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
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
const vec4 kLamp{0.98f, 0.95f, 0.80f, 1.0f};
const vec4 kTail{0.72f, 0.12f, 0.10f, 1.0f};
const vec4 kAmber{0.92f, 0.58f, 0.18f, 1.0f};
const vec4 kVinyl{0.30f, 0.22f, 0.18f, 1.0f};
const vec4 kPlate{0.92f, 0.92f, 0.88f, 1.0f};
const vec4 kBand{0.45f, 0.55f, 0.52f, 1.0f};

// The body's measures (metres, car space), shared by every body: the wheelbase, the front end,
// the front doors, the hood and the engine bay are the same on all of them.
constexpr float kW = 1.72f, kHW = kW * 0.5f;
constexpr float kSill = 0.12f, kArch = 0.62f, kBelt = 0.92f;
constexpr float kFront = 2.05f;
constexpr float kDoorFront = 0.82f, kDoorBack = -0.28f, kRearDoorBack = -1.18f;
// The glasshouse's half width at the belt and where the windscreen starts.
constexpr float kGlassHW = 0.8f;
constexpr float kGlassFrontZ = 0.8f;
// The pickup's cab ends here; its bed runs from here to the tail, its sides up to kBedTop.
constexpr float kCabBack = -0.66f;
constexpr float kBedTop = kBelt + 0.06f;

struct Look {
    vec4 paint;
    OldCarBody body;
    float rust;       // how much bare rust shows, 0..1
    float roof;       // roof height
    float topHW;      // half width under the roof
    float topFrontZ;  // where the roof meets the windscreen
    float topRearZ;   // where the roof ends
    float glassRearZ; // where the glasshouse meets the belt at the back
    float rear;       // the tail
    bool fourDoor;    // rear doors' shut lines and handles
    bool sideGlass;   // windows behind the front doors (else painted panels, or none)
};

int wrapVariant(int variant) { return ((variant % kOldCarVariants) + kOldCarVariants) % kOldCarVariants; }

Look lookOf(int variant) {
    using B = OldCarBody;
    static const std::array<Look, kOldCarVariants> looks{{
        {{0.84f, 0.78f, 0.62f, 1.0f}, B::Sedan, 0.6f, 1.47f, 0.69f, 0.32f, -0.95f, -1.2f, -2.05f, true, true},
        {{0.55f, 0.67f, 0.73f, 1.0f}, B::Coupe, 0.3f, 1.37f, 0.68f, 0.2f, -0.45f, -1.22f, -2.05f, false, true},
        {{0.62f, 0.27f, 0.23f, 1.0f}, B::Estate, 0.5f, 1.47f, 0.69f, 0.32f, -1.95f, -1.98f, -2.05f, true, true},
        {{0.50f, 0.54f, 0.37f, 1.0f}, B::Pickup, 0.8f, 1.5f, 0.72f, 0.32f, kCabBack, kCabBack, -2.05f, false, false},
        {{0.86f, 0.60f, 0.20f, 1.0f}, B::Hatchback, 0.5f, 1.45f, 0.69f, 0.3f, -1.42f, -1.78f, -1.85f, false, true},
        {{0.80f, 0.82f, 0.74f, 1.0f}, B::Van, 0.7f, 1.88f, 0.8f, 0.5f, -1.98f, -1.98f, -2.05f, true, false},
    }};
    return looks[static_cast<std::size_t>(wrapVariant(variant))];
}

bool hasTrunk(const Look& l) { return l.body == OldCarBody::Sedan || l.body == OldCarBody::Coupe; }
bool isPickup(const Look& l) { return l.body == OldCarBody::Pickup; }
// Where a tailgate hinged under the roof meets the roof: the hatchback's slopes forward.
float tailgateTopZ(const Look& l) { return l.body == OldCarBody::Hatchback ? l.topRearZ - 0.01f : l.rear + 0.08f; }

class Body {
public:
    // Everything added is moved by -origin: panels are built in car space and kept in their
    // hinge's space.
    explicit Body(vec3 origin = vec3(0.0f)) : origin_(origin) {}
    void box(vec3 c, vec3 s, vec4 color) { b_.add(*unit_, c - origin_, glm::quat(1, 0, 0, 0), s, color); }
    void mesh(const Mesh& m, const glm::mat4& t, vec4 color) {
        b_.add(m, glm::translate(glm::mat4(1.0f), -origin_) * t, color);
    }
    void beam(vec3 a, vec3 c, float t, vec4 color) { b_.add(*unit_, content::beam(a - origin_, c - origin_, t), color); }
    // A one-sided pane seen from the `outward` side (glass: from inside the car it is not drawn,
    // so the driver sees through it).
    void pane(vec3 a, vec3 b, vec3 c, vec3 d, vec3 outward, vec4 color) {
        std::vector<engine::Vertex> v{{a - origin_, color}, {b - origin_, color}, {c - origin_, color}, {d - origin_, color}};
        bool along = glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f;
        std::vector<std::uint32_t> idx = along ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2};
        b_.add(Mesh(std::move(v), std::move(idx)), glm::mat4(1.0f));
    }
    // A round lamp facing along dir (+1 front, -1 back).
    void lamp(vec3 at, float r, float dir, vec4 color) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at - origin_) * glm::mat4_cast(engine::math::euler(90, 0, 0));
        b_.add(*Mesh::cylinder(r + 0.015f, 0.03f, 10), m, pal::kChrome);
        b_.add(*Mesh::cylinder(r, 0.04f, 10), glm::translate(glm::mat4(1.0f), vec3(0, 0, dir * 0.005f)) * m, color);
    }
    std::shared_ptr<Mesh> build() const { return b_.build(); }

private:
    vec3 origin_;
    engine::MeshBuilder b_;
    std::shared_ptr<Mesh> unit_ = Mesh::box(vec3(1.0f));
};

vec4 shade(vec4 c) { return c * vec4(0.9f, 0.9f, 0.9f, 1.0f); }

// Tail lights, indicators and the chrome trim at the back: on the body of a car with a trunk,
// on the tailgate of the others.
void rearLights(Body& b, const Look& look) {
    const bool wide = hasTrunk(look);
    const float z = look.rear - 0.01f;
    const float lx = wide ? 0.62f : 0.5f, ax = wide ? 0.40f : 0.28f, lw = wide ? 0.34f : 0.26f;
    for (float s : {-1.0f, 1.0f}) {
        b.box(vec3(s * lx, 0.75f, z), vec3(lw, 0.14f, 0.03f), kTail);
        b.box(vec3(s * ax, 0.75f, z), vec3(0.1f, 0.14f, 0.03f), kAmber);
    }
    b.box(vec3(0, 0.86f, look.rear - 0.004f), vec3(wide ? 1.0f : 0.9f, 0.03f, 0.01f), pal::kChrome);
}

// Behind the front doors below the belt: a trunk tub, a load floor under a tailgate, or the
// pickup's open bed with its corner posts and tail lamps.
void rearBody(Body& b, const Look& look) {
    const vec4 paint = look.paint;
    const float rear = look.rear;
    if (isPickup(look)) {
        b.box(vec3(0, (kArch + kBelt) * 0.5f, (kCabBack + kDoorBack) * 0.5f), vec3(kW, kBelt - kArch, kDoorBack - kCabBack), paint);
        b.box(vec3(0, kArch + 0.02f, (kCabBack + rear) * 0.5f), vec3(kW - 0.16f, 0.04f, kCabBack - rear), vec4(0.3f, 0.27f, 0.22f, 1.0f));
        for (float s : {-1.0f, 1.0f}) {
            b.box(vec3(s * (kHW - 0.04f), (kArch + kBedTop) * 0.5f, (kCabBack + rear) * 0.5f), vec3(0.08f, kBedTop - kArch, kCabBack - rear), paint);
            b.box(vec3(s * (kHW - 0.04f), kBedTop + 0.01f, (kCabBack + rear) * 0.5f), vec3(0.1f, 0.02f, kCabBack - rear), pal::kDark);
            b.box(vec3(s * 0.77f, (kArch + kBedTop) * 0.5f, rear + 0.04f), vec3(0.18f, kBedTop - kArch, 0.08f), paint);
            b.box(vec3(s * 0.77f, 0.82f, rear - 0.005f), vec3(0.12f, 0.2f, 0.03f), kTail);
            b.box(vec3(s * 0.77f, 0.68f, rear - 0.005f), vec3(0.12f, 0.06f, 0.03f), kAmber);
        }
        return;
    }
    const float tubFront = hasTrunk(look) ? -1.22f : rear + 0.06f;
    b.box(vec3(0, (kArch + kBelt) * 0.5f, (tubFront + kDoorBack) * 0.5f), vec3(kW, kBelt - kArch, kDoorBack - tubFront), paint);
    if (!hasTrunk(look)) return;
    for (float s : {-1.0f, 1.0f})
        b.box(vec3(s * (kHW - 0.04f), (kArch + kBelt) * 0.5f, (rear + tubFront) * 0.5f), vec3(0.08f, kBelt - kArch, tubFront - rear), paint);
    b.box(vec3(0, (kArch + kBelt) * 0.5f, rear + 0.04f), vec3(kW, kBelt - kArch, 0.08f), paint);
    b.box(vec3(0, kArch + 0.02f, (rear + tubFront) * 0.5f), vec3(kW - 0.16f, 0.04f, tubFront - rear - 0.08f), pal::kDark);
    rearLights(b, look);
}

// Above the belt behind the front doors: the side windows (or the van's painted sides), the
// rear window of a car with a trunk, the pickup's cab wall with its little window.
void glasshouse(Body& b, const Look& look) {
    const vec4 paint = look.paint;
    const float roof = look.roof, thw = look.topHW, gz0 = look.glassRearZ, tz0 = look.topRearZ;
    b.pane(vec3(-kGlassHW, kBelt, kGlassFrontZ), vec3(kGlassHW, kBelt, kGlassFrontZ), vec3(thw, roof, look.topFrontZ),
           vec3(-thw, roof, look.topFrontZ), vec3(0, 0.6f, 1), kGlass);
    if (hasTrunk(look))
        b.pane(vec3(-kGlassHW, kBelt, gz0), vec3(kGlassHW, kBelt, gz0), vec3(thw, roof, tz0), vec3(-thw, roof, tz0), vec3(0, 0.5f, -1),
               kGlass);
    for (float s : {-1.0f, 1.0f}) {
        if (look.sideGlass)
            b.pane(vec3(s * kGlassHW, kBelt, kDoorBack), vec3(s * kGlassHW, kBelt, gz0), vec3(s * thw, roof, tz0),
                   vec3(s * thw, roof, kDoorBack + 0.02f), vec3(s, 0.3f, 0), kGlass);
        else if (look.body == OldCarBody::Van)
            b.box(vec3(s * (kGlassHW - 0.02f), (kBelt + roof) * 0.5f, (gz0 + kDoorBack) * 0.5f), vec3(0.04f, roof - kBelt, kDoorBack - gz0), paint);
    }
    if (isPickup(look)) {
        b.box(vec3(0, (kBelt + roof) * 0.5f, kCabBack + 0.03f), vec3(2 * thw + 0.1f, roof - kBelt, 0.06f), paint);
        b.pane(vec3(-0.45f, kBelt + 0.12f, kCabBack - 0.005f), vec3(0.45f, kBelt + 0.12f, kCabBack - 0.005f),
               vec3(0.45f, roof - 0.1f, kCabBack - 0.005f), vec3(-0.45f, roof - 0.1f, kCabBack - 0.005f), vec3(0, 0, -1), kGlass);
    }
    if (look.body == OldCarBody::Van)
        for (float s : {-1.0f, 1.0f}) // the rear corners beside the tailgate
            b.box(vec3(s * 0.74f, (kBelt + roof) * 0.5f, look.rear + 0.04f), vec3(0.14f, roof - kBelt, 0.08f), paint);
}

std::shared_ptr<const Mesh> bodyMesh(const Look& look) {
    Body b;
    const vec4 paint = look.paint;
    const float roof = look.roof, thw = look.topHW, rear = look.rear;
    const float gz0 = look.glassRearZ, tz0 = look.topRearZ;
    // Floor pan, seen through the open doors, and the sills under them.
    b.box(vec3(0, 0.21f, (kFront + rear) * 0.5f), vec3(kW - 0.1f, 0.18f, kFront - rear - 0.1f), pal::kDark);
    for (float s : {-1.0f, 1.0f}) b.box(vec3(s * (kHW - 0.03f), 0.16f, (kDoorFront + kDoorBack) * 0.5f), vec3(0.06f, 0.08f, 1.12f), paint);
    // Lower body: ahead of the front door to the front wheel, between the rear door and the rear
    // wheel, and the ends beyond the wheel arches (front wheel at z 1.3, rear at -1.25).
    for (float s : {-1.0f, 1.0f}) b.box(vec3(s * 0.71f, (kSill + kArch) * 0.5f, 0.855f), vec3(0.3f, kArch - kSill, 0.07f), paint);
    b.box(vec3(0, (kSill + kArch) * 0.5f, (-0.85f + kDoorBack) * 0.5f), vec3(kW, kArch - kSill, kDoorBack + 0.85f), paint);
    b.box(vec3(0, (kSill + 0.08f + kArch) * 0.5f, 1.88f), vec3(kW, kArch - kSill - 0.08f, 0.34f), paint);
    b.box(vec3(0, (kSill + 0.08f + kArch) * 0.5f, (rear - 1.67f) * 0.5f), vec3(kW, kArch - kSill - 0.08f, -1.67f - rear), paint);
    for (float z : {1.3f, -1.25f}) b.box(vec3(0, 0.5f, z), vec3(kW - 0.3f, 0.3f, 0.8f), pal::kDark);
    // The engine bay under the hood: wings, front panel, cowl, a dark pit with the radiator.
    for (float s : {-1.0f, 1.0f}) {
        b.box(vec3(s * (kHW - 0.04f), (kArch + kBelt) * 0.5f, (kDoorFront + kFront) * 0.5f), vec3(0.08f, kBelt - kArch, kFront - kDoorFront), paint);
        b.box(vec3(s * 0.67f, 0.62f, 1.42f), vec3(0.22f, 0.58f, 1.06f), pal::kDark);
    }
    b.box(vec3(0, (kArch + kBelt) * 0.5f, kFront - 0.04f), vec3(kW, kBelt - kArch, 0.08f), paint);
    b.box(vec3(0, (kArch + kBelt) * 0.5f, kDoorFront + 0.04f), vec3(kW, kBelt - kArch, 0.08f), paint);
    b.box(vec3(0, 0.29f, 1.42f), vec3(1.12f, 0.08f, 1.06f), pal::kDark);
    b.box(vec3(0, 0.63f, 1.91f), vec3(1.0f, 0.44f, 0.06f), vec4(0.22f, 0.22f, 0.22f, 1.0f));
    rearBody(b, look);
    // The cabin seen through the doors: seats, a rear bench (the pickup's cab has none) and a
    // lower dashboard.
    for (float x : {-0.38f, 0.38f}) {
        b.box(vec3(x, 0.4f, -0.2f), vec3(0.55f, 0.2f, 0.6f), kVinyl);
        b.box(vec3(x, 0.93f, -0.55f), vec3(0.55f, 0.96f, 0.12f), kVinyl);
    }
    if (look.body == OldCarBody::Coupe) { // a low bench under the fastback
        b.box(vec3(0, 0.62f, -0.8f), vec3(1.45f, 0.2f, 0.5f), kVinyl);
        b.box(vec3(0, 0.78f, -1.1f), vec3(1.45f, 0.32f, 0.1f), kVinyl);
    } else if (!isPickup(look)) {
        b.box(vec3(0, 0.62f, -0.95f), vec3(1.45f, 0.2f, 0.6f), kVinyl);
        b.box(vec3(0, 0.9f, -1.35f), vec3(1.45f, 0.8f, 0.1f), kVinyl);
    }
    b.box(vec3(0, 0.7f, 0.74f), vec3(1.5f, 0.4f, 0.1f), pal::kDark);
    glasshouse(b, look);
    // Roof and pillars in paint.
    b.box(vec3(0, roof + 0.03f, (tz0 + look.topFrontZ) * 0.5f), vec3(2 * thw + 0.06f, 0.07f, look.topFrontZ - tz0 + 0.08f), paint);
    const float bz = kDoorBack; // the B pillar, between the doors
    const float cPillar = hasTrunk(look) ? (look.body == OldCarBody::Coupe ? 0.12f : 0.2f) : 0.1f;
    for (float s : {-1.0f, 1.0f}) {
        b.beam(vec3(s * kGlassHW, kBelt, kGlassFrontZ), vec3(s * thw, roof, look.topFrontZ), 0.09f, paint);
        b.beam(vec3(s * kGlassHW, kBelt, bz), vec3(s * thw, roof, bz + 0.02f), 0.1f, paint);
        b.beam(vec3(s * kGlassHW, kBelt, gz0), vec3(s * thw, roof, tz0), cPillar, paint);
        if (look.body == OldCarBody::Estate) b.beam(vec3(s * kGlassHW, kBelt, -1.15f), vec3(s * thw, roof, -1.12f), 0.09f, paint);
        // Chrome belt strip, the rear door's shut lines and handle.
        b.box(vec3(s * (kHW + 0.005f), kBelt - 0.02f, (kDoorFront + kFront - 0.15f) * 0.5f), vec3(0.02f, 0.03f, kFront - 0.15f - kDoorFront), pal::kChrome);
        b.box(vec3(s * (kHW + 0.005f), kBelt - 0.02f, (kDoorBack + rear + 0.15f) * 0.5f), vec3(0.02f, 0.03f, kDoorBack - rear - 0.15f), pal::kChrome);
        b.box(vec3(s * (kHW + 0.004f), (kSill + kBelt) * 0.5f + 0.05f, bz - 0.01f), vec3(0.01f, 0.62f, 0.02f), pal::kDark);
        if (look.fourDoor) {
            b.box(vec3(s * (kHW + 0.004f), (kSill + kBelt) * 0.5f + 0.05f, kRearDoorBack), vec3(0.01f, 0.62f, 0.02f), pal::kDark);
            b.box(vec3(s * (kHW + 0.015f), kBelt - 0.1f, -0.95f), vec3(0.03f, 0.04f, 0.16f), pal::kChrome);
        }
        // Rust along the sills and round the rear arch.
        if (look.rust > 0.0f) {
            b.box(vec3(s * (kHW + 0.006f), kSill + 0.04f, -0.3f), vec3(0.01f, 0.06f, 0.9f * look.rust + 0.3f), pal::kRustDark);
            b.box(vec3(s * (kHW + 0.006f), kArch - 0.04f, -1.62f), vec3(0.01f, 0.12f, 0.25f * look.rust + 0.1f), pal::kRust);
        }
    }
    // The van's band of a second colour along its tall sides.
    if (look.body == OldCarBody::Van)
        for (float s : {-1.0f, 1.0f})
            b.box(vec3(s * (kGlassHW + 0.005f), kBelt + 0.28f, (gz0 + kDoorBack) * 0.5f), vec3(0.01f, 0.16f, kDoorBack - gz0 - 0.1f), kBand);
    // The filler cap on the left rear wing.
    b.mesh(*Mesh::cylinder(0.05f, 0.02f, 10), glm::translate(glm::mat4(1.0f), kOldCarFuelCap) * glm::mat4_cast(engine::math::euler(0, 0, 90)),
           pal::kChrome);
    // Front: grille, round headlights (twin on the cars, one big each side on the working
    // bodies), indicators, chrome bumpers with overriders, plates.
    const bool working = isPickup(look) || look.body == OldCarBody::Van;
    b.box(vec3(0, 0.72f, kFront + 0.005f), vec3(working ? 1.0f : 0.86f, 0.24f, 0.02f), pal::kDark);
    for (float y : {0.64f, 0.72f, 0.80f}) b.box(vec3(0, y, kFront + 0.02f), vec3(working ? 1.0f : 0.86f, 0.02f, 0.02f), pal::kChrome);
    for (float s : {-1.0f, 1.0f}) {
        if (working) {
            b.lamp(vec3(s * 0.66f, 0.72f, kFront + 0.01f), 0.11f, 1.0f, kLamp);
        } else {
            b.lamp(vec3(s * 0.56f, 0.72f, kFront + 0.01f), 0.085f, 1.0f, kLamp);
            b.lamp(vec3(s * 0.74f, 0.72f, kFront + 0.01f), 0.085f, 1.0f, kLamp);
        }
        b.box(vec3(s * 0.68f, 0.52f, kFront + 0.01f), vec3(0.16f, 0.06f, 0.03f), kAmber);
        b.box(vec3(s * 0.42f, 0.4f, kFront + 0.14f), vec3(0.06f, 0.18f, 0.06f), pal::kChrome);
        b.box(vec3(s * 0.42f, 0.4f, rear - 0.14f), vec3(0.06f, 0.18f, 0.06f), pal::kChrome);
    }
    b.box(vec3(0, 0.38f, kFront + 0.08f), vec3(kW + 0.04f, 0.12f, 0.12f), pal::kChrome);
    b.box(vec3(0, 0.38f, rear - 0.08f), vec3(kW + 0.04f, 0.12f, 0.12f), working ? pal::kDark : pal::kChrome);
    b.box(vec3(0, 0.5f, kFront + 0.02f), vec3(0.5f, 0.11f, 0.02f), kPlate);
    if (hasTrunk(look)) b.box(vec3(0, 0.55f, rear - 0.02f), vec3(0.5f, 0.11f, 0.02f), kPlate);
    // Roof rack on the estate.
    if (look.body == OldCarBody::Estate) {
        for (float s : {-1.0f, 1.0f}) b.box(vec3(s * 0.55f, roof + 0.1f, -0.8f), vec3(0.04f, 0.04f, 1.9f), pal::kChrome);
        for (float z : {-1.6f, -0.8f, 0.0f}) b.box(vec3(0, roof + 0.1f, z), vec3(1.1f, 0.03f, 0.04f), pal::kChrome);
    }
    // The cockpit seen from the driver's seat: dashboard, steering wheel.
    b.box(vec3(0, kBelt + 0.08f, 0.6f), vec3(1.5f, 0.16f, 0.3f), kVinyl);
    b.box(vec3(-0.35f, kBelt + 0.17f, 0.62f), vec3(0.3f, 0.04f, 0.12f), pal::kDark);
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
    b.beam(hub, vec3(-0.35f, kBelt + 0.05f, 0.62f), 0.05f, pal::kDark);
    return b.build();
}

// A front door of side s (-1 left, +1 right): skin, inner trim, window, handle, mirror, chrome.
std::shared_ptr<const Mesh> doorMesh(const Look& look, float s, vec3 hinge) {
    Body b(hinge);
    const float z = (kDoorFront + kDoorBack) * 0.5f, len = kDoorFront - kDoorBack - 0.02f;
    b.box(vec3(s * (kHW - 0.015f), (0.14f + kBelt) * 0.5f, z), vec3(0.03f, kBelt - 0.14f, len), look.paint);
    b.box(vec3(s * (kHW - 0.045f), (0.18f + kBelt) * 0.5f, z), vec3(0.03f, kBelt - 0.22f, len - 0.06f), kVinyl);
    b.pane(vec3(s * kGlassHW, kBelt, kDoorBack + 0.02f), vec3(s * kGlassHW, kBelt, kGlassFrontZ - 0.02f),
           vec3(s * look.topHW, look.roof - 0.02f, look.topFrontZ - 0.01f), vec3(s * look.topHW, look.roof - 0.02f, kDoorBack + 0.03f),
           vec3(s, 0.3f, 0), kGlass);
    b.box(vec3(s * (kHW + 0.005f), kBelt - 0.02f, z), vec3(0.02f, 0.03f, len), pal::kChrome);
    b.box(vec3(s * (kHW + 0.015f), kBelt - 0.1f, 0.1f), vec3(0.03f, 0.04f, 0.16f), pal::kChrome);
    b.box(vec3(s * (kHW + 0.08f), kBelt + 0.1f, 0.7f), vec3(0.14f, 0.09f, 0.05f), pal::kChrome);
    return b.build();
}

std::shared_ptr<const Mesh> hoodMesh(const Look& look, vec3 hinge) {
    Body b(hinge);
    b.box(vec3(0, kBelt + 0.015f, (kDoorFront + 0.03f + kFront - 0.03f) * 0.5f), vec3(kW - 0.08f, 0.03f, kFront - kDoorFront - 0.06f), shade(look.paint));
    b.box(vec3(0, kBelt - 0.005f, 1.43f), vec3(kW - 0.3f, 0.01f, 1.0f), pal::kDark);
    return b.build();
}

std::shared_ptr<const Mesh> trunkMesh(const Look& look, vec3 hinge) {
    Body b(hinge);
    b.box(vec3(0, kBelt + 0.015f, -1.61f), vec3(kW - 0.08f, 0.03f, 0.8f), shade(look.paint));
    b.box(vec3(0, kBelt - 0.005f, -1.61f), vec3(kW - 0.3f, 0.01f, 0.7f), pal::kDark);
    return b.build();
}

// A tailgate hinged under the roof: a painted lower panel with the lights and plate, the rear
// window above it (sloping forward on the hatchback).
std::shared_ptr<const Mesh> tailgateMesh(const Look& look, vec3 hinge) {
    Body b(hinge);
    const float z = look.rear + 0.025f, top = tailgateTopZ(look), roof = look.roof;
    b.box(vec3(0, (kArch + kBelt) * 0.5f, z), vec3(1.36f, kBelt - kArch, 0.05f), look.paint);
    b.pane(vec3(-0.62f, kBelt, look.rear + 0.05f), vec3(0.62f, kBelt, look.rear + 0.05f), vec3(0.6f, roof - 0.04f, top),
           vec3(-0.6f, roof - 0.04f, top), vec3(0, 0, -1), kGlass);
    b.box(vec3(0, roof - 0.03f, top - 0.02f), vec3(1.36f, 0.05f, 0.05f), look.paint);
    for (float s : {-1.0f, 1.0f}) b.beam(vec3(s * 0.65f, kBelt, z), vec3(s * 0.63f, roof - 0.03f, top - 0.02f), 0.06f, look.paint);
    rearLights(b, look);
    b.box(vec3(0, 0.7f, look.rear - 0.02f), vec3(0.5f, 0.11f, 0.02f), kPlate);
    return b.build();
}

// The pickup's tailgate, hinged at the bed floor: a painted panel with the plate.
std::shared_ptr<const Mesh> bedGateMesh(const Look& look, vec3 hinge) {
    Body b(hinge);
    const float z = look.rear + 0.025f;
    b.box(vec3(0, (kArch + kBedTop) * 0.5f, z), vec3(1.36f, kBedTop - kArch, 0.05f), look.paint);
    b.box(vec3(0, kBedTop - 0.06f, z - 0.03f), vec3(1.1f, 0.03f, 0.01f), pal::kChrome);
    b.box(vec3(0, 0.78f, look.rear - 0.01f), vec3(0.5f, 0.11f, 0.02f), kPlate);
    return b.build();
}

std::vector<OldCarPanel> panelsOf(const Look& look) {
    const float doorZ = (kDoorFront + kDoorBack) * 0.5f - kDoorFront, doorH = kBelt - 0.14f;
    std::vector<OldCarPanel> p;
    for (float s : {-1.0f, 1.0f}) {
        OldCarPanel d;
        d.name = s < 0 ? "DoorFL" : "DoorFR";
        d.hinge = vec3(s * (kHW - 0.03f), 0.14f + doorH * 0.5f, kDoorFront);
        d.axis = 1;
        d.openAngle = s < 0 ? 65.0f : -65.0f;
        d.boxCenter = vec3(0, 0, doorZ);
        d.boxSize = vec3(0.06f, doorH, kDoorFront - kDoorBack - 0.02f);
        p.push_back(d);
    }
    p.push_back({"Hood", vec3(0, kBelt + 0.015f, kDoorFront + 0.03f), 0, -55.0f, vec3(0, 0, (kFront - kDoorFront - 0.06f) * 0.5f),
                 vec3(kW - 0.08f, 0.04f, kFront - kDoorFront - 0.06f)});
    const float rear = look.rear, roof = look.roof;
    if (hasTrunk(look)) {
        p.push_back({"Trunk", vec3(0, kBelt + 0.015f, -1.21f), 0, 60.0f, vec3(0, 0, -0.4f), vec3(kW - 0.08f, 0.04f, 0.8f)});
    } else if (isPickup(look)) {
        // Hinged at the bed floor, it drops open backwards.
        p.push_back({"Tailgate", vec3(0, kArch, rear + 0.03f), 0, -85.0f, vec3(0, (kBedTop - kArch) * 0.5f, -0.005f),
                     vec3(1.36f, kBedTop - kArch, 0.06f)});
    } else {
        // Covers the opening from the roof's edge down to the bumper.
        const float top = tailgateTopZ(look), depth = top - rear;
        p.push_back({"Tailgate", vec3(0, roof - 0.02f, top), 0, 85.0f, vec3(0, (kArch - roof + 0.02f) * 0.5f, -depth * 0.5f),
                     vec3(1.36f, roof - 0.02f - kArch, depth + 0.06f)});
    }
    return p;
}

std::shared_ptr<const Mesh> panelMesh(const Look& look, const OldCarPanel& p) {
    if (p.name == "DoorFL") return doorMesh(look, -1.0f, p.hinge);
    if (p.name == "DoorFR") return doorMesh(look, 1.0f, p.hinge);
    if (p.name == "Hood") return hoodMesh(look, p.hinge);
    if (p.name == "Trunk") return trunkMesh(look, p.hinge);
    return isPickup(look) ? bedGateMesh(look, p.hinge) : tailgateMesh(look, p.hinge);
}

std::shared_ptr<const Mesh> wheelMesh() {
    static const std::shared_ptr<const Mesh> wheel = [] {
        engine::MeshBuilder b;
        glm::mat4 axle = glm::mat4_cast(engine::math::euler(0, 0, 90)); // cylinders stand on x
        b.add(*Mesh::cylinder(0.33f, 0.2f, 14), axle, pal::kRubber);
        b.add(*Mesh::cylinder(0.21f, 0.21f, 12), axle, vec4(0.62f, 0.62f, 0.6f, 1));
        b.add(*Mesh::cylinder(0.1f, 0.24f, 10), axle, pal::kChrome);
        // A bar across the rim shows the wheel turning.
        b.add(*Mesh::box(vec3(0.225f, 0.05f, 0.34f)), vec3(0.0f), pal::kDark);
        return b.build();
    }();
    return wheel;
}

} // namespace

OldCarShape oldCarShape(int variant) {
    const Look l = lookOf(variant);
    // The cabin box spans the glasshouse, from the belt to the roof.
    const float front = l.body == OldCarBody::Van ? 0.88f : (l.body == OldCarBody::Coupe ? 0.6f : 0.9f);
    float back = std::max(l.topRearZ, l.rear + 0.08f);
    if (l.body == OldCarBody::Sedan) back = -1.3f;
    if (l.body == OldCarBody::Coupe) back = -1.1f;
    const float top = l.roof + (l.body == OldCarBody::Sedan || l.body == OldCarBody::Estate ? 0.03f : -0.02f);
    const float bottom = kBelt - 0.02f;
    return {l.body, l.rear, vec3(0.0f, (top + bottom) * 0.5f, (front + back) * 0.5f), vec3(1.5f, top - bottom, front - back)};
}

const std::vector<OldCarPanel>& oldCarPanels(int variant) {
    static std::array<std::vector<OldCarPanel>, kOldCarVariants> panels;
    auto& p = panels[static_cast<std::size_t>(wrapVariant(variant))];
    if (p.empty()) p = panelsOf(lookOf(variant));
    return p;
}

void dressOldCar(engine::GameObject* carRoot, int variant, bool wheels) {
    if (!carRoot) {
        engine::Log::error("dressOldCar: no car");
        return;
    }
    struct Meshes {
        std::shared_ptr<const Mesh> body;
        std::vector<std::shared_ptr<const Mesh>> panels;
    };
    static std::array<Meshes, kOldCarVariants> shared;
    const Look look = lookOf(variant);
    Meshes& m = shared[static_cast<std::size_t>(wrapVariant(variant))];
    const std::vector<OldCarPanel>& panels = oldCarPanels(variant);
    if (!m.body) {
        m.body = bodyMesh(look);
        for (const OldCarPanel& p : panels) m.panels.push_back(panelMesh(look, p));
    }

    engine::Engine& e = carRoot->engine();
    engine::Engine::BuildScope scope(e);
    engine::GameObject* shell = e.createObject("CarBody", carRoot);
    shell->setLayer(carRoot->layer());
    shell->transform().setLocalPosition(vec3(0.0f));
    shell->addComponent<engine::MeshRenderer>(m.body);
    // The package car's own colliders follow the body: the floor pan under it from bumper to
    // tail, the cabin under its roof.
    const OldCarShape shape = oldCarShape(variant);
    if (auto* floor = carRoot->getComponent<engine::BoxCollider>()) {
        floor->setCenter({0, 0.3f, (kFront + shape.rear) * 0.5f});
        floor->setSize({1.7f, 0.3f, kFront - shape.rear});
    }
    if (engine::Transform* cabin = carRoot->transform().find("Cabin")) {
        cabin->setLocalPosition(shape.cabinCenter);
        if (auto* box = cabin->gameObject().getComponent<engine::BoxCollider>()) box->setSize(shape.cabinSize);
    }
    for (std::size_t i = 0; i < panels.size(); ++i) {
        engine::GameObject* hinge = e.createObject(panels[i].name + "Hinge", carRoot);
        hinge->setLayer(carRoot->layer());
        hinge->transform().setLocalPosition(panels[i].hinge);
        engine::GameObject* panel = e.createObject(panels[i].name, hinge);
        panel->addComponent<engine::MeshRenderer>(m.panels[i]);
    }
    if (!wheels) return;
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
