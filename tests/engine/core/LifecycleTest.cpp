/*
 * Pins down when components receive their creation, enable, start, per-frame, disable and destroy
 * steps, and how objects are loaded, built from templates, cloned, looked up and removed. Most
 * tests share one pattern: Recorders append to a Journal while the engine is stepped, and the
 * entries are compared with an exact list or count. Creation and enable steps run inside the call
 * that makes or activates an object, start waits for a frame, and removal waits for the end of
 * one.
 */
#include "tests/engine/core/Recorder.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Creates another object from inside its per-frame step, once.
class Spawner : public Component {
public:
    Spawner(Journal& j) : j_(j) {}

protected:
    void update() override {
        if (done_) return;
        done_ = true;
        // The two markers bracket the creation, so whatever lands between them ran inside
        // createObject and addComponent, not later in the frame.
        j_.add("spawn");
        engine().createObject("late")->addComponent<Recorder>(j_, "late", true);
        j_.add("spawned");
    }

private:
    Journal& j_;
    bool done_ = false;
};

// Copies the entries from index from up to but not including to. Neither index is checked, so the
// journal must already hold at least to entries.
std::vector<std::string> slice(const Journal& j, int from, int to) {
    return {j.entries.begin() + from, j.entries.begin() + to};
}

} // namespace

TEST(Lifecycle, SceneLoadRunsEveryCreationAndEnableBeforeAnyFirstFrame) {
    Journal j;
    Engine e;
    e.scenes().addScene("s", [&](Engine& en) {
        GameObject* a = en.createObject("a");
        a->addComponent<Recorder>(j, "a1");
        // Disabled while the scene is still being built, so a2 gets its creation step but neither
        // enable nor start.
        a->addComponent<Recorder>(j, "a2")->setEnabled(false);
        GameObject* b = en.createObject("b", a);
        b->addComponent<Recorder>(j, "b");
        GameObject* hidden = en.createObject("hidden");
        hidden->setActive(false);
        hidden->addComponent<Recorder>(j, "h");
    });
    e.scenes().loadScene(0);
    EXPECT_TRUE(j.entries.empty()) << "a load takes effect at the start of the next frame";
    e.step();
    // Steps go in passes over the whole scene: all creation steps, then all enables, then all
    // starts. Creating and enabling object by object would put a1.enable ahead of b.awake.
    std::vector<std::string> expected{"a1.awake", "a2.awake", "b.awake", "a1.enable", "b.enable", "a1.start", "b.start"};
    EXPECT_EQ(j.entries, expected);
    EXPECT_EQ(j.count("h.awake"), 0) << "an inactive object gets no creation step";

    e.find("a");
    // The object is picked from the root list because find passes over inactive objects.
    GameObject* hidden = nullptr;
    for (GameObject* r : e.rootObjects())
        if (r->name() == "hidden") hidden = r;
    ASSERT_NE(hidden, nullptr);
    hidden->setActive(true);
    // The load left seven entries, so 7 and 8 are the new ones. Creation and enable run inside
    // setActive, while start waits for the next step.
    EXPECT_EQ(slice(j, 7, 9), (std::vector<std::string>{"h.awake", "h.enable"}));
    e.step();
    EXPECT_EQ(j.entries.back(), "h.start");
}

TEST(Lifecycle, ObjectCreatedMidFrameStartsNextFrame) {
    Journal j;
    Engine e;
    e.createObject("spawner")->addComponent<Spawner>(j);
    e.step(); // spawner starts and spawns in its update
    std::vector<std::string> firstFrame{"spawn", "late.awake", "late.enable", "spawned"};
    EXPECT_EQ(j.entries, firstFrame) << "no first-frame, per-frame or late step in the frame it was made";
    j.entries.clear();
    e.step();
    ASSERT_FALSE(j.entries.empty());
    EXPECT_EQ(j.entries.front(), "late.start");
    EXPECT_LT(j.indexOf("late.start"), j.indexOf("late.update"));
    EXPECT_LT(j.indexOf("late.update"), j.indexOf("late.late"));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    Journal j;
    Engine e;
    GameObject* o = e.createObject("o");
    o->addComponent<Recorder>(j, "o");
    GameObject* child = e.createObject("child", o);
    child->addComponent<Recorder>(j, "c");
    // Watches the child without keeping it alive, and turns false once the engine has removed it.
    Weak<GameObject> weak(child);
    e.step();
    j.entries.clear();
    // Only marks the object: the raw pointer o can still be read on the next line, and no step is
    // logged until the frame runs.
    e.destroy(o);
    EXPECT_TRUE(o->isDestroyed());
    EXPECT_TRUE(j.entries.empty());
    EXPECT_TRUE(weak) << "still there until the end of the frame";
    e.step();
    // The whole subtree is disabled before any of it is destroyed, parent before child in both
    // passes.
    std::vector<std::string> expected{"o.disable", "c.disable", "o.destroy", "c.destroy"};
    EXPECT_EQ(j.entries, expected);
    EXPECT_FALSE(weak);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Lifecycle, DisablingAComponentRunsDisableAndReenableRunsEnableWithoutASecondStart) {
    Journal j;
    Engine e;
    auto* r = e.createObject("o")->addComponent<Recorder>(j, "r", true);
    e.step();
    r->setEnabled(false);
    e.step();
    r->setEnabled(true);
    e.step();
    EXPECT_EQ(j.count("r.start"), 1);
    EXPECT_EQ(j.count("r.disable"), 1);
    EXPECT_EQ(j.count("r.enable"), 2);
    // Three frames ran, but the middle one found the component disabled, so frames 1 and 3 give
    // two updates.
    EXPECT_EQ(j.count("r.update"), 2) << "no per-frame step while disabled";
}

TEST(Lifecycle, TemplateBuildsFullyBeforeCreationSteps) {
    Journal j;
    Engine e;
    Template t{"crate", [&](Engine& en) {
                   GameObject* root = en.createObject("crate");
                   root->transform().setPosition({1, 2, 3});
                   root->addComponent<Recorder>(j, "root");
                   // Marks the point where the root already has its component. root.awake comes
                   // after it in the journal, which shows that instantiate holds creation steps
                   // back until the builder returns; a plain addComponent on an active object runs
                   // them at once.
                   j.add("built root");
                   en.createObject("lid", root)->addComponent<Recorder>(j, "lid");
                   return root;
               }};
    GameObject* a = e.instantiate(t);
    std::vector<std::string> expected{"built root", "root.awake", "lid.awake", "root.enable", "lid.enable"};
    EXPECT_EQ(j.entries, expected);
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3)) << "the template's own pose";

    // A position and rotation given here replace the pose set by the builder.
    GameObject* b = e.instantiate(t, glm::vec3(5, 0, 0), math::euler(0, 90, 0));
    EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3f);

    GameObject* holder = e.createObject("holder");
    holder->transform().setPosition({10, 0, 0});
    // Under a parent, the builder's pose counts as local: x is 10 from the holder plus 1 from the
    // template, so 11 in the world.
    GameObject* c = e.instantiate(t, &holder->transform());
    EXPECT_EQ(c->parent(), holder);
    EXPECT_EQ(c->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-5f);
}

TEST(Lifecycle, AssetFolderAnswersPathsAndListsInStableOrder) {
    Engine e;
    Template t{"", [](Engine& en) { return en.createObject("x"); }};
    e.assets().add("Cars/2_b_car", t);
    e.assets().add("Cars/1_j_car", t);
    e.assets().add("Items/canister", t);
    // Shares the leading text "Cars" but sits in another folder, so it catches a lookup that
    // compares prefixes without stopping at the slash.
    e.assets().add("CarsExtra/z", t);
    ASSERT_NE(e.assets().load("Cars/1_j_car"), nullptr);
    // The stored template is named after the last part of its path.
    EXPECT_EQ(e.assets().load("Cars/1_j_car")->name, "1_j_car");
    EXPECT_EQ(e.assets().load("Cars/none"), nullptr);
    auto cars = e.assets().loadAll("Cars/");
    ASSERT_EQ(cars.size(), 2u);
    // Added second but listed first: the order follows the names, not the calls to add.
    EXPECT_EQ(cars[0]->name, "1_j_car");
    EXPECT_EQ(cars[1]->name, "2_b_car");
    EXPECT_EQ(e.assets().loadAll("Cars").size(), 2u);
}

TEST(Lifecycle, FindsComponentsInChildrenAncestorsAndScene) {
    Journal j;
    Engine e;
    GameObject* root = e.createObject("root");
    GameObject* a = e.createObject("a", root);
    GameObject* a1 = e.createObject("a1", a);
    GameObject* b = e.createObject("b", root);
    auto* ra1 = a1->addComponent<Recorder>(j, "a1");
    auto* rb = b->addComponent<Recorder>(j, "b");
    // The search goes down through a to a1 before it turns to b, although b is nearer to the root.
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), ra1) << "depth first";
    a->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), rb) << "inactive children skipped";
    EXPECT_EQ(root->getComponentInChildren<Recorder>(true), ra1);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>(true).size(), 2u);
    // The search begins at the object itself and still answers although a1 is inactive through its
    // parent.
    EXPECT_EQ(a1->getComponentInParent<Recorder>(), ra1);
    EXPECT_EQ(e.findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(e.findObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(e.find("a1"), nullptr) << "find sees active objects only";
    EXPECT_EQ(e.find("b"), b);
    // The path is relative to root and, unlike Engine::find, reaches inactive objects.
    EXPECT_EQ(root->transform().find("a/a1"), &a1->transform());
}

TEST(Lifecycle, CloneBuildsAFreshCopyFromTheObjectsTemplate) {
    Journal j;
    Engine e;
    Template row{"row", [&](Engine& en) {
                     GameObject* r = en.createObject("row");
                     r->addComponent<Recorder>(j, "row");
                     return r;
                 }};
    GameObject* list = e.createObject("list");
    GameObject* original = e.instantiate(row, &list->transform());
    // Moves and hides the original after it was built, to tell apart what a clone takes over: the
    // local position is carried across, the inactive flag is not.
    original->transform().setLocalPosition({0, -40, 0});
    original->setActive(false);
    GameObject* copy = e.clone(*original, &list->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), list);
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0, -40, 0));
    EXPECT_TRUE(copy->activeSelf()) << "a fresh copy, not the original's runtime state";
    // One creation step for the original and one for the copy, since cloning runs the template's
    // builder again.
    EXPECT_EQ(j.count("row.awake"), 2);
    GameObject* plain = e.createObject("plain");
    // An object made by createObject has no template to build from, so the answer is null.
    EXPECT_EQ(e.clone(*plain, nullptr), nullptr);
}

namespace {
// Has no link to Component, so a lookup by this type must go through the component's real class.
struct Pressable {
    virtual ~Pressable() = default;
    virtual void press() = 0;
};
struct Lamp : Component {};
struct Switch : Lamp, Pressable {
    int presses = 0;
    void press() override { ++presses; }
};
} // namespace

// Lookups by class, by base class and by an interface beside Component give the same answers
// however often they are asked (a component keeps what it is not).
TEST(Lifecycle, LookupsByClassBaseAndInterfaceAgreeWhenAskedAgain) {
    Engine e;
    GameObject* o = e.createObject("panel");
    auto* lamp = o->addComponent<Lamp>();
    auto* sw = o->addComponent<Switch>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o->getComponent<Switch>(), sw);
        EXPECT_EQ(o->getComponent<Lamp>(), lamp) << "the first one that is a Lamp";
        EXPECT_EQ(o->getComponents<Lamp>().size(), 2u);
        // The cast matters: the Pressable part of a Switch lies at a different address from its
        // Component part.
        EXPECT_EQ(o->getComponent<Pressable>(), static_cast<Pressable*>(sw));
        EXPECT_EQ(lamp->as<Pressable>(), nullptr);
        EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    }
    o->getComponent<Pressable>()->press();
    EXPECT_EQ(sw->presses, 1);
    // Destroys only this component; the object stays, and the Switch, being a Lamp too, becomes
    // the first match.
    e.destroy(lamp);
    e.step();
    EXPECT_EQ(o->getComponent<Lamp>(), sw) << "a destroyed one is passed over";
}
