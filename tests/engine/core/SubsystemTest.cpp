#include "engine/core/CurrentSubsystem.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Probe : CurrentSubsystem<Probe> {
    Probe(Engine& e, std::string n) : CurrentSubsystem(e, SubsystemOrder::Last), name(std::move(n)) {}
    std::string name;
};

std::string currentName() { return Probe::current() ? Probe::current()->name : "none"; }

// Makes and destroys instances by a script: "+A" makes A, "-A" destroys it; after each step the
// current one is the newest still alive.
struct LifeCase {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::string> currentAfter;
};

std::vector<LifeCase> lifeCases() {
    return {
        {"one made and gone", {"+A", "-A"}, {"A", "none"}},
        {"the newest goes: the older is current again", {"+A", "+B", "-B"}, {"A", "B", "A"}},
        {"the older goes: the newest stays", {"+A", "+B", "-A", "-B"}, {"A", "B", "B", "none"}},
        {"newest first", {"+A", "+B", "+C", "-C", "-B", "-A"}, {"A", "B", "C", "B", "A", "none"}},
        {"oldest first", {"+A", "+B", "+C", "-A", "-B", "-C"}, {"A", "B", "C", "C", "C", "none"}},
        {"the middle one first", {"+A", "+B", "+C", "-B", "-C", "-A"}, {"A", "B", "C", "C", "A", "none"}},
        {"made again after a gap", {"+A", "+B", "-A", "+C", "-C", "-B"}, {"A", "B", "B", "C", "B", "none"}},
    };
}

} // namespace

TEST(CurrentSubsystemTest, TheNewestLiveInstanceIsCurrent) {
    for (const LifeCase& c : lifeCases()) {
        SCOPED_TRACE(c.what);
        Engine e;
        std::map<std::string, std::unique_ptr<Probe>> live;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const std::string name = c.steps[i].substr(1);
            if (c.steps[i][0] == '+') live[name] = std::make_unique<Probe>(e, name);
            else live.erase(name);
            EXPECT_EQ(currentName(), c.currentAfter[i]) << "after " << c.steps[i];
        }
    }
}

// Four made, then destroyed in every order: after each, the newest still alive is current.
TEST(CurrentSubsystemTest, AnyOrderOfDestructionLeavesTheNewestLiveOneCurrent) {
    std::vector<int> order = {0, 1, 2, 3};
    do {
        SCOPED_TRACE(testing::Message() << "destroyed in the order " << order[0] << order[1] << order[2] << order[3]);
        Engine e;
        std::vector<std::unique_ptr<Probe>> live;
        for (int i = 0; i < 4; ++i) live.push_back(std::make_unique<Probe>(e, std::to_string(i)));
        for (int gone : order) {
            live[static_cast<std::size_t>(gone)].reset();
            std::string newest = "none";
            for (const auto& p : live)
                if (p) newest = p->name;
            EXPECT_EQ(currentName(), newest);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

namespace {

// Writes each hook it hears into a shared list, under its own name.
struct HookProbe : Subsystem {
    HookProbe(std::vector<std::string>& out, std::string n, SubsystemOrder order)
        : Subsystem(order), heard(out), name(std::move(n)) {}
    void frameBegin() override { heard.push_back("begin " + name); }
    void physicsStep(float) override { heard.push_back("step " + name); }
    void afterLateUpdate() override { heard.push_back("late " + name); }
    void render() override { heard.push_back("render " + name); }
    void frameEnd() override { heard.push_back("end " + name); }
    std::vector<std::string>& heard;
    std::string name;
};

} // namespace

// Every hook runs the subsystems in their order of places, whatever order they were hooked in;
// two of one place run in the order hooked. The harness's probe, last, times all the others.
TEST(SubsystemOrderTest, EveryHookRunsTheSubsystemsInTheirOrder) {
    Engine e;
    std::vector<std::string> heard;
    const std::pair<const char*, SubsystemOrder> made[] = {
        {"probe", SubsystemOrder::Last},       {"ads", SubsystemOrder::Ads},
        {"pads", SubsystemOrder::Gamepad},     {"audio", SubsystemOrder::Audio},
        {"ui", SubsystemOrder::UiEvents},      {"focus", SubsystemOrder::PadNavigation},
        {"physics", SubsystemOrder::Physics},  {"input", SubsystemOrder::Input},
        {"second probe", SubsystemOrder::Last}, {"renderer", SubsystemOrder::Renderer},
        {"buttons", SubsystemOrder::VirtualInput},
    };
    std::vector<std::unique_ptr<HookProbe>> probes;
    for (const auto& [name, order] : made) {
        probes.push_back(std::make_unique<HookProbe>(heard, name, order));
        e.addSubsystem(probes.back().get());
    }
    e.setFixedFrameTime(0.02);   // one physics step a frame
    e.step();
    const std::vector<std::string> order = {"input", "pads",  "buttons", "physics", "renderer", "ui",
                                            "focus", "audio", "ads",     "probe",   "second probe"};
    std::vector<std::string> expected;
    for (const char* hook : {"begin", "step", "late", "render", "end"})
        for (const std::string& name : order) expected.push_back(std::string(hook) + " " + name);
    EXPECT_EQ(heard, expected);
    for (const auto& p : probes) e.removeSubsystem(p.get());
}
