/*
 * Builds a roadside set from simple shapes, with no asset files. The mesh helpers join boxes,
 * cylinders and spheres into one mesh per prop, modelled with its base at y = 0, and place() turns
 * a mesh into a scene object. The demo scene first lays the stage and then sets its props on it.
 * The prop field adds only props, so a caller who wants the camera, sun and road must build the
 * stage as well.
 */
#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"

#include <cmath>

namespace app {
namespace {

using engine::Mesh;
using engine::MeshBuilder;
using glm::vec3;
using glm::vec4;

// The warm roadside palette.
const vec4 kSand{0.86f, 0.70f, 0.47f, 1.0f};
const vec4 kAsphalt{0.27f, 0.26f, 0.26f, 1.0f};
const vec4 kPaint{0.96f, 0.84f, 0.42f, 1.0f};
const vec4 kRust{0.70f, 0.36f, 0.20f, 1.0f};
const vec4 kCrate{0.74f, 0.55f, 0.33f, 1.0f};
const vec4 kTeal{0.20f, 0.52f, 0.54f, 1.0f};
const vec4 kOlive{0.45f, 0.55f, 0.26f, 1.0f};
const vec4 kBark{0.42f, 0.29f, 0.19f, 1.0f};
const vec4 kCream{0.95f, 0.90f, 0.78f, 1.0f};
const vec4 kDark{0.12f, 0.12f, 0.13f, 1.0f};

// The mesh is shared, not copied, so many objects can use one mesh while each has its own material
// colour. Props whose parts are already coloured are placed with white in the demo.
engine::GameObject* place(engine::Engine& e, const char* name, std::shared_ptr<const Mesh> mesh, vec4 color, vec3 pos,
                          vec3 euler = vec3(0.0f)) {
    engine::GameObject* o = e.createObject(name);
    o->transform().setPosition(pos);
    o->transform().setEulerAngles(euler);
    o->addComponent<engine::MeshRenderer>(std::move(mesh), engine::Material{color});
    return o;
}

// A cylinder is centred on its position, so the 2 m trunk sits at y = 1 to start at the ground.
// The lower crown begins at 2.6 - 1.1 = 1.5 and hides the trunk's top.
std::shared_ptr<Mesh> treeMesh() {
    MeshBuilder b;
    b.add(*Mesh::cylinder(0.18f, 2.0f, 6), vec3(0, 1.0f, 0), kBark);
    b.add(*Mesh::sphere(1.1f, 7, 5), vec3(0, 2.6f, 0), kOlive);
    b.add(*Mesh::sphere(0.8f, 7, 5), vec3(0.3f, 3.4f, 0.1f), kOlive * vec4(1.1f, 1.1f, 1.0f, 1.0f));
    return b.build();
}

// The hoops have a radius of 0.335 against the body's 0.32, so they stand out by 0.015 and don't
// share a surface with it.
std::shared_ptr<Mesh> barrelMesh() {
    MeshBuilder b;
    b.add(*Mesh::cylinder(0.32f, 0.95f, 10), vec3(0, 0.475f, 0));
    b.add(*Mesh::cylinder(0.335f, 0.06f, 10), vec3(0, 0.25f, 0), vec4(0.8f, 0.8f, 0.8f, 1));
    b.add(*Mesh::cylinder(0.335f, 0.06f, 10), vec3(0, 0.70f, 0), vec4(0.8f, 0.8f, 0.8f, 1));
    return b.build();
}

// The front is +z: the cabin ends at z = 0.7 and the dark windscreen reaches 0.735, just proud of
// it. Wheels are cylinders turned to lie along x, with their centre one radius up, so they touch y
// = 0.
std::shared_ptr<Mesh> carMesh() {
    MeshBuilder b;
    b.add(*Mesh::box({1.8f, 0.6f, 4.2f}), vec3(0, 0.75f, 0), kTeal);
    b.add(*Mesh::box({1.6f, 0.55f, 2.0f}), vec3(0, 1.32f, -0.3f), kTeal * vec4(0.9f, 0.9f, 0.9f, 1));
    b.add(*Mesh::box({1.5f, 0.42f, 0.05f}), vec3(0, 1.33f, 0.71f), kDark);
    b.add(*Mesh::box({1.82f, 0.12f, 0.2f}), vec3(0, 0.5f, 2.12f), kCream);
    glm::quat wheelTurn = engine::math::euler(0, 0, 90);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f}) b.add(*Mesh::cylinder(0.36f, 0.26f, 10), vec3(x, 0.36f, z), wheelTurn, vec3(1.0f), kDark);
    return b.build();
}

std::shared_ptr<Mesh> signMesh() {
    MeshBuilder b;
    b.add(*Mesh::cylinder(0.05f, 2.2f, 6), vec3(0, 1.1f, -0.09f), vec4(0.6f, 0.6f, 0.62f, 1));   // behind the board
    b.add(*Mesh::box({1.6f, 0.7f, 0.06f}), vec3(0, 2.1f, 0), kCream);
    return b.build();
}

} // namespace

void buildDemoStage(engine::Engine& e) {
    engine::GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({1.2f, 1.7f, -6.0f});
    cam->transform().setEulerAngles({6.0f, -4.0f, 0.0f});
    cam->addComponent<engine::Camera>();

    engine::GameObject* sun = e.createObject("Sun");
    sun->transform().setEulerAngles({42.0f, -35.0f, 0.0f});
    sun->addComponent<engine::Light>();

    place(e, "Sand", Mesh::plane({600.0f, 1200.0f}), kSand, {0, 0, 400});
    // Heights are stacked to keep surfaces apart: sand at 0, the road's top at 0.04, and the
    // dashes from 0.04 to 0.05. The road spans z from -200 to 1000.
    place(e, "Road", Mesh::box({7.0f, 0.04f, 1200.0f}), kAsphalt, {0, 0.02f, 400});
    auto dash = Mesh::box({0.15f, 0.01f, 3.0f});
    for (int i = 0; i < 120; ++i) place(e, "Dash", dash, kPaint, {0, 0.045f, static_cast<float>(i) * 8.0f});
}

void buildDemoScene(engine::Engine& e) {
    buildDemoStage(e);
    auto crate = Mesh::box(vec3(0.9f));
    place(e, "Crate", crate, kCrate, {-5.0f, 0.45f, 4.0f}, {0, 20, 0});
    place(e, "Crate", crate, kCrate, {-5.6f, 0.45f, 5.2f}, {0, -10, 0});
    place(e, "Crate", crate, kCrate * vec4(0.9f, 0.9f, 0.9f, 1), {-5.3f, 1.35f, 4.6f}, {0, 35, 0});
    auto barrel = barrelMesh();
    place(e, "Barrel", barrel, kRust, {4.6f, 0, 3.0f});
    place(e, "Barrel", barrel, kTeal, {5.3f, 0, 3.6f});
    place(e, "Barrel", barrel, kRust, {4.9f, 0, 6.0f}, {90, 30, 0})->transform().translate({0, 0.32f, 0});
    place(e, "Car", carMesh(), vec4(1.0f), {2.0f, 0, 14.0f}, {0, 8, 0});
    auto tree = treeMesh();
    // Trees alternate sides at 9, 11.5 or 14 m from the centre line. For i = 4 that gives x =
    // -11.5 and z = 44.
    for (int i = 0; i < 14; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        place(e, "Tree", tree, vec4(1.0f), {side * (9.0f + static_cast<float>(i % 3) * 2.5f), 0, 8.0f + static_cast<float>(i) * 9.0f});
    }
    // The half turn points the board's local +z back at the camera, so the label's local offset of
    // 0.5 puts it at about z = 9.5, on the viewer's side.
    engine::GameObject* sign = place(e, "Sign", signMesh(), vec4(1.0f), {-4.6f, 0, 10.0f}, {0, 180, 0});
    engine::GameObject* label = e.createObject("Sign Label", sign);
    label->transform().setLocalPosition({0, 2.1f, 0.5f});   // in front of the board, clear of it when seen at an angle
    auto* text = label->addComponent<engine::TextLabel3D>();
    text->text = "Fuel 12 km";
    text->color = kDark;
    text->characterSize = 0.26f;
}

void buildPropField(engine::Engine& e, int count) {
    std::shared_ptr<const Mesh> meshes[3] = {Mesh::box(vec3(0.9f)), barrelMesh(), treeMesh()};
    const vec4 colors[4] = {kCrate, kRust, kTeal, vec4(1.0f)};
    for (int i = 0; i < count; ++i) {
        // A fixed scatter: rows along the road, alternating sides, a little jitter from i.
        float side = i % 2 ? 1.0f : -1.0f;
        float row = static_cast<float>(i / 2);
        float x = side * (5.0f + std::fmod(row * 3.7f, 30.0f));
        float z = std::fmod(row * 1.3f, 260.0f) - 10.0f;
        // Both props of a row share a kind, and the colour changes after six props. For i = 7 the
        // row is 3: a crate in kRust at x = 16.1, z = -6.1, turned 259 degrees.
        int kind = (i / 2) % 3;
        place(e, "Prop", meshes[kind], colors[(i / 6) % 4], {x, kind == 0 ? 0.45f : 0.0f, z},
              {0, static_cast<float>((i * 37) % 360), 0});
    }
}

} // namespace app
