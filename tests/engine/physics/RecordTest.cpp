// The world's records and their ids: an id finds its record for the record's life and never
// after, not even when the slot is taken by another.
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/physics/BodyRecord.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/SlotMap.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;
using testing_support::PhysicsScene;

namespace {

// The map tests insert a name alone, so the slot argument is the map's to supply. Keeping it in
// the record lets a test compare it with the index of the id that was handed out.
struct Named {
    Named(std::string n, std::uint32_t s) : name(std::move(n)), slot(s) {}
    std::string name;
    std::uint32_t slot;
};

} // namespace

TEST(Records, AnErasedIdNeverFindsTheRecordThatTakesItsSlot) {
    SlotMap<Named> map;
    EXPECT_EQ(map.find({}), nullptr) << "the empty id finds nothing";
    SlotId<Named> a = map.insert("a");
    SlotId<Named> b = map.insert("b");
    ASSERT_NE(map.find(a), nullptr);
    EXPECT_EQ(map.find(a)->name, "a");
    EXPECT_EQ(map.find(a)->slot, a.index) << "a record knows its slot";
    map.erase(a);
    map.erase(a); // a second erase of a stale id leaves the map alone
    EXPECT_EQ(map.find(a), nullptr);
    // The slot of a is the only one freed so far, as b is still live, so this insert shows both
    // the reuse of the index and that the two ids differ in more than their index.
    SlotId<Named> c = map.insert("c");
    EXPECT_EQ(c.index, a.index) << "the freed slot is taken again";
    EXPECT_EQ(map.find(a), nullptr) << "the old id does not find the new record";
    ASSERT_NE(map.find(c), nullptr);
    EXPECT_EQ(map.find(c)->name, "c");
    EXPECT_EQ(map.find(b)->name, "b");
    // Many reuses of one slot: every old id stays dead.
    std::vector<SlotId<Named>> old{c};
    // Each round erases the one live id and inserts into the same slot, so old ends with 101 ids
    // of equal index, c first.
    for (int i = 0; i < 100; ++i) {
        map.erase(old.back());
        old.push_back(map.insert("again"));
        ASSERT_EQ(old.back().index, a.index);
    }
    // The bound i + 1 < size leaves out the last id, the only one still live; ids 0 to 99 must all
    // be dead.
    for (std::size_t i = 0; i + 1 < old.size(); ++i) EXPECT_EQ(map.find(old[i]), nullptr) << "id " << i;
    EXPECT_NE(map.find(old.back()), nullptr);
}

TEST(Records, ADestroyedBodysIdNeverResolvesAfterItsSlotIsReused) {
    PhysicsScene s;
    s.ground();
    Rigidbody* first = s.box("First", {0.0f, 3.0f, 0.0f});
    s.oneStep();
    // Both ids are copied out while the body exists, because first must not be used once its
    // object has been destroyed.
    const BodyId firstId = first->recordId();
    const ColliderId firstCollider = first->gameObject().getComponent<BoxCollider>()->recordId();
    ASSERT_TRUE(firstId);
    PhysicsRecords& records = s.physics.sync().records();
    ASSERT_NE(records.find(firstId), nullptr);
    EXPECT_EQ(&records.find(firstId)->component, first);

    s.engine.destroy(&first->gameObject());
    // A physics step runs between the destroy and the lookups, so the test does not demand that
    // the records go at the moment of the call.
    s.oneStep();
    EXPECT_EQ(records.find(firstId), nullptr);
    EXPECT_EQ(records.find(firstCollider), nullptr);

    Rigidbody* second = s.box("Second", {5.0f, 3.0f, 0.0f});
    s.oneStep();
    const BodyId secondId = second->recordId();
    // Without this match the stale lookups below would prove little, since the old id would merely
    // point at an empty slot.
    EXPECT_EQ(secondId.index, firstId.index) << "the fixture is meant to reuse the slot";
    EXPECT_EQ(records.find(firstId), nullptr) << "the destroyed body's id finds nothing";
    EXPECT_EQ(records.find(firstCollider), nullptr);
    ASSERT_NE(records.find(secondId), nullptr);
    EXPECT_EQ(&records.find(secondId)->component, second);
    s.seconds(1.0);
    // The ground's top is at 0 and the box is 1 tall, so at rest its centre is at 0.5.
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f) << "the new body lives in the reused slot";
}

TEST(Records, ABodyOutOfPlayKeepsItsRecordAndComesBackAtRest) {
    PhysicsScene s;
    Rigidbody* rb = s.box("Crate", {0.0f, 10.0f, 0.0f});
    rb->setVelocity({3.0f, 0.0f, 0.0f});
    s.oneStep();
    const BodyId id = rb->recordId();
    rb->setEnabled(false);
    s.oneStep();
    EXPECT_EQ(rb->recordId().index, id.index);
    EXPECT_EQ(rb->recordId().generation, id.generation) << "disabling keeps the record";
    ASSERT_NE(s.physics.sync().records().find(id), nullptr);
    // Being in play is a flag on the record, apart from the record's life: the id still resolves
    // while registered is false.
    EXPECT_FALSE(s.physics.sync().records().find(id)->registered);
    rb->setEnabled(true);
    // Read with no step after enabling, so the old 3 m/s must already be gone by then.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f)) << "a body that comes back starts at rest";
}
