/*
 * Judges a pair from its facts alone: each test can only refuse, and a pair that passes them all
 * is allowed.
 */
#include "engine/physics/PairRules.h"

namespace engine {
namespace {

// The controller on side c lets the other side through.
bool controllerIgnores(const PairSide& c, const PairSide& other, bool carries) {
    if (!c.controller) return false;
    return (other.body && passesThrough(other.dynamic, other.mass)) || carries;
}

} // namespace

// The bound is exclusive: a loose body of 1.9 passes, one of exactly 2 does not.
bool passesThrough(bool loose, float mass) { return loose && mass < kPassThroughMass; }

bool pairAllowed(const PairFacts& f) {
    const PairSide& a = f.a;
    const PairSide& b = f.b;
    if (!a.solid || !b.solid) return false;
    if (!a.moving && !b.moving) return false;
    // The null test keeps two sides without a body from counting as parts of the same one.
    if (a.body && a.body == b.body) return false;
    if (!f.layersCollide) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    // Asked both ways, since the controller may be on either side.
    return !controllerIgnores(a, b, f.aCarriesB) && !controllerIgnores(b, a, f.bCarriesA);
}

} // namespace engine
