#include "content/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void dressCar(engine::GameObject* car, int variant) {
    static const glm::vec4 paints[] = {{0.62f, 0.66f, 0.58f, 1}, {0.32f, 0.36f, 0.44f, 1}, {0.60f, 0.30f, 0.20f, 1}};
    glm::vec4 paint = paints[variant % 3];
    engine::MeshBuilder b;
    b.add(*engine::Mesh::box({1.7f, 0.6f, 4.2f}), glm::vec3(0, 0.55f, 0), paint);
    b.add(*engine::Mesh::box({1.5f, 0.5f, 2.0f}), glm::vec3(0, 1.1f, -0.3f), paint * glm::vec4(0.9f, 0.9f, 0.9f, 1));
    engine::GameObject* body = car->engine().createObject("Body", car);
    body->addComponent<engine::MeshRenderer>(b.build(), engine::Material{glm::vec4(1.0f)});
}

} // namespace content
