#pragma once
// Removes the first x from a list, keeping the order of the rest (a list without x is left as it is).
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

} // namespace engine
