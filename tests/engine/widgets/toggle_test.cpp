/*
 * Checks that a toggle's state, its notifications, its mark and its group's rule change together.
 * Each test builds a fresh scene whose toggles append their name and new state to one shared list,
 * so the order of notifications across toggles can be compared as well as their text. Input comes
 * either as a click at a toggle's centre or as a direct call to a notifying or silent setter.
 * Groups sit on the canvas's object, and toggles join them through setGroup.
 */
#include "engine/widgets/toggle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/widgets/toggle_group.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

struct ToggleScene {
    WidgetWorld w;
    Canvas* canvas = nullptr;
    std::vector<std::string> changes;

    ToggleScene() { canvas = &w.canvas("Canvas"); }
    // Toggles are 200 wide, so those sharing a scene need x values further apart than that for a
    // click to hit just one; the tests use steps of 300 or more.
    Toggle& toggle(const std::string& name, float x) {
        Image& img = w.image(canvas->object(), name, {x, 0}, {200, 100});
        Toggle& t = img.object().addComponent<Toggle>();
        Image& mark = w.image(img.object(), name + "Mark", {0, 0}, {50, 50});
        // The mark lies over the toggle's centre, where at() aims, so it is kept out of hit
        // testing and the click lands on the toggle's own picture.
        mark.raycastTarget = false;
        t.graphic = &mark;
        // The listener keeps this scene's address, so a scene must not be copied or moved once it
        // has toggles.
        t.onValueChanged.addListener(
            [this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
        return t;
    }
    Vec2 at(const Toggle& t) { return w.centreOf(*t.getComponent<RectTransform>()); }
};

TEST(Toggle, AClickFlipsItAndNotifiesWithTheNewState) {
    ToggleScene s;
    Toggle& music = s.toggle("Music", 0);
    s.w.click(s.at(music));
    EXPECT_TRUE(music.isOn());
    s.w.click(s.at(music));
    EXPECT_FALSE(music.isOn());
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Music on", "Music off"}));
    music.setInteractable(false);
    s.w.click(s.at(music));
    EXPECT_FALSE(music.isOn()) << "not interactable: ignored";
    EXPECT_EQ(s.changes.size(), 2u);
}

TEST(Toggle, SetIsOnWithoutNotifyChangesTheStateSilently) {
    ToggleScene s;
    Toggle& t = s.toggle("Sfx", 0);
    t.setIsOnWithoutNotify(true);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(s.changes.empty());
    t.setIsOn(true); // no change, no notification
    EXPECT_TRUE(s.changes.empty());
    t.setIsOn(false);
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Sfx off"}));
    t.setIsOnWithoutNotify(true);
    t.setIsOnWithoutNotify(false);
    EXPECT_EQ(s.changes.size(), 1u);
}

TEST(Toggle, ItsGraphicShowsOnlyWhileOn) {
    ToggleScene s;
    Toggle& t = s.toggle("T", 0);
    s.w.draw(); // the canvas applies the controls' looks
    EXPECT_EQ(t.graphic->tint().a, 0) << "off at start";
    t.setIsOnWithoutNotify(true);
    // No draw comes between the setter and this check: the silent setter must update the mark at
    // once.
    EXPECT_EQ(t.graphic->tint().a, 1);
    auto rects = widget_test::commandsOf<RectCommand>(s.w.draw());
    EXPECT_EQ(rects.size(), 2u) << "the toggle's picture and its mark";
    t.setIsOn(false);
    rects = widget_test::commandsOf<RectCommand>(s.w.draw());
    // A mark with alpha 0 issues no rectangle at all, so the count drops from 2 to 1.
    EXPECT_EQ(rects.size(), 1u);
}

TEST(ToggleGroup, SwitchingOneOnSwitchesTheOthersOffAndNotifiesThem) {
    ToggleScene s;
    ToggleGroup& group = s.canvas->object().addComponent<ToggleGroup>();
    group.allowSwitchOff = true;
    Toggle& first = s.toggle("First", -300);
    Toggle& second = s.toggle("Second", 0);
    Toggle& third = s.toggle("Third", 300);
    for (Toggle* t : {&first, &second, &third})
        t->setGroup(&group);
    EXPECT_EQ(group.toggles().size(), 3u);

    s.w.click(s.at(first));
    s.w.click(s.at(third));
    EXPECT_FALSE(first.isOn());
    EXPECT_TRUE(third.isOn());
    // The second click gives two entries: the toggle being switched off reports before the one
    // that was clicked.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"First on", "First off", "Third on"}));
    EXPECT_EQ(group.firstActiveToggle(), &third);

    s.changes.clear();
    second.setIsOnWithoutNotify(true);
    EXPECT_FALSE(third.isOn()) << "the group's rule holds without notifying";
    EXPECT_TRUE(s.changes.empty());

    s.w.click(s.at(second)); // switching off is allowed here
    EXPECT_FALSE(group.anyTogglesOn());
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Second off"}));
}

TEST(ToggleGroup, WithoutSwitchOffTheOneThatIsOnStaysOn) {
    ToggleScene s;
    ToggleGroup& group = s.canvas->object().addComponent<ToggleGroup>();
    Toggle& a = s.toggle("A", -300);
    Toggle& b = s.toggle("B", 300);
    a.setGroup(&group);
    b.setGroup(&group);
    s.w.rt.step(); // the group's first frame switches its first toggle on
    EXPECT_TRUE(a.isOn());
    EXPECT_EQ(s.changes, (std::vector<std::string>{"A on"}));
    s.w.click(s.at(a));
    EXPECT_TRUE(a.isOn()) << "cannot switch the last one off";
    s.w.click(s.at(b));
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    // Clicking cannot leave the group empty here, but the group's own call can, with
    // allowSwitchOff untouched.
    group.setAllTogglesOff(false);
    EXPECT_FALSE(group.anyTogglesOn());
}

TEST(ToggleGroup, ADisabledToggleLeavesItsGroup) {
    ToggleScene s;
    ToggleGroup& group = s.canvas->object().addComponent<ToggleGroup>();
    group.allowSwitchOff = true;
    Toggle& a = s.toggle("A", -300);
    Toggle& b = s.toggle("B", 300);
    a.setGroup(&group);
    b.setGroup(&group);
    a.setIsOn(true);
    // Deactivating takes the toggle out of the group but keeps its own state, so a and b can both
    // be on until a returns.
    a.object().setActive(false);
    EXPECT_EQ(group.toggles().size(), 1u);
    b.setIsOn(true);
    EXPECT_TRUE(a.isOn()) << "no longer a member";
    // Reactivating rejoins the group without another setGroup call.
    a.object().setActive(true);
    EXPECT_EQ(group.toggles().size(), 2u);
    EXPECT_TRUE(a.isOn());
    EXPECT_FALSE(b.isOn()) << "an arriving toggle that is on switches the others off";
}

} // namespace
