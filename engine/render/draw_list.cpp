/*
 * Records a frame's drawing commands in order and recycles command storage across three lists.
 * Each clear() turns the current commands into the comparison frame and the older ones into
 * spares, which next() hands back place by place. Every kind of addition, clips included, goes
 * through next(), so places stay aligned with the spares. Open clips are tracked on a separate
 * stack that mirrors the push and pop commands.
 */
#include "engine/render/draw_list.hpp"

#include <stdexcept>
#include <utility>

namespace engine {

// The old comparison frame must move to the spares before the swap, or its memory would be lost to
// reuse. After frames A and B, the next clear() leaves B for comparing, A as spares and no
// commands. Clips still open are forgotten without pop commands.
void DrawList::clear() {
    spare_.clear();
    for (DrawCommand& c : previous_)
        spare_.push_back(std::move(c));
    previous_.clear();
    std::swap(previous_, commands_);
    clips_.clear();
}

namespace {
// A command at its defaults that keeps the memory of the strings it held.
void reset(RectCommand& c) {
    c = RectCommand{};
}
// The string is moved out before the defaults are assigned and put back emptied, so its buffer
// survives. The other fields must return to their defaults, or an old rotation or flip would show
// up in the new command.
void reset(SpriteCommand& c) {
    std::string path = std::move(c.path);
    path.clear();
    c = SpriteCommand{};
    c.path = std::move(path);
}
void reset(TextCommand& c) {
    std::string text = std::move(c.text);
    text.clear();
    c = TextCommand{};
    c.text = std::move(text);
}
void reset(PushClipCommand& c) {
    c = PushClipCommand{};
}
void reset(PopClipCommand&) {}
} // namespace

// Reuses memory only if the spare at this place holds the same type; otherwise emplace replaces
// it. The reference points into the vector, so the next addition can invalidate it.
template <class T> T& DrawList::next() {
    const std::size_t at = commands_.size();
    if (at < spare_.size())
        commands_.push_back(std::move(spare_[at]));
    else
        commands_.emplace_back(T{});
    DrawCommand& c = commands_.back();
    if (T* same = std::get_if<T>(&c)) {
        reset(*same);
        return *same;
    }
    return c.emplace<T>();
}

RectCommand& DrawList::addRect() {
    return next<RectCommand>();
}
SpriteCommand& DrawList::addSprite() {
    return next<SpriteCommand>();
}
TextCommand& DrawList::addText() {
    return next<TextCommand>();
}

void DrawList::add(RectCommand command) {
    next<RectCommand>() = std::move(command);
}
void DrawList::add(SpriteCommand command) {
    next<SpriteCommand>() = std::move(command);
}
void DrawList::add(TextCommand command) {
    next<TextCommand>() = std::move(command);
}

void DrawList::rect(const Rect& rect, Color color) {
    RectCommand& c = addRect();
    c.rect = rect;
    c.color = color;
}

void DrawList::sprite(std::string_view path, const Rect& rect, Color tint) {
    SpriteCommand& c = addSprite();
    c.path.assign(path);
    c.rect = rect;
    c.tint = tint;
}

void DrawList::text(std::string_view text, const Rect& box, const TextStyle& style, Color color) {
    TextCommand& c = addText();
    c.text.assign(text);
    c.box = box;
    c.style = style;
    c.color = color;
}

// Stores the effective clip, so nested clips can only shrink. Pushing {0, 0, 100, 100} and then
// {50, 50, 100, 100} records {50, 50, 50, 50} for the second. Negative sizes become 0.
void DrawList::pushClip(const Rect& rect) {
    Rect effective = clips_.empty() ? rect : intersect(clips_.back(), rect);
    if (effective.width < 0)
        effective.width = 0;
    if (effective.height < 0)
        effective.height = 0;
    clips_.push_back(effective);
    next<PushClipCommand>().rect = effective;
}

void DrawList::popClip() {
    if (clips_.empty())
        throw std::logic_error("DrawList::popClip without an open clip");
    clips_.pop_back();
    next<PopClipCommand>();
}

std::optional<Rect> DrawList::currentClip() const {
    if (clips_.empty())
        return std::nullopt;
    return clips_.back();
}

// Raising a negative depth to 0 ends the loop before popClip could throw on an empty stack. With
// fewer clips open than depth, nothing happens.
void DrawList::closeClipsTo(int depth) {
    if (depth < 0)
        depth = 0;
    while (clipDepth() > depth)
        popClip();
}

} // namespace engine
