#pragma once
// Text layout shared by measuring and drawing: lines are broken and placed here, from the
// widths a FontMetrics reports, so the size a widget measures is the size a back-end draws.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

/// Widths and line heights of one typeface family at any pixel size.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    /// Distance between the baselines of two lines at this size, in pixels.
    virtual float lineHeight(int fontSize, FontStyle style) = 0;
    /// Width in pixels of one line of UTF-8 text (holding no line break).
    virtual float lineWidth(std::string_view text, int fontSize, FontStyle style) = 0;
};

/// Metrics without a font file: every code point is 0.55 em wide (a space 0.3 em), lines are
/// 1.17 em apart, roughly DejaVu Sans. Used where no font can be loaded and by the null
/// back-end, so that layout still gives sizes of the right order.
class ApproximateFontMetrics : public FontMetrics {
public:
    float lineHeight(int fontSize, FontStyle style) override;
    float lineWidth(std::string_view text, int fontSize, FontStyle style) override;
};

/// One laid-out line; x and y are relative to the box's top-left corner.
struct TextLine {
    std::string text;
    float x = 0, y = 0;
    float width = 0, height = 0;
};

struct TextLayout {
    /// The size used (below the asked size after shrinking to fit).
    int fontSize = 0;
    std::vector<TextLine> lines;
    /// Width of the widest line and height of the block of lines.
    Vec2 size;
    /// Whether the lines fit inside the box.
    bool fits = true;
};

/// Lays text out and keeps recent layouts, so that a steady frame measures nothing again.
class TextLayouter {
public:
    explicit TextLayouter(FontMetrics& metrics) : metrics_(&metrics) {}

    /// The text set in a box of size boxSize, as the back-ends draw it. The reference stays
    /// valid until the next endFrame.
    const TextLayout& layout(std::string_view text, const TextStyle& style, Vec2 boxSize);
    /// The size of the text at fontSize, wrapped at wrapWidth (0 or less: only at line
    /// breaks). Empty text measures (0, 0).
    Vec2 measure(std::string_view text, int fontSize, float wrapWidth,
                 FontStyle fontStyle = FontStyle::Regular);
    /// Lays out without the cache.
    TextLayout compute(std::string_view text, const TextStyle& style, Vec2 boxSize);

    /// Forgets layouts unused for kKeepFrames calls; the back-ends call it once a frame.
    void endFrame();
    std::size_t cachedCount() const { return cache_.size(); }
    /// Forgets every kept layout.
    void clear() { cache_.clear(); }
    FontMetrics& metrics() { return *metrics_; }

    static constexpr int kKeepFrames = 120;

private:
    TextLayout layoutAt(std::string_view text, const TextStyle& style, int fontSize, Vec2 boxSize);

    struct Entry {
        TextLayout layout;
        std::uint64_t lastUsed = 0;
    };
    FontMetrics* metrics_;
    std::unordered_map<std::string, Entry> cache_;
    std::string key_; // the lookup key, kept to spare an allocation a call
    std::uint64_t frame_ = 0;
};

/// The byte offset just after the UTF-8 code point that starts at offset (a malformed byte
/// counts as one code point); text.size() at the end.
std::size_t nextCodePoint(std::string_view text, std::size_t offset);

} // namespace engine
