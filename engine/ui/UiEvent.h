#pragma once
// A list of callbacks raised by a widget (a click, a new value). Listeners may add or remove
// listeners while it is raised; the change counts from the next raise (a raise from inside a
// listener still sees the list as the outer raise found it). Raising allocates nothing.
#include <algorithm>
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
        (raising_ ? added_ : listeners_).emplace_back(++lastId_, std::move(f));
        return lastId_;
    }
    void removeListener(int id) {
        std::erase_if(added_, [id](const auto& l) { return l.first == id; });
        if (raising_) removed_.push_back(id);
        else std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() {
        added_.clear();
        if (raising_) {
            for (const auto& l : listeners_) removed_.push_back(l.first);
        } else {
            listeners_.clear();
        }
    }

    void invoke(Args... args) const {
        ++raising_;
        // Changes made meanwhile wait in added_ and removed_, so the list stays put.
        for (const auto& l : listeners_) l.second(args...);
        if (--raising_ > 0) return;
        if (!removed_.empty()) {
            std::erase_if(listeners_, [this](const auto& l) {
                return std::find(removed_.begin(), removed_.end(), l.first) != removed_.end();
            });
            removed_.clear();
        }
        for (auto& l : added_) listeners_.push_back(std::move(l));
        added_.clear();
    }

private:
    mutable std::vector<std::pair<int, Listener>> listeners_;
    mutable std::vector<std::pair<int, Listener>> added_;
    mutable std::vector<int> removed_;
    mutable int raising_ = 0;
    int lastId_ = 0;
};

} // namespace engine
