#pragma once
// The enabled components of one kind, in the order they were enabled. Components add themselves
// in onEnable and remove themselves in onDisable (which also runs when they are destroyed).
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
public:
    void add(T* item) { items_.push_back(item); }
    void remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

} // namespace engine
