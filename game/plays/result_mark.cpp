/*
 * Fits a badge to a word by estimating the text's width, colours it by result and switches its
 * object on or off.
 */
#include "game/plays/result_mark.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia {

void ResultMark::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "label", label);
    engine::field(v, "body", body);
    engine::field(v, "leftCap", leftCap);
    engine::field(v, "rightCap", rightCap);
    engine::field(v, "outColor", outColor);
    engine::field(v, "otherColor", otherColor);
    engine::field(v, "characterWidth", characterWidth);
}

float ResultMark::BadgeWidth(const std::string& text) const {
    // Counts characters instead of measuring glyphs: "SAFE" at character size 1 and share 0.7
    // gives 4 * 1 * 0.7 = 2.8.
    return static_cast<float>(text.size()) * label->characterSize * characterWidth;
}

void ResultMark::Show(const std::string& text, bool isOut) {
    engine::TextMesh& t = label.get();
    engine::SpriteRenderer& b = body.get();
    engine::SpriteRenderer& l = leftCap.get();
    engine::SpriteRenderer& r = rightCap.get();
    const engine::Color colour = isOut ? outColor : otherColor;
    const float width = BadgeWidth(text);
    // Only size.x is rewritten below, so the body's height survives repeated calls and sets the
    // caps' size.
    const float height = b.size.y;
    t.text = text;
    b.size.x = width;
    b.color = colour;
    l.color = colour;
    r.color = colour;
    l.size = {height / 2, height};
    r.size = {height / 2, height};
    // The caps overlap the body a little, so no seam shows between them.
    const float overlap = height * 0.03f;
    // The scene builder pivots each cap on its inner edge, so at width 2.8 and height 1 the left
    // one sits at -1.4 + 0.03 = -1.37.
    l.object().transform().localPosition.x = -width / 2 + overlap;
    r.object().transform().localPosition.x = width / 2 - overlap;
    object().setActive(true);
}

void ResultMark::Hide() {
    object().setActive(false);
}

} // namespace Games::Pennantia
