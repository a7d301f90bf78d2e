// Destruction whatever asks for it: an object queued for destruction and then swept up by a scene
// change, or by the engine's end, or one destroyed by another's destroy step, gets its disable
// and destroy steps exactly once and takes no step after them.
#include "tests/engine/core/Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Runs a hook at the end of the frame it is asked in (after that frame's destroy queue).
struct EndOfFrameHook : Component {
    Routine run(std::function<void()> hook) {
        co_await EndOfFrame{};
        hook();
    }
};

// Destroys another object from its own destroy step.
struct TakesAlong : Component {
    explicit TakesAlong(GameObject* other) : other_(other) {}
    void onDestroy() override { engine().destroy(other_); }
    GameObject* other_;
};

struct Scenes : testing::Test {
    Journal j;
    Engine e;
    GameObject* keeper = nullptr;

    void SetUp() override {
        e.scenes().addScene("First", [this](Engine& en) {
            for (const char* id : {"a", "b"}) en.createObject(id)->addComponent<Recorder>(j, id, true);
            en.createObject("child", en.find("b"))->addComponent<Recorder>(j, "child", true);
        });
        e.scenes().addScene("Second", [](Engine&) {});
        e.scenes().loadScene(0);
        keeper = e.createObject("keeper");
        keeper->dontDestroyOnLoad();
        keeper->addComponent<Recorder>(j, "kept", true);
        keeper->addComponent<Recorder>(j, "lone", true);
        e.step();
    }
    // Every recorder of the first scene was disabled and destroyed once, and none stepped after.
    void expectEachTornDownOnce(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            EXPECT_EQ(j.count(id + ".disable"), 1);
            EXPECT_EQ(j.count(id + ".destroy"), 1);
            EXPECT_EQ(j.stepsAfterDestroy(id), 0);
        }
    }
    Recorder* lone() { return keeper->getComponents<Recorder>()[1]; }
};

} // namespace

TEST_F(Scenes, ARootDestroyedBetweenFramesThenASceneChangeIsTornDownOnce) {
    e.destroy(e.find("a"));
    e.destroy(e.find("child"));
    e.destroy(lone());
    e.scenes().loadScene(1);
    e.stepFrames(3);
    expectEachTornDownOnce({"a", "b", "child", "lone"});
    EXPECT_EQ(j.count("kept.destroy"), 0);
    EXPECT_EQ(e.objectCount(), 1u) << "only the keeper is left";
}

TEST_F(Scenes, ARootDestroyedAtTheEndOfAFrameThenASceneChangeIsTornDownOnce) {
    auto* hook = keeper->addComponent<EndOfFrameHook>();
    hook->startRoutine(hook->run([this] {
        e.destroy(e.find("a"));
        e.destroy(lone());
        e.scenes().loadScene(1);
    }));
    e.stepFrames(3);
    expectEachTornDownOnce({"a", "b", "child", "lone"});
    EXPECT_EQ(e.objectCount(), 1u);
}

TEST_F(Scenes, AnObjectDestroyedByAnothersDestroyStepIsTornDownBeforeItIsFreed) {
    e.find("a")->addComponent<TakesAlong>(keeper);
    e.destroy(e.find("a"));
    e.step();
    expectEachTornDownOnce({"a", "kept", "lone"});
    e.stepFrames(2);
    EXPECT_EQ(e.objectCount(), 2u) << "b and its child";
}

TEST(Teardown, TheEnginesEndTearsDownWhatIsStillQueued) {
    Journal j;
    {
        Engine e;
        e.createObject("x")->addComponent<Recorder>(j, "x");
        GameObject* y = e.createObject("y");
        y->addComponent<Recorder>(j, "y");
        e.step();
        e.destroy(y);
        e.destroy(e.find("x")->getComponent<Recorder>());
    }
    for (const char* id : {"x", "y"}) {
        EXPECT_EQ(j.count(std::string(id) + ".disable"), 1) << id;
        EXPECT_EQ(j.count(std::string(id) + ".destroy"), 1) << id;
    }
}
