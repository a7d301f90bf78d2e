/*
 * Builds climbing and crouching props out of boxes and cylinders: a ladder, a water tower that
 * carries such a ladder, and a low billboard to pass beneath. Each prop merges its visible shapes
 * into one mesh on its root object, while collision comes from separate, simpler boxes. Mesh and
 * collider sizes are written out independently, so a change to one needs the same change in the
 * other. Shapes are placed in the prop's own space, with y = 0 at its foot, and the root's
 * position and yaw carry them into the world.
 */
#include "content/player/Climbables.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/LadderArea.h"

namespace content {
namespace {

using engine::Mesh;
using engine::MeshBuilder;
using glm::vec3;
using glm::vec4;

const vec4 kSteel{0.55f, 0.57f, 0.58f, 1.0f};
const vec4 kRust{0.62f, 0.33f, 0.19f, 1.0f};
const vec4 kTank{0.78f, 0.74f, 0.64f, 1.0f};
const vec4 kBoard{0.93f, 0.88f, 0.76f, 1.0f};
const vec4 kPaint{0.80f, 0.22f, 0.16f, 1.0f};
const vec4 kWood{0.45f, 0.32f, 0.21f, 1.0f};

engine::GameObject* part(engine::Engine& e, const char* name, engine::GameObject* parent, vec3 localPos) {
    engine::GameObject* o = e.createObject(name, parent);
    o->transform().setLocalPosition(localPos);
    return o;
}

// The centre is relative to the object itself, so a part placed at a leg's foot raises its box by
// half the height.
void solid(engine::GameObject* o, vec3 centre, vec3 size) {
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setCenter(centre);
    box->setSize(size);
}

} // namespace

engine::GameObject* buildLadder(engine::Engine& e, vec3 foot, float yawDegrees, float height) {
    engine::GameObject* ladder = e.createObject("Ladder");
    ladder->transform().setPosition(foot);
    ladder->transform().setEulerAngles(vec3(0.0f, yawDegrees, 0.0f));
    // Rails and rungs sit on the far side from the climber, 0.35 units back along -x.
    MeshBuilder b;
    for (float z : {-0.25f, 0.25f}) b.add(*Mesh::box({0.06f, height, 0.06f}), vec3(-0.35f, height * 0.5f, z), kSteel);
    // Rungs stop short of the rail tops: with a height of 2 they sit at 0.3, 0.6 and so on up to
    // 1.8.
    for (float y = 0.3f; y < height - 0.1f; y += 0.3f) b.add(*Mesh::box({0.04f, 0.04f, 0.5f}), vec3(-0.35f, y, 0), kSteel);
    ladder->addComponent<engine::MeshRenderer>(b.build());
    auto* area = ladder->addComponent<engine::BoxCollider>();
    // A trigger marks where climbing is possible rather than blocking the way. Along x it runs
    // from -0.4 to 0.6, so it takes in the rails at -0.35 and the space in front of them.
    area->setTrigger(true);
    area->setCenter(vec3(0.1f, height * 0.5f, 0.0f));
    area->setSize(vec3(1.0f, height, 0.9f));
    ladder->addComponent<LadderArea>();
    return ladder;
}

engine::GameObject* buildWaterTower(engine::Engine& e, vec3 base, float yawDegrees) {
    engine::Engine::BuildScope scope(e);
    const float h = kTowerDeckHeight;
    const float half = 2.2f; // half the deck's width
    engine::GameObject* tower = e.createObject("WaterTower");
    tower->transform().setPosition(base);
    tower->transform().setEulerAngles(vec3(0.0f, yawDegrees, 0.0f));

    MeshBuilder legs;
    for (float x : {-1.8f, 1.8f})
        for (float z : {-1.8f, 1.8f}) legs.add(*Mesh::box({0.2f, h, 0.2f}), vec3(x, h * 0.5f, z), kRust);
    // The crossbars are 3.6 long to join leg centres at -1.8 and 1.8; they are drawn only and get
    // no collider.
    for (float y : {1.6f, 3.4f}) {
        legs.add(*Mesh::box({3.6f, 0.08f, 0.08f}), vec3(0, y, -1.8f), kRust);
        legs.add(*Mesh::box({3.6f, 0.08f, 0.08f}), vec3(0, y, 1.8f), kRust);
        legs.add(*Mesh::box({0.08f, 0.08f, 3.6f}), vec3(-1.8f, y, 0), kRust);
        legs.add(*Mesh::box({0.08f, 0.08f, 3.6f}), vec3(1.8f, y, 0), kRust);
    }
    // Centred 0.15 below h with a thickness of 0.3, so the walking surface lies exactly at h.
    legs.add(*Mesh::box({2 * half, 0.3f, 2 * half}), vec3(0, h - 0.15f, 0), kSteel);
    legs.add(*Mesh::cylinder(1.6f, 3.0f, 16), vec3(0, h + 1.5f, 0), kTank);
    legs.add(*Mesh::cylinder(1.7f, 0.2f, 16), vec3(0, h + 3.1f, 0), kRust);
    tower->addComponent<engine::MeshRenderer>(legs.build());
    for (float x : {-1.8f, 1.8f})
        for (float z : {-1.8f, 1.8f}) solid(part(e, "Leg", tower, vec3(x, 0, z)), vec3(0, h * 0.5f, 0), vec3(0.2f, h, 0.2f));
    solid(part(e, "Deck", tower, vec3(0.0f)), vec3(0, h - 0.15f, 0), vec3(2 * half, 0.3f, 2 * half));
    // One box covers tank and lid: 3.2 high from the deck up, matching 3.0 of tank plus 0.2 of
    // lid.
    solid(part(e, "Tank", tower, vec3(0.0f)), vec3(0, h + 1.6f, 0), vec3(3.2f, 3.2f, 3.2f));

    // The rails reach a body's height above the deck, so that a climber's feet clear its edge
    // by the time the top hands them back to walking.
    engine::GameObject* ladder = buildLadder(e, vec3(0.0f), 0.0f, h + 1.1f);
    ladder->setParent(tower, false);
    // Set after parenting, so the offset counts from the tower. The rails end up at x = 2.65 -
    // 0.35 = 2.3, just outside the deck's edge at 2.2.
    ladder->transform().setLocalPosition(vec3(half + 0.45f, 0.0f, 0.0f));
    return tower;
}

engine::GameObject* buildLowBillboard(engine::Engine& e, vec3 base, float yawDegrees) {
    engine::Engine::BuildScope scope(e);
    const float low = kBillboardClearance;
    engine::GameObject* sign = e.createObject("FallenBillboard");
    sign->transform().setPosition(base);
    sign->transform().setEulerAngles(vec3(0.0f, yawDegrees, 0.0f));
    MeshBuilder b;
    for (float x : {-1.7f, 1.7f}) b.add(*Mesh::box({0.25f, low, 0.25f}), vec3(x, low * 0.5f, 0), kWood);
    b.add(*Mesh::box({3.8f, 1.6f, 0.2f}), vec3(0, low + 0.8f, 0), kBoard);
    // Slightly thicker than the board, 0.21 against 0.2, so the stripe stands proud of both faces
    // instead of sharing their planes.
    b.add(*Mesh::box({3.6f, 0.3f, 0.21f}), vec3(0, low + 1.1f, 0), kPaint);
    // A second board lying back on the first: the way under is 1.2 units deep.
    b.add(*Mesh::box({3.8f, 0.2f, 1.2f}), vec3(0, low + 0.1f, -0.5f), kWood);
    sign->addComponent<engine::MeshRenderer>(b.build());
    for (float x : {-1.7f, 1.7f}) solid(part(e, "Post", sign, vec3(x, 0, 0)), vec3(0, low * 0.5f, 0), vec3(0.25f, low, 0.25f));
    // The underside is at low + 0.8 - 0.8 = low, which keeps the gap beneath equal to the
    // clearance.
    solid(part(e, "Board", sign, vec3(0.0f)), vec3(0, low + 0.8f, -0.2f), vec3(3.8f, 1.6f, 1.4f));
    return sign;
}

} // namespace content
