/*
 * Registers three scenes and checks when a load takes effect, what it destroys and what it keeps.
 * A load is only a request: the active index, the active name and the root objects change during
 * the next step(). Each scene builds one root whose Recorder writes to a shared journal, so starts
 * and destructions are read back as counts.
 */
#include "tests/engine/core/Recorder.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
struct ThreeScenes : testing::Test {
    // Declared before the engine, so it is destroyed after it and outlives the recorders that
    // write to it.
    Journal j;
    Engine e;
    void SetUp() override {
        for (const char* name : {"Loading", "Menu", "Game"})
            e.scenes().addScene(name, [this, name](Engine& en) {
                en.createObject(std::string(name) + "Root")->addComponent<Recorder>(j, name);
            });
    }
};
} // namespace

TEST_F(ThreeScenes, LoadByIndexOrNameTakesEffectNextFrame) {
    e.scenes().loadScene(1);
    EXPECT_EQ(e.scenes().activeBuildIndex(), -1);
    e.step();
    EXPECT_EQ(e.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(e.scenes().activeName(), "Menu");
    e.scenes().loadScene("Game");
    e.step();
    EXPECT_EQ(e.scenes().activeBuildIndex(), 2);
    EXPECT_EQ(j.count("Menu.destroy"), 1);
    EXPECT_EQ(e.find("MenuRoot"), nullptr);
    EXPECT_NE(e.find("GameRoot"), nullptr);
}

TEST_F(ThreeScenes, SurvivingObjectsAreCarriedOverWithTheirTree) {
    e.scenes().loadScene(0);
    e.step();
    GameObject* keeper = e.createObject("keeper");
    // The recorder sits on the child while only the parent is marked, so a zero count for
    // kc.destroy shows that the mark covers the whole tree.
    e.createObject("keeperChild", keeper)->addComponent<Recorder>(j, "kc");
    keeper->dontDestroyOnLoad();
    e.scenes().loadScene(1);
    e.step();
    EXPECT_NE(e.find("keeper"), nullptr);
    EXPECT_NE(e.find("keeperChild"), nullptr);
    EXPECT_EQ(j.count("kc.destroy"), 0);
    EXPECT_EQ(j.count("Loading.destroy"), 1);
}

TEST_F(ThreeScenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    e.scenes().loadScene(0);
    e.step();
    auto op = e.scenes().loadSceneAsync(1);
    // Set before the first step, so the load cannot activate before the hold is in place.
    op->setAllowSceneActivation(false);
    float last = 0.0f;
    for (int i = 0; i < 100; ++i) {
        e.step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(e.scenes().activeBuildIndex(), 0);
    op->setAllowSceneActivation(true);
    e.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(e.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(j.count("Menu.start"), 1);
}

TEST_F(ThreeScenes, UnknownScenesAreRefused) {
    e.scenes().loadScene(7);
    e.scenes().loadScene("Nowhere");
    e.step();
    EXPECT_EQ(e.scenes().activeBuildIndex(), -1);
    // A refused async load still returns an operation, already done, so code waiting on it does
    // not wait forever.
    EXPECT_TRUE(e.scenes().loadSceneAsync(9)->isDone());
}
