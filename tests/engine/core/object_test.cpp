// The object tree: activation, lookups and reparenting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "support/trace.hpp"

using namespace engine;
using namespace testing_support;

namespace {

using ObjectTest = TraceTest;

TEST_F(ObjectTest, InactiveObjectsWakeOnFirstActivation) {
    Object& o = rt.scene().createObject("Sleeper");
    // Switched off before the recorder is added, so that the component has had no chance to wake.
    o.setActive(false);
    make(o, "s");
    rt.step();
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    // Both calls happen inside setActive, without a frame step in between, and awake comes before
    // onEnable.
    EXPECT_EQ(log, (std::vector<std::string>{"s.awake", "s.onEnable"}));
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(log.back(), "s.onEnable");
    // Turning the object off and on again repeats onEnable, but awake belongs to the first
    // activation alone.
    EXPECT_EQ(std::count(log.begin(), log.end(), "s.awake"), 1);
}

TEST_F(ObjectTest, LookupsFindComponentsOnChildrenAndParents) {
    Object& top = rt.scene().createObject("Top");
    Object& mid = top.createChild("Mid");
    Object& leaf = mid.createChild("Leaf");
    auto& rm = make(mid, "m");
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &rm);
    EXPECT_EQ(top.getComponentInChildren<Recorder>(), &rm);
    mid.setActive(false);
    // Searching downwards skips inactive objects unless the argument asks for them, as the next
    // line does.
    EXPECT_EQ(top.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(top.getComponentInChildren<Recorder>(true), &rm);
    EXPECT_EQ(&top.child(0), &mid);
    EXPECT_THROW(top.child(1), std::out_of_range);
    EXPECT_EQ(rt.scene().find("Top/Mid/Leaf"), &leaf);
    // The leaf is off only because Mid above it is; its own flag is untouched, so it would come
    // back with its parent.
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
}

TEST_F(ObjectTest, ReparentingKeepsWorldPositionUnlessTold) {
    Object& a = rt.scene().createObject("A");
    a.transform().localPosition = {10, 0, 0};
    // A is both moved and turned, so keeping B in place means recomputing its local position.
    // Leaving (1, 2, 0) as it was would put B somewhere else in the world.
    a.transform().localEulerAngles = {0, 0, 90};
    Object& b = rt.scene().createObject("B");
    b.transform().localPosition = {1, 2, 0};
    b.setParent(&a);
    // Compared with a tolerance, as the result passes through a rotation in floating point.
    EXPECT_NEAR(b.transform().position().x, 1, 1e-4);
    EXPECT_NEAR(b.transform().position().y, 2, 1e-4);
    EXPECT_EQ(b.parent(), &a);
    // With false the world position is not preserved, so only the parent link is checked here.
    b.setParent(nullptr, false);
    EXPECT_EQ(b.parent(), nullptr);
    // An object as its own parent would close a loop in the tree, and a walk up the parents would
    // not end.
    EXPECT_THROW(a.setParent(&a), std::invalid_argument);
}

} // namespace
