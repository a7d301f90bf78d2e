#pragma once
// A list of callbacks raised by a widget (a click, a new value). Listeners may add or remove
// listeners while it is raised; the change counts from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for removeListener.
    int addListener(Listener f) {
        listeners_.emplace_back(++lastId_, std::move(f));
        return lastId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }

    void invoke(Args... args) const {
        auto snapshot = listeners_;
        for (const auto& l : snapshot) l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

} // namespace engine
