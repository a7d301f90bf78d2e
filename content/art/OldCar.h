#pragma once
// The bodies of the old cars, heavy and boxy, of the seventies, in sun-faded paint: a three-box
// sedan, a fastback coupe, an estate, a pickup with an open bed, a hatchback and a tall van, all
// built around the vehicle package's car (body, cabin and four hubs "WheelFL", "WheelFR",
// "WheelRL", "WheelRR"; forward is +z) on one wheelbase, front end and pair of front doors. The
// front doors, the hood and the trunk lid (or tailgate) are panels of their own that hang on
// hinges, so that they can swing open and come off; through the openings show the cabin, the
// engine bay and the trunk, load floor or bed.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

enum class OldCarBody { Sedan, Coupe, Estate, Pickup, Hatchback, Van };

// 0: faded cream sedan (the first car), 1: faded sky-blue coupe, 2: faded cherry estate,
// 3: faded olive pickup, 4: faded mustard hatchback, 5: faded grey-white van. Other numbers
// wrap round.
constexpr int kOldCarVariants = 6;

// What the car's colliders follow: the body, where its tail is and the box of its cabin
// (car space).
struct OldCarShape {
    OldCarBody body;
    float rear;
    glm::vec3 cabinCenter;
    glm::vec3 cabinSize;
};
OldCarShape oldCarShape(int variant);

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

// The panels of a variant: "DoorFL", "DoorFR", "Hood", then "Trunk" (sedan and coupe) or
// "Tailgate" (the pickup's hinged at the bed floor, the others' under the roof).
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
