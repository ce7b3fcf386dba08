// Registration: every framework type by name, and the authored fields of each under the
// names scene files use, including an animator event that calls a registered operation.
#include "engine/core/object.hpp"
#include "game/ui/register_ui_types.hpp"

#include <gtest/gtest.h>

#include "engine/data/scene_file.hpp"
#include "engine/widgets/register_widget_types.hpp"
#include "game/ui/module.hpp"
#include "game/ui/nav_bar.hpp"
#include "game/ui/traverse.hpp"
#include "game/ui/tweens.hpp"
#include "game/ui/ui_animation_kinds.hpp"
#include "game/ui/ui_animator.hpp"
#include "game/ui/ui_button.hpp"
#include "game/ui/view_controller.hpp"
#include "support/test_runtime.hpp"

namespace {

using namespace Games::UI;

// Checks that the UI types can be made from their names and that a scene written as text fills
// their fields. The fixture registers the widget types and the UI types, then gives each test a
// fresh runtime. One test asks the registry directly for an instance of each listed name. The
// other loads a small scene, reads the values back through the components, and finally runs the
// menu to see an authored event act on it.
class RegisterUITypesTest : public ::testing::Test {
protected:
    // Runs before each test, so in one process the second test registers everything again on top
    // of the first; both calls have to tolerate that.
    RegisterUITypesTest() {
        engine::registerWidgetTypes();
        RegisterUITypes();
    }
    testing_support::TestRuntime rt;
};

// The name has to work in both directions: it must create a T, and the created object must report
// the same name. The cast alone would also accept a class derived from T. The null test comes
// first because the later operands dereference c.
template <class T> bool creates(const char* name) {
    auto c = engine::TypeRegistry::create(name);
    return c && dynamic_cast<T*>(c.get()) && engine::TypeRegistry::nameOf(*c) == name;
}

TEST_F(RegisterUITypesTest, EveryTypeIsKnownByItsName) {
    struct Case {
        const char* name;
        // A plain function pointer lets one table hold a check for each type, since every
        // creates<T> has the same signature.
        bool (*check)(const char*);
    };
    const Case cases[] = {
        {"Screen", creates<Screen>},
        {"Popup", creates<Popup>},
        {"Module", creates<Module>},
        {"NavBar", creates<NavBar>},
        {"ViewController", creates<ViewController>},
        {"UIAnimator", creates<UIAnimator>},
        {"UIFade", creates<UIFade>},
        {"UIRotate", creates<UIRotate>},
        {"UIScale", creates<UIScale>},
        {"UISlide", creates<UISlide>},
        {"Fade", creates<Fade>},
        {"FadeCanvasGroup", creates<FadeCanvasGroup>},
        {"Rotate", creates<Rotate>},
        {"Scale", creates<Scale>},
        {"Translate", creates<Translate>},
        {"Traverse", creates<Traverse>},
        {"UIButton", creates<UIButton>},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.check(c.name)) << c.name;
}

TEST_F(RegisterUITypesTest, AuthoredFieldsLoadUnderTheirNames) {
    // The values are chosen to be told apart after loading. Two references are given by object
    // name: the event's target and the Module's parentScreen both say "Menu", and each has to end
    // at the Screen component on that object.
    const char* text = R"({ "objects": [
      { "name": "Menu",
        "components": [
          { "type": "Canvas" },
          { "type": "Screen", "isActive": false },
          { "type": "UIAnimator", "animationTime": 0.04,
            "animationEvents": [ { "time": 0.03, "Event": [
                { "target": "Menu", "component": "Screen", "operation": "Hide" } ] } ] },
          { "type": "UISlide", "uIAnimationType": "Show",
            "animationCurve": { "keys": [ { "time": 0, "value": 0, "outTangent": 1 },
                                          { "time": 1, "value": 1, "inTangent": 1 } ] },
            "initPos": [0, -300, 0], "finalPos": [0, 0, 0] } ],
        "children": [
          { "name": "Content", "components": [ { "type": "RectTransform" },
                                               { "type": "CanvasGroup" } ],
            "children": [
              { "name": "Play", "components": [
                  { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" },
                  { "type": "UIButton", "canAnimate": false,
                    "buttonCurve": { "keys": [ { "time": 0, "value": 0 } ] } },
                  { "type": "Translate", "shouldAnimateWhenScreenIsShowed": true,
                    "animationType": "Hide", "cycleType": "Continuous", "delay": 0.1,
                    "duration": 0.3, "fromPosition": [1, 2, 0], "toPosition": [3, 4, 0],
                    "finalPosition": [5, 6, 0],
                    "curve": { "keys": [ { "time": 0, "value": 0 } ] } } ] },
              { "name": "Runner", "components": [
                  { "type": "RectTransform" },
                  { "type": "Traverse", "traversePoint": [[0, 0, 0], [9, 9, 0]],
                    "shouldAnimateWhenScreenIsShowed": false } ] } ] } ] },
      { "name": "Part", "components": [ { "type": "Canvas" },
                                         { "type": "Module", "parentScreen": "Menu" } ],
        "children": [ { "name": "Content", "components": [ { "type": "CanvasGroup" } ] } ] } ] })";
    rt.runtime.setScene(engine::loadSceneFromText(text, "ui.json"));
    // Warnings count as failures too, so a scene that loads with complaints does not pass; the log
    // text is printed to show which one it was.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Warning) + rt.log.count(engine::LogLevel::Error), 0)
        << rt.log.text();

    auto& animator = *rt.scene().find("Menu")->getComponent<UIAnimator>();
    EXPECT_FLOAT_EQ(animator.AnimationTime(), 0.04f);
    // This is the UISlide, whose uIAnimationType is "Show". It sits on the Menu object itself,
    // while the Translate counted next sits two levels below it.
    ASSERT_EQ(animator.ShowAnimations().size(), 1u);
    ASSERT_EQ(animator.HideTweens().size(), 1u) << "the Translate joined as a hide tween";
    // The wait covers the Translate's delay and its run: 0.1 + 0.3 = 0.4 s, ten times the
    // animator's own animationTime of 0.04 s.
    EXPECT_FLOAT_EQ(animator.MaxHideWaitTime(), 0.4f);
    auto& move = *rt.scene().find("Menu/Content/Play")->getComponent<Translate>();
    EXPECT_EQ(move.cycleType, AnimationCycleType::Continuous);
    EXPECT_EQ(move.toPosition, (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(move.finalPosition, (engine::Vec3{5, 6, 0}));
    EXPECT_EQ(move.PreparedDelay(), 0.1f);
    EXPECT_FALSE(rt.scene().find("Menu/Content/Play")->getComponent<UIButton>()->canAnimate);
    EXPECT_EQ(rt.scene().find("Menu/Content/Runner")->getComponent<Traverse>()->traversePoint[1],
              (engine::Vec3{9, 9, 0}));
    auto& menu = *rt.scene().find("Menu")->getComponent<Screen>();
    // The reference is compared by address, so it must be the very Screen of this scene and not
    // merely a component of that type.
    EXPECT_EQ(rt.scene().find("Part")->getComponent<Module>()->parentScreen.tryGet(), &menu);

    // The event at 0.03 s calls Menu's Screen.Hide: the view hides itself on the pass at
    // 0.04 s, two frames into its show.
    menu.Show();
    // A step is 0.02 s, so the show is now at 0.02 s, still short of the event's 0.03 s. The next
    // step reaches 0.04 s and passes it.
    rt.step();
    EXPECT_TRUE(menu.isActive);
    rt.step();
    EXPECT_FALSE(menu.isActive);
    // Hide has already cleared both flags in the step that called it; they do not wait for the 0.4
    // s the hide tween needs.
    EXPECT_FALSE(menu.canvasGroup->interactable);
}

} // namespace
