#pragma once
// A view that lies over the current screen, opened and closed by name through the view
// controller. Its first child is both its content (the canvas group it toggles) and its
// overlay; its whole-view animations (ui_animation.hpp) move its second child instead.
#include <string>
#include <string_view>

#include "game/ui/base_ui.hpp"

namespace Games::UI {

class Popup : public BaseUI {
public:
    /// The popup's first child (the same object as content); kept for reference.
    engine::Ref<engine::Object> overlay;

    /// Creation hook: content and overlay are the first child, then the base's caching.
    void awake() override;

    /// Sets the text label on content's first child's first child to description in upper
    /// case. Throws (text unchanged) when that child, grandchild or label is missing.
    void Fill(std::string_view description);
};

/// Upper case of UTF-8 text: ASCII letters and the accented Latin-1 letters (à to þ); every
/// other character is kept as it is.
std::string ToUpperText(std::string_view text);

} // namespace Games::UI
