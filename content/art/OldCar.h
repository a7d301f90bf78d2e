#pragma once
// The bodies of the old cars: a heavy, boxy three-box sedan of the seventies in sun-faded paint,
// and its estate sister, built around the vehicle package's car (body, cabin and four hubs
// "WheelFL", "WheelFR", "WheelRL", "WheelRR"; forward is +z). The front doors, the hood and the
// trunk lid (the estate's tailgate) are panels of their own that hang on hinges, so that they
// can swing open and come off; through the openings show the cabin, the engine bay and the trunk.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

// 0: faded cream sedan (the first car), 1: faded sky-blue sedan, 2: faded cherry estate,
// 3: faded olive sedan. Other numbers wrap round.
constexpr int kOldCarVariants = 4;

// An opening panel: its hinge object "<name>Hinge" (a child of the car's root at `hinge`) holds
// the panel "<name>" at its origin. The panel turns about the hinge's local axis (0 x, 1 y,
// 2 z) by openAngle degrees to open; the box is what it covers, in the hinge's space.
struct OldCarPanel {
    std::string name;
    glm::vec3 hinge{0.0f};
    int axis = 0;
    float openAngle = 0.0f;
    glm::vec3 boxCenter{0.0f};
    glm::vec3 boxSize{0.0f};
};

// The panels of a variant: "DoorFL", "DoorFR", "Hood", then "Trunk" (sedans) or "Tailgate".
const std::vector<OldCarPanel>& oldCarPanels(int variant);

// Where the engine bay's floor is (the middle of it) and where the fuel filler cap sits on the
// left rear wing, in the car's space.
constexpr glm::vec3 kOldCarEngineBay{0.0f, 0.33f, 1.42f};
constexpr glm::vec3 kOldCarFuelCap{-0.87f, 0.8f, -1.72f};

// Adds the body ("CarBody", a child of the root), the panels on their hinges and, when `wheels`,
// a tyre with its rim under every hub found ("Wheel", following the hub's wheel collider). Cars
// of one variant share their meshes. Does nothing (after an error line) without a root.
void dressOldCar(engine::GameObject* carRoot, int variant = 0, bool wheels = true);

} // namespace content
