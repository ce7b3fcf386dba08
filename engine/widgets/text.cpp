/*
 * Turns a label's authored fields into a text command for the draw list. populate gives up early
 * when nothing would show, then gets a pixel-sized style from styleAt and records it with the
 * placed box and rotation. preferredSize works apart from that path, in canvas units, and takes no
 * account of shrinkToFit or lineSpacing.
 */
#include "engine/widgets/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/data/field_visitor.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

Text::Text() {
    color = {0.196f, 0.196f, 0.196f, 1};
}

TextStyle Text::styleAt(float k) const {
    TextStyle s;
    s.fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * k));
    s.fontStyle = bold ? FontStyle::Bold : FontStyle::Regular;
    const Vec2 f = alignmentFactors(alignment);
    // Bands rather than exact float comparisons: 0.5 gives Center, and exactly 0.75 already gives
    // Right.
    s.align = f.x < 0.25f ? HorizontalAlign::Left
                          : (f.x < 0.75f ? HorizontalAlign::Center : HorizontalAlign::Right);
    s.verticalAlign = f.y < 0.25f ? VerticalAlign::Top
                                  : (f.y < 0.75f ? VerticalAlign::Middle : VerticalAlign::Bottom);
    s.wrap = wrap;
    if (shrinkToFit) {
        const int minimum = static_cast<int>(std::lround(static_cast<float>(minFontSize) * k));
        // Small scales can round the minimum to 0: 10 at scale 0.04 is 0.4, so 1 is used.
        s.minFontSize = std::max(1, minimum);
    }
    s.lineSpacing = lineSpacing;
    return s;
}

Vec2 Text::preferredSize() const {
    float width = 0;
    // Width stays 0 when wrap is off or there is no rect transform.
    if (wrap)
        if (const RectTransform* rt = rectTransform())
            width = rt->rect().width;
    return TextMeasure::measure(text, fontSize, width, bold ? FontStyle::Bold : FontStyle::Regular);
}

void Text::populate(DrawList& list, const GraphicContext& context) {
    if (text.empty())
        return;
    const Color c = drawColor(context.alpha());
    if (c.a <= 0)
        return;
    const WindowBox placed = context.place(context.rect());
    if (!placed.visible())
        return;
    // The smaller axis scale sizes the glyphs: fontSize 40 at scale (2, 1.5) becomes 60 pixels.
    TextStyle style = styleAt(std::min(placed.scale.x, placed.scale.y));
    if (style.fontSize < 1)
        return;
    // Added only after every early return, so a skipped label leaves no blank command in the list.
    TextCommand& cmd = list.addText();
    cmd.text = text;
    cmd.box = placed.box;
    cmd.style = style;
    cmd.color = c;
    cmd.rotation = placed.rotation;
}

void Text::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "text", text);
    field(v, "fontSize", fontSize);
    field(v, "bold", bold);
    field(v, "alignment", alignment);
    field(v, "wrap", wrap);
    field(v, "shrinkToFit", shrinkToFit);
    field(v, "minFontSize", minFontSize);
    field(v, "lineSpacing", lineSpacing);
}

} // namespace engine
