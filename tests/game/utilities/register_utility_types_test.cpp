// The utilities' components load from scene files by their registered names.
#include "engine/core/object.hpp"
#include "game/utilities/register_utility_types.hpp"

#include <gtest/gtest.h>

#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/register_widget_types.hpp"
#include "game/utilities/capture_screen_shot.hpp"
#include "game/utilities/safe_area.hpp"
#include "game/utilities/set_canvas_in_ipad.hpp"
#include "support/test_runtime.hpp"

namespace {

// The scene text names its component types by string, so both registration calls come before the
// load that has to resolve them. The objects are then found by path and checked for their
// component types.
TEST(RegisterUtilityTypesTest, ScenesCarryTheDeviceComponents) {
    testing_support::TestRuntime t;
    engine::registerWidgetTypes();
    RegisterUtilityTypes();
    engine::Screen::setSize(1000, 2000);
    // The rect is x, y, width, height, so 100 px are cut off at each end and y runs from 100 to
    // 1900 of 2000.
    engine::Screen::setSafeArea({0, 100, 1000, 1800});
    const std::string json = R"({ "objects": [ { "name": "Canvas", "components": [
        { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [1000, 2000] },
        { "type": "SetCanvasInIPad" } ],
      "children": [ { "name": "Content", "components": [
        { "type": "RectTransform", "sizeDelta": [0, 0] }, { "type": "SafeArea" } ] } ] } ] })";
    t.runtime.setScene(engine::loadSceneFromText(json, "device.json"));
    // Screen's state is static and outlasts this test, so the size is put back. The anchors
    // checked below were already fitted to the 2000 px height.
    engine::Screen::setSize(1080, 1920);
    EXPECT_EQ(t.log.count(engine::LogLevel::Warning) + t.log.count(engine::LogLevel::Error), 0)
        << t.log.text();
    engine::Object* canvas = t.scene().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->getComponent<SetCanvasInIPad>(), nullptr);
    // (Not in the scene: leaving the scene would save the settings file.)
    const auto capture = engine::TypeRegistry::create("CaptureScreenShot1");
    ASSERT_NE(capture, nullptr);
    EXPECT_NE(dynamic_cast<CaptureScreenShot1*>(capture.get()), nullptr);
    const auto* content = t.scene().find("Canvas/Content")->getComponent<engine::RectTransform>();
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->object().getComponent<SafeArea>(), nullptr);
    // 100 / 2000 = 0.05 and (100 + 1800) / 2000 = 0.95. No frame is stepped, so the fit happened
    // during setScene.
    EXPECT_FLOAT_EQ(content->anchorMin().y, 0.05f) << "fitted when the scene went live";
    EXPECT_FLOAT_EQ(content->anchorMax().y, 0.95f);
}

} // namespace
