#pragma once
// Images: a picture (or a plain rectangle of colour) filling an element's rect.
//
//   Simple  the picture stretched over the rect (or fitted inside it, with preserveAspect);
//   Sliced  nine-slice: border widths (in the picture's own units, times the canvas scale
//           over pixelsPerUnitMultiplier) keep their size, edges and middle stretch;
//   Filled  a part of the picture, fillAmount (0..1) of it along fillMethod from fillOrigin,
//           drawn into the same part of the rect (a progress bar).
// An empty sprite path draws the rect in the colour.
#include <cstdint>
#include <string>

#include "engine/core/enum_info.hpp"
#include "engine/widgets/graphic.hpp"

namespace engine {

enum class ImageType : std::int32_t { Simple, Sliced, Filled };
PENNANTIA_ENUM(ImageType, Simple, Sliced, Filled)

enum class FillMethod : std::int32_t { Horizontal, Vertical };
PENNANTIA_ENUM(FillMethod, Horizontal, Vertical)

/// Start: from the left (horizontal) or the bottom (vertical); End: from the right or top.
enum class FillOrigin : std::int32_t { Start, End };
PENNANTIA_ENUM(FillOrigin, Start, End)

/// Nine-slice border widths in the picture's own units.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    void visitFields(FieldVisitor& v);
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Image : public Graphic {
public:
    // -- Authored fields (after Graphic's color and raycastTarget)
    /// Asset path under the content folder ("sprites/button.svg"); empty: a plain rect.
    std::string sprite;
    /// In scene files under the key "imageType" ("type" names the component there).
    ImageType type = ImageType::Simple;
    SpriteBorder border;
    /// Picture units per canvas unit for the border widths.
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    /// Filled only: the part shown, clamped to 0..1 when drawn.
    float fillAmount = 1;
    /// Simple and Filled: keep the picture's shape inside the rect (placed by the pivot).
    bool preserveAspect = false;

    /// The part of a local rect a Filled image covers, and the matching part of the picture
    /// (normalised, origin top-left).
    static void fillParts(const Rect& rect, FillMethod method, FillOrigin origin, float amount,
                          Rect& drawn, Rect& uv);

    void populate(DrawList& list, const GraphicContext& context) override;
    void visitFields(FieldVisitor& v) override;
};

} // namespace engine
