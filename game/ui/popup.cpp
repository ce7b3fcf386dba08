/*
 * Sets up a popup whose content and overlay are the same first child, and fills its label with
 * capitalised text.
 */
#include "game/ui/popup.hpp"

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/widgets/text.hpp"

namespace Games::UI {

void Popup::awake() {
    content = &object().child(0);
    overlay = &object().child(0);
    // Comes after content is set, because it looks for the canvas group there.
    CacheViewComponents();
}

void Popup::Fill(std::string_view description) {
    // The label is the first child of the content's first child, so reordering the layout changes
    // which object is filled.
    engine::Object& label = content->child(0).child(0);
    auto* text = label.getComponent<engine::Text>();
    if (!text)
        throw engine::MissingReferenceError("'" + label.path() + "' has no Text to fill");
    text->text = ToUpperText(description);
}

std::string ToUpperText(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are C3 A0..C3 BE; their capitals are 0x20 lower, except the
            // division sign U+00F7.
            const auto next = static_cast<unsigned char>(out[i + 1]);
            // For example, é is C3 A9 and becomes C3 89, which is É. The text keeps its length in
            // bytes.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                out[i + 1] = static_cast<char>(next - 0x20);
            // Steps over the second byte, already handled as part of the pair.
            ++i;
        }
    }
    return out;
}

} // namespace Games::UI
