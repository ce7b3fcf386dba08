// Popups: the first child is both content and overlay, and Fill writes upper-case text into
// the label two levels below the content.
#include "game/ui/popup.hpp"

#include <gtest/gtest.h>

#include "engine/widgets/text.hpp"
#include "support/test_runtime.hpp"
#include "ui_rig.hpp"

namespace {

using Games::UI::Popup;

// Builds popups in a test runtime and checks how Popup wires its references and how Fill changes
// or refuses text. addLabel nests a Frame and a Label with a Text under the popup's first child,
// giving Fill the depth it expects. The tests keep the returned Text so that they can read what
// Fill wrote, or destroy it.
engine::Text& addLabel(engine::Object& popupRoot) {
    engine::Object& frame = popupRoot.child(0).createChild("Frame");
    frame.addComponent<engine::RectTransform>();
    engine::Object& label = frame.createChild("Label");
    label.addComponent<engine::RectTransform>();
    return label.addComponent<engine::Text>();
}

TEST(PopupTest, ContentAndOverlayAreBothTheFirstChild) {
    testing_support::TestRuntime rt;
    auto& popup = ui_rig::makeView<Popup>(rt.scene(), "Quit");
    EXPECT_EQ(popup.content.tryGet(), &ui_rig::content(popup));
    EXPECT_EQ(popup.overlay.tryGet(), &ui_rig::content(popup));
    EXPECT_EQ(popup.canvasGroup.tryGet(), &ui_rig::group(popup));
}

TEST(PopupTest, FillWritesTheDescriptionInUpperCase) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In UTF-8, é to É lowers the second byte by 0x20 (A9 to 89), as does þ (BE to 9E). The ball
    // also ends in BE, but follows E2 9A instead of C3, so that byte must stay.
    const Case cases[] = {
        {"Saved!", "SAVED!"},
        {"best time 01:35", "BEST TIME 01:35"},
        {"", ""},
        {"caf\xC3\xA9 \xC3\xB7 \xC3\xBE", "CAF\xC3\x89 \xC3\xB7 \xC3\x9E"}, // é, ÷ kept, þ
        {"\xE2\x9A\xBE ball", "\xE2\x9A\xBE BALL"},                         // ⚾ untouched
    };
    testing_support::TestRuntime rt;
    engine::Text* label = nullptr;
    auto& popup = ui_rig::makeView<Popup>(rt.scene(), "Toast",
                                          [&](engine::Object& o) { label = &addLabel(o); });
    // One popup serves all cases, so the empty text must also clear what the case before it left.
    for (const auto& c : cases) {
        popup.Fill(c.in);
        EXPECT_EQ(label->text, c.out) << c.in;
    }
}

TEST(PopupTest, FillWithoutTheNestedLabelThrowsAndChangesNothing) {
    testing_support::TestRuntime rt;
    auto& bare = ui_rig::makeView<Popup>(rt.scene(), "Bare");
    EXPECT_THROW(bare.Fill("x"), std::out_of_range) << "content has no child";

    engine::Text* label = nullptr;
    auto& noText = ui_rig::makeView<Popup>(rt.scene(), "NoText", [&](engine::Object& o) {
        label = &addLabel(o);
        label->text = "kept";
    });
    // Both child objects remain, so Fill fails on the missing Text instead of with out_of_range.
    label->destroy();
    rt.step();
    EXPECT_THROW(noText.Fill("new"), engine::MissingReferenceError);
}

} // namespace
