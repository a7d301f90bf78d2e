#pragma once
// A physics component's hold on the world's record of it: the world that keeps the record, the
// record's id and whether the component is in play there. The record stays while the component
// is out of play; a component that comes into play in another world lets go of the old record.
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class BodySync;
class PhysicsWorld;

template <class Record>
class PhysicsLink {
public:
    using Id = SlotId<Record>;

    Id id() const { return id_; }
    bool inPlay() const { return inPlay_; }
    // The world the component is in play in, or null.
    PhysicsWorld* world() const { return inPlay_ ? world_ : nullptr; }
    // The sync of the world the component is in play in, or null.
    BodySync* playing() const { return inPlay_ ? sync_ : nullptr; }
    // The sync of the world keeping the record, in play or not, or null.
    BodySync* keeper() const { return sync_; }
    Record* record() const { return records_ ? records_->find(id_) : nullptr; }

    // Puts the component in play in the current world; false when there is none or it already is.
    template <class Component, class Hooks>
    bool join(Component& component, Hooks& hooks);
    // Takes it out of play; false when it was not in play.
    bool leave();
    // The component is being destroyed: its record goes.
    void release();
    // The world is gone, and the record with it.
    void forget();

private:
    PhysicsWorld* world_ = nullptr;
    BodySync* sync_ = nullptr;                // world_'s, and its records
    const PhysicsRecords* records_ = nullptr;
    Id id_;
    bool inPlay_ = false;
};

} // namespace engine
