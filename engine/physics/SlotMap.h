#pragma once
// Records of the physics world, each found by an id that its component holds.
//
// What an id guarantees: it finds its record from insert until erase, and never after. Erasing
// moves the slot's generation on, so an id kept past its record's end (a destroyed component's)
// never finds the record that takes the slot next. Generations are 32 bits and skip 0, the
// generation of the empty id; a slot would have to be reused four billion times to come round.
// Records do not move while they live (each is its own allocation), so records may point at
// each other and Bullet objects may name their record's slot.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class Record>
struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: the empty id, which finds nothing
    explicit operator bool() const { return generation != 0; }
};

template <class Record>
class SlotMap {
public:
    // Builds a record in a free slot (the last freed first), from args and then the slot's index,
    // and returns its id.
    template <class... Args>
    SlotId<Record> insert(Args&&... args) {
        std::uint32_t index;
        if (free_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            index = free_.back();
            free_.pop_back();
        }
        Slot& s = slots_[index];
        s.record = std::make_unique<Record>(std::forward<Args>(args)..., index);
        return {index, s.generation};
    }

    // The record the id names, or null once it was erased.
    Record* find(SlotId<Record> id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.record.get() : nullptr;
    }

    // The live record in a slot, for Bullet objects that carry their record's slot.
    Record& at(std::uint32_t index) const { return *slots_[index].record; }

    // Every live record, in slot order.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.record) f(*s.record);
    }

    void erase(SlotId<Record> id) {
        if (!find(id)) return;
        Slot& s = slots_[id.index];
        s.record.reset();
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
    }

private:
    struct Slot {
        std::unique_ptr<Record> record;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace engine
