#pragma once
// The bodies of the old cars: a heavy, boxy three-box sedan of the seventies in sun-faded paint,
// and its estate sister, built around the vehicle package's car (body, cabin and four hubs
// "WheelFL", "WheelFR", "WheelRL", "WheelRR"; forward is +z).
namespace engine {
class GameObject;
}

namespace content {

// 0: faded cream sedan (the first car), 1: faded sky-blue sedan, 2: faded cherry estate,
// 3: faded olive sedan. Other numbers wrap round.
constexpr int kOldCarVariants = 4;

// Adds the body ("CarBody", a child of the root) and a tyre with its rim under every hub found
// ("Wheel", following the hub's wheel collider). Cars of one variant share their meshes.
// Does nothing (after an error line) without a root.
void dressOldCar(engine::GameObject* carRoot, int variant = 0);

} // namespace content
