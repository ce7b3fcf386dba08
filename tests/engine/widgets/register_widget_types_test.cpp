/*
 * Checks that widgets can be created by name and that scene and template text turns into controls
 * that work. Registration comes first in each test, because the loaders look up component types by
 * the names it adds. The scene test then loads a menu, taps its controls through the event system
 * and looks for the effect on other objects, since authored calls name their target by path. The
 * template test does the same for a copy placed under a canvas built in code.
 */
#include "engine/widgets/register_widget_types.hpp"

#include <gtest/gtest.h>

#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/grid_layout_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/toggle.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

// The controls are spaced so that a tap on one centre can't meet another: measured from the canvas
// centre, Play spans y -460 to -340, Music -50 to 50 and Progress 380 to 420. Panel is the target
// of the Play and Music calls and starts non-interactable, which leaves its siblings free to be
// tapped.
const char* kScene = R"({"objects": [
  {"name": "Menu", "components": [
     {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}],
   "children": [
     {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 1, "interactable": false}]},
     {"name": "Play", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 120]},
        {"type": "Image", "sprite": "sprites/button.svg", "imageType": "Sliced",
         "border": {"left": 8, "bottom": 8, "right": 8, "top": 8}, "color": [1, 1, 1, 1]},
        {"type": "Button", "onClick": [
           {"target": "Menu/Panel", "component": "CanvasGroup", "operation": "SetAlpha",
            "arguments": [{"type": "Float", "value": 0.25}]}]}],
      "children": [
        {"name": "Label", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]},
           {"type": "Text", "text": "PLAY", "fontSize": 64, "alignment": "MiddleCenter",
            "shrinkToFit": true, "minFontSize": 30, "raycastTarget": false}]}]},
     {"name": "Music", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "Toggle", "onValueChanged": [
           {"target": "Menu/Panel", "component": "CanvasGroup", "operation": "SetInteractable",
            "passValue": true}]}]},
     {"name": "Progress", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [600, 40]},
        {"type": "Image", "color": [0.2, 0.2, 0.2, 1]},
        {"type": "Slider", "fillRect": "Menu/Progress/Fill", "value": 0.3,
         "interactable": false}],
      "children": [
        {"name": "Fill", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
           {"type": "Image", "color": [0, 1, 0, 1]}]}]},
     {"name": "Grid", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [300, 300]},
        {"type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": "FixedColumnCount",
         "constraintCount": 3, "childAlignment": "UpperLeft"}],
      "children": [
        {"name": "A", "components": [{"type": "RectTransform"}]},
        {"name": "B", "components": [{"type": "RectTransform"}]}]}
   ]}
]})";

TEST(RegisterWidgetTypes, EveryWidgetIsKnownByTheNameItReports) {
    registerWidgetTypes();
    // The list is kept by hand and is not read from the registry, so a new widget is checked only
    // once its name is added here.
    const char* names[] = {"RectTransform",
                           "Canvas",
                           "CanvasGroup",
                           "Image",
                           "Text",
                           "Button",
                           "Toggle",
                           "ToggleGroup",
                           "Slider",
                           "PointerInputReceiver",
                           "PressScale",
                           "CameraViewport",
                           "VerticalLayoutGroup",
                           "HorizontalLayoutGroup",
                           "GridLayoutGroup"};
    for (const char* name : names) {
        auto c = TypeRegistry::create(name);
        // A fatal check, because the lines below dereference the created component.
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->typeName(), name);
        EXPECT_EQ(TypeRegistry::nameOf(*c), name);
        // Authored calls find an operation by component type and operation name, so SetEnabled has
        // to resolve under each widget's own name.
        EXPECT_TRUE(TypeRegistry::findOperation(name, "SetEnabled")) << name;
    }
}

// Registering again is repeated work when the tests share a process, so registerWidgetTypes has to
// tolerate more than one call.
TEST(RegisterWidgetTypes, ASceneFileBuildsAWorkingMenu) {
    registerWidgetTypes();
    WidgetWorld w;
    w.rt.runtime.setScene(loadSceneFromText(kScene, "menu scene"));
    // Loading problems end up in the log, so this stops the test with the log text before the
    // lookups below dereference what was not built.
    ASSERT_EQ(w.rt.log.count(LogLevel::Error), 0) << w.rt.log.text();
    Scene& scene = w.scene();
    Canvas& canvas = *scene.find("Menu")->getComponent<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 2);
    Image& play = *scene.find("Menu/Play")->getComponent<Image>();
    EXPECT_EQ(play.type, ImageType::Sliced);
    EXPECT_EQ(play.border, (SpriteBorder{8, 8, 8, 8}));
    Text& label = *scene.find("Menu/Play/Label")->getComponent<Text>();
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label.shrinkToFit);
    CanvasGroup& panel = *scene.find("Menu/Panel")->getComponent<CanvasGroup>();

    // The button's authored call runs on a tap; the label over it takes no rays.
    EXPECT_EQ(w.events.tap(*play.getComponent<RectTransform>()), TapResult::Clicked);
    EXPECT_FLOAT_EQ(panel.alpha, 0.25f);

    // The toggle hands its new state to the authored call.
    RectTransform& music = *scene.find("Menu/Music")->getComponent<RectTransform>();
    // The toggle starts off, so one tap turns it on. passValue sends that new state, true, to
    // SetInteractable, which overturns the false that Panel was loaded with.
    EXPECT_EQ(w.events.tap(music), TapResult::Clicked);
    EXPECT_TRUE(scene.find("Menu/Music")->getComponent<Toggle>()->isOn());
    EXPECT_TRUE(panel.interactable);

    // The slider's value, read from the file, places its fill.
    Slider& progress = *scene.find("Menu/Progress")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(progress.value(), 0.3f);
    // The file gives Fill an anchorMax of (1, 1), so 0.3 can only come from the slider applying
    // its loaded value to the rect.
    EXPECT_FLOAT_EQ(progress.fillRect->anchorMax().x, 0.3f);
    // The image still catches the pointer, but the file sets the slider's interactable to false,
    // so the tap reaches it and is refused.
    EXPECT_EQ(w.events.tap(*progress.getComponent<RectTransform>()), TapResult::NotInteractable);

    // The grid arranges its children as it is laid out.
    const RectLayout b = scene.find("Menu/Grid/B")->getComponent<RectTransform>()->layout();
    // B is the second 100 x 100 cell of a 300 x 300 grid filled from the upper left. Its centre is
    // at x = -150 + 100 + 50 = 0 and y = 150 - 50 = 100, measured from the grid's central pivot.
    EXPECT_NEAR(b.pivotPosition.x, 0, 1e-3f);
    EXPECT_NEAR(b.pivotPosition.y, 100, 1e-3f);

    // Drawn: the button's sprite, the label, the fill.
    const DrawList& list = w.draw();
    // Only Play names a sprite; the other images have none and add no sprite command. Label is
    // likewise the only text in the scene.
    EXPECT_EQ(widget_test::commandsOf<SpriteCommand>(list).size(), 1u);
    EXPECT_EQ(widget_test::commandsOf<TextCommand>(list).size(), 1u);
}

TEST(RegisterWidgetTypes, TemplatesCopyControlsWithTheirCallsAndLooks) {
    registerWidgetTypes();
    WidgetWorld w;
    const char* tpl = R"({"objects": [
      {"name": "Row", "components": [
         {"type": "RectTransform", "sizeDelta": [300, 80]},
         {"type": "Image"},
         {"type": "Button", "colors": {"pressedColor": [0.1, 0.2, 0.3, 1]}, "onClick": [
            {"target": "Row/Value", "component": "Text", "operation": "SetText",
             "arguments": [{"type": "String", "value": "chosen"}]}]}],
       "children": [{"name": "Value", "components": [
         {"type": "RectTransform"}, {"type": "Text", "text": "", "raycastTarget": false}]}]}
    ]})";
    auto rowTemplate = loadTemplateFromText(tpl, "row template");
    Canvas& canvas = w.canvas("Canvas");
    // The copy needs a canvas above it, since an element outside one has no window position to
    // tap.
    Object& copy = instantiate(*rowTemplate, &canvas.object());
    Button& button = *copy.getComponent<Button>();
    EXPECT_EQ(button.colors.pressedColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    // The template names no target graphic, yet the copied button has to end up with the Image on
    // its own object.
    EXPECT_EQ(button.targetGraphic.tryGet(), copy.getComponent<Image>());
    // Fatal, so calls[0] below is not read from an empty list.
    ASSERT_EQ(button.onClick.calls.size(), 1u);
    // The path "Row/Value" was written for the template. In the copy the call must point at the
    // copy's own child, or a tap would change the wrong text.
    EXPECT_EQ(button.onClick.calls[0].target.tryGet(), copy.findChild("Value"));
    EXPECT_EQ(w.events.tap(*copy.getComponent<RectTransform>()), TapResult::Clicked);
    EXPECT_EQ(copy.findChild("Value")->getComponent<Text>()->text, "chosen");
}

} // namespace
