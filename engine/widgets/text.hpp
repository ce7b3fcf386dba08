#pragma once
// Text labels: UTF-8 text set inside an element's rect, laid out exactly as the back-end draws
// it (text_layout.hpp). Sizes are in canvas units and scale with the canvas and the element.
#include <string>

#include "engine/render/text_anchor.hpp"
#include "engine/widgets/graphic.hpp"

namespace engine {

class Text : public Graphic {
public:
    Text();

    // -- Authored fields (after Graphic's color and raycastTarget)
    std::string text;
    /// Em size in canvas units.
    int fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines to fit the rect's width; without it only line breaks in the text do.
    bool wrap = true;
    /// Uses the largest size from minFontSize up to fontSize at which the text fits.
    bool shrinkToFit = false;
    int minFontSize = 10;
    float lineSpacing = 1;

    /// The style at a pixel scale (window pixels per canvas unit).
    TextStyle styleAt(float pixelsPerUnit) const;
    /// The size of the text in canvas units at fontSize, wrapped at the rect's width when
    /// wrap is on.
    Vec2 preferredSize() const;

    void populate(DrawList& list, const GraphicContext& context) override;
    void visitFields(FieldVisitor& v) override;
};

} // namespace engine
