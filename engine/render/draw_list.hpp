#pragma once
// The draw list: everything one frame shows, as commands the back-ends draw in order (later
// commands cover earlier ones). Widgets and world sprites append to it through draw
// contributors (render_system.hpp); a back-end never reads the scene itself.
//
// Conventions every command shares:
//   - coordinates are window pixels, origin at the top-left, y pointing down;
//   - colours are engine::Color (0..1 channels, straight alpha);
//   - rotation is in degrees, counter-clockwise as seen on screen (the same sense as an
//     object's z angle), about `pivot` in window pixels; no pivot means the box's centre. The
//     box is given as it would stand unrotated;
//   - clip rectangles are axis-aligned; a pushed clip is intersected with the one around it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
enum class FontStyle { Regular, Bold };

/// Widths of a nine-slice sprite's borders, in the sprite's own units (SVG user units or PNG
/// pixels). Corners keep their size; edges stretch along one axis; the middle stretches.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;

    constexpr bool operator==(const Insets&) const = default;
    constexpr bool isZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

/// A filled rectangle, optionally rotated and with rounded corners.
struct RectCommand {
    Rect rect;
    Color color;
    float rotation = 0;
    std::optional<Vec2> pivot;
    /// Radius of the rounded corners in pixels; 0 for square corners.
    float cornerRadius = 0;

    bool operator==(const RectCommand&) const = default;
};

/// A picture from the content folder (SVG rasterised at the size it is drawn, or PNG).
struct SpriteCommand {
    /// Asset path under the content folder ("sprites/ball.svg"); absolute paths are used as is.
    std::string path;
    Rect rect;
    /// Multiplies the picture's colours and alpha.
    Color tint;
    float rotation = 0;
    std::optional<Vec2> pivot;
    /// Nine-slice borders; all zero draws the picture stretched over the rect.
    Insets border;
    /// Window pixels per sprite unit for the borders (a canvas's scale factor).
    float borderScale = 1;
    bool flipX = false;
    bool flipY = false;
    /// The part of the picture to draw, normalised (0..1, origin top-left); a filled image
    /// (a progress bar) draws a part of its sprite into a part of its rect.
    Rect uv{0, 0, 1, 1};

    bool operator==(const SpriteCommand&) const = default;
};

/// How text is set inside its box.
struct TextStyle {
    /// Em size in pixels; at 72 DPI this is also the font's point size.
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Regular;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    /// Breaks lines at spaces (and inside words longer than the box) to fit the box width.
    /// Without it only line breaks in the text start new lines.
    bool wrap = true;
    /// Shrink to fit: when above 0 and below fontSize, the largest size from this up to
    /// fontSize at which the text fits the box is used.
    int minFontSize = 0;
    /// Multiplies the distance between baselines.
    float lineSpacing = 1;

    constexpr bool operator==(const TextStyle&) const = default;
};

/// UTF-8 text set in a box. Text that does not fit runs over the box's bottom edge; push a
/// clip to cut it.
struct TextCommand {
    std::string text;
    Rect box;
    TextStyle style;
    Color color;
    float rotation = 0;
    std::optional<Vec2> pivot;

    bool operator==(const TextCommand&) const = default;
};

/// Starts clipping to rect (already intersected with the enclosing clip by DrawList).
struct PushClipCommand {
    Rect rect;

    bool operator==(const PushClipCommand&) const = default;
};

/// Ends the innermost clip.
struct PopClipCommand {
    bool operator==(const PopClipCommand&) const = default;
};

using DrawCommand =
    std::variant<RectCommand, SpriteCommand, TextCommand, PushClipCommand, PopClipCommand>;

/// The pivot a rotated command turns about: its own, or the centre of its box.
inline Vec2 pivotOf(const std::optional<Vec2>& pivot, const Rect& box) {
    return pivot ? *pivot : box.center();
}

/// A frame's commands, kept beside the last frame's so that a frame showing the same picture
/// is known as such (changedSinceLastFrame) and need not be drawn again. The commands of the
/// frame before that are recycled: a command added with addRect, addSprite or addText takes
/// over the memory of the one that stood at its place, so a steady frame allocates nothing.
class DrawList {
public:
    /// Starts the next frame's list: the commands become the last frame's (for comparing), and
    /// the memory of the ones before them is kept for the commands to come.
    void clear();
    /// Whether the commands differ from the last frame's (the list as it was at the last
    /// clear()). A list never cleared counts as changed when it holds anything.
    [[nodiscard]] bool changedSinceLastFrame() const { return commands_ != previous_; }

    // -- Appending (each adds one command at the end)
    /// A command at the end with every field at its default, for the caller to fill; its
    /// strings keep the memory of the recycled command (valid until the next addition).
    RectCommand& addRect();
    SpriteCommand& addSprite();
    TextCommand& addText();
    void add(RectCommand command);
    void add(SpriteCommand command);
    void add(TextCommand command);
    void rect(const Rect& rect, Color color);
    void sprite(std::string_view path, const Rect& rect, Color tint = {});
    void text(std::string_view text, const Rect& box, const TextStyle& style, Color color);

    // -- Clipping
    /// Clips the following commands to rect, within the current clip.
    void pushClip(const Rect& rect);
    /// Ends the innermost clip; throws std::logic_error when no clip is open.
    void popClip();
    /// Open clips.
    int clipDepth() const { return static_cast<int>(clips_.size()); }
    /// The clip in force for the next command, or none.
    std::optional<Rect> currentClip() const;
    /// Pops clips until depth are open (a contributor that forgot its pops).
    void closeClipsTo(int depth);

    // -- Reading
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    const DrawCommand& operator[](std::size_t index) const { return commands_.at(index); }

private:
    /// The recycled command for the next place, turned into a T at its defaults.
    template <class T> T& next();

    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> previous_; // the last frame's
    std::vector<DrawCommand> spare_;    // the frame's before, their memory to reuse
    std::vector<Rect> clips_;
};

} // namespace engine
