#pragma once
// Trigger-enter events: after each Bullet step the touching pairs with a trigger among them are
// compared with those of the step before, and the new ones are delivered to the components of
// both sides, outside Bullet's callbacks and through handles checked for life.
#include "engine/core/Weak.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine {

class BodySync;
class Collider;
class Component;

class TriggerDelivery {
public:
    TriggerDelivery(BodySync& sync, btCollisionDispatcher& dispatcher);
    TriggerDelivery(const TriggerDelivery&) = delete;
    TriggerDelivery& operator=(const TriggerDelivery&) = delete;

    void collect();
    void deliver();

private:
    static constexpr std::size_t kRoom = 64;
    struct Pair {
        std::uint64_t a = 0, b = 0; // collider ids, a < b
        Weak<Collider> first, second;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };

    void deliverSide(Collider* self, Collider* other);

    BodySync& sync_;
    btCollisionDispatcher& dispatcher_;
    std::vector<Pair> overlaps_; // overlaps seen at the last step, sorted
    std::vector<Pair> now_;      // reused
    std::vector<Pair> entered_;  // new this step, waiting for delivery
    std::vector<Pair> events_;   // reused
    std::vector<Weak<Component>> components_; // reused by each side's delivery
};

} // namespace engine
