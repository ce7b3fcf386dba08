#pragma once
// A result mark of a question scene: a word ("OUT", "SAFE", "RUN SCORES", "DOUBLE PLAY") in
// chalk on a pill-shaped badge, shown over a runner when an answer scene settles his fate.
// The answer timelines drive it through events: Hide at their start, Show with the word when
// the play is decided. The badge is a body box between two round caps, sized to the word.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"

namespace Games::Pennantia {

class ResultMark : public engine::Component {
public:
    // -- Authored fields, in order
    engine::Ref<engine::TextMesh> label;
    engine::Ref<engine::SpriteRenderer> body;
    engine::Ref<engine::SpriteRenderer> leftCap;
    engine::Ref<engine::SpriteRenderer> rightCap;
    /// The badge of an out (and of a double play).
    engine::Color outColor{0.776f, 0.157f, 0.157f, 1};
    /// The badge of every other result.
    engine::Color otherColor{0.106f, 0.165f, 0.290f, 1};
    /// The width of one character as a share of the label's character size (bold capitals).
    float characterWidth = 0.7f;

    /// Shows the mark with text on the out colour when isOut, otherwise on the other colour,
    /// the badge sized to the text. Throws MissingReferenceError without its parts.
    void Show(const std::string& text, bool isOut);
    /// Hides the mark (its object goes inactive).
    void Hide();
    /// The badge's width for text, in world units.
    float BadgeWidth(const std::string& text) const;

    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::Pennantia
