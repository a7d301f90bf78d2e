#pragma once
// A component that writes every lifecycle step it receives into a shared journal.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace testing_support {

struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& s) { entries.push_back(s); }
    int count(const std::string& s) const {
        int n = 0;
        for (const auto& e : entries)
            if (e == s) ++n;
        return n;
    }
    // How many of id's entries follow its destroy step (none should: a destroyed component takes
    // no more steps).
    int stepsAfterDestroy(const std::string& id) const {
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(indexOf(id + ".destroy") + 1); i < entries.size(); ++i)
            if (entries[i].rfind(id + ".", 0) == 0) ++n;
        return n;
    }
    // Index of the first entry equal to s, or -1.
    int indexOf(const std::string& s) const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public engine::Component {
public:
    // perFrame is off by default, which keeps update, fixed and late entries out of the journal so
    // that tests can compare short exact lists.
    Recorder(Journal& j, std::string id, bool perFrame = false) : j_(j), id_(std::move(id)), perFrame_(perFrame) {}

protected:
    void awake() override { j_.add(id_ + ".awake"); }
    void onEnable() override { j_.add(id_ + ".enable"); }
    void start() override { j_.add(id_ + ".start"); }
    void update() override {
        if (perFrame_) j_.add(id_ + ".update");
    }
    void fixedUpdate() override {
        if (perFrame_) j_.add(id_ + ".fixed");
    }
    void lateUpdate() override {
        if (perFrame_) j_.add(id_ + ".late");
    }
    void onDisable() override { j_.add(id_ + ".disable"); }
    void onDestroy() override { j_.add(id_ + ".destroy"); }

private:
    // Borrowed, and written to even while the component is being destroyed, so the journal must
    // outlive the engine. Tests declare it before the Engine for that reason.
    Journal& j_;
    std::string id_;
    bool perFrame_;
};

} // namespace testing_support
