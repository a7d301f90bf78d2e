#pragma once
// Which two things in the world may touch, as plain facts about each side. Bullet's pair filter
// asks this for every pair its broadphase finds; the character controller's sweeps ask
// passesThrough alone.
namespace engine {

// Loose bodies lighter than this (food, bottles, tumbleweed) neither block the character
// controller nor are pushed by it.
inline constexpr float kPassThroughMass = 2.0f; // kg

// One side of a pair: a body's Bullet object or a collider's own object (static collider,
// trigger, controller).
struct PairSide {
    bool solid = true;           // false: a body without a collider, which touches nothing
    bool moving = false;         // not static: a body, a collider on one, a controller
    bool dynamic = false;        // the Bullet object is a simulated body
    bool trigger = false;
    bool controller = false;
    const void* body = nullptr;  // the body the side moves with, compared only
    float mass = 0.0f;           // that body's mass
    int layer = 0;
};

struct PairFacts {
    PairSide a, b;
    bool layersCollide = true; // the layer matrix lets a's layer touch b's
    bool aCarriesB = false;    // b's object is under a's in the hierarchy
    bool bCarriesA = false;
};

// A loose (moving, not kinematic) body this light is gone through by the character controller.
bool passesThrough(bool loose, float mass);

// No pair between two things that cannot move, parts of one body, layers kept apart, two
// non-simulated things unless one is a trigger, a controller and a light loose body, or a
// controller and what it carries.
bool pairAllowed(const PairFacts& f);

} // namespace engine
