/*
 * Checks how parent links shape the active state, child order and allowed parents of objects, and
 * how layer names map to indices and masks. A Recorder writes enable and disable steps to a
 * Journal, so a change made on an ancestor can be seen arriving at a descendant.
 */
#include "tests/engine/core/Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

TEST(Hierarchy, ActiveInHierarchyFollowsAncestors) {
    Journal j;
    Engine e;
    GameObject* root = e.createObject("root");
    GameObject* mid = e.createObject("mid", root);
    GameObject* leaf = e.createObject("leaf", mid);
    leaf->addComponent<Recorder>(j, "leaf");
    root->setActive(false);
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(j.count("leaf.disable"), 1);
    // Now mid's own flag holds leaf inactive, so bringing root back must not add to the one enable
    // logged at creation.
    mid->setActive(false);
    root->setActive(true);
    EXPECT_EQ(j.count("leaf.enable"), 1) << "still under an inactive parent";
    mid->setActive(true);
    EXPECT_EQ(j.count("leaf.enable"), 2);
}

TEST(Hierarchy, ParentingUnderAnInactiveObjectDisables) {
    Journal j;
    Engine e;
    GameObject* hidden = e.createObject("hidden");
    hidden->setActive(false);
    GameObject* o = e.createObject("o");
    o->addComponent<Recorder>(j, "o");
    o->setParent(hidden);
    EXPECT_EQ(j.count("o.disable"), 1);
    // A null parent moves o back to the root. The first enable came when the component was added,
    // the second comes from leaving the hidden parent.
    o->setParent(static_cast<GameObject*>(nullptr));
    EXPECT_EQ(j.count("o.enable"), 2);
}

TEST(Hierarchy, ChildrenKeepTheirOrderAndCyclesAreRefused) {
    Engine e;
    Log::setStderrEnabled(false);
    LogCapture cap;
    GameObject* p = e.createObject("p");
    GameObject* a = e.createObject("a", p);
    GameObject* b = e.createObject("b", p);
    GameObject* c = e.createObject("c", p);
    // Detaching and reattaching puts b last, turning a, b, c into a, c, b.
    b->setParent(static_cast<GameObject*>(nullptr));
    b->setParent(p);
    ASSERT_EQ(p->transform().childCount(), 3);
    EXPECT_EQ(&p->transform().child(0)->gameObject(), a);
    EXPECT_EQ(&p->transform().child(1)->gameObject(), c);
    EXPECT_EQ(&p->transform().child(2)->gameObject(), b);
    // Moved to the front, the others keep their order.
    b->transform().setAsFirstSibling();
    EXPECT_EQ(&p->transform().child(0)->gameObject(), b);
    EXPECT_EQ(&p->transform().child(1)->gameObject(), a);
    EXPECT_EQ(&p->transform().child(2)->gameObject(), c);
    EXPECT_EQ(c->transform().siblingIndex(), 2);
    // a is a child of p, so this would close a loop. The call logs one error and leaves p without
    // a parent.
    p->setParent(a);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(cap.errorCount(), 1);
    Log::setStderrEnabled(true);
}

TEST(Layers, NamedLayersAndRegistration) {
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::nameToLayer("Nope"), -1);
    EXPECT_TRUE(Layers::registerLayer(20, "TestLayer"));
    EXPECT_EQ(Layers::nameToLayer("TestLayer"), 20);
    // Valid indices end at 31, one for each bit of a 32-bit mask; mask(2) is 1 << 2 = 4.
    EXPECT_FALSE(Layers::registerLayer(32, "Bad"));
    EXPECT_EQ(Layers::mask(2), 4u);
}
