/*
 * Appends drawing commands to one vector and tracks the open clips in a second, so that a pushed
 * clip can be stored already cut to the one around it. The shorthand calls fill a command, leave
 * fields such as rotation at their defaults and pass it to add. Pushes and pops change both
 * vectors together, so the clip stack matches the unclosed pushes among the commands.
 */
#include "engine/render/draw_list.hpp"

#include <stdexcept>

namespace engine {

void DrawList::clear() {
    commands_.clear();
    clips_.clear();
}

void DrawList::add(RectCommand command) {
    commands_.emplace_back(std::move(command));
}
void DrawList::add(SpriteCommand command) {
    commands_.emplace_back(std::move(command));
}
void DrawList::add(TextCommand command) {
    commands_.emplace_back(std::move(command));
}

void DrawList::rect(const Rect& rect, Color color) {
    RectCommand c;
    c.rect = rect;
    c.color = color;
    add(std::move(c));
}

void DrawList::sprite(std::string_view path, const Rect& rect, Color tint) {
    SpriteCommand c;
    c.path = std::string(path);
    c.rect = rect;
    c.tint = tint;
    add(std::move(c));
}

void DrawList::text(std::string_view text, const Rect& box, const TextStyle& style, Color color) {
    TextCommand c;
    c.text = std::string(text);
    c.box = box;
    c.style = style;
    c.color = color;
    add(std::move(c));
}

void DrawList::pushClip(const Rect& rect) {
    // With a clip spanning x 0 to 100 open, pushing x 50 with width 100 stores x 50 with width 50.
    Rect effective = clips_.empty() ? rect : intersect(clips_.back(), rect);
    // intersect returns no negative size, so this matters for an outermost rect, which is taken as
    // given.
    if (effective.width < 0)
        effective.width = 0;
    if (effective.height < 0)
        effective.height = 0;
    clips_.push_back(effective);
    commands_.emplace_back(PushClipCommand{effective});
}

void DrawList::popClip() {
    if (clips_.empty())
        throw std::logic_error("DrawList::popClip without an open clip");
    clips_.pop_back();
    commands_.emplace_back(PopClipCommand{});
}

std::optional<Rect> DrawList::currentClip() const {
    if (clips_.empty())
        return std::nullopt;
    return clips_.back();
}

void DrawList::closeClipsTo(int depth) {
    if (depth < 0)
        depth = 0;
    while (clipDepth() > depth)
        popClip();
}

} // namespace engine
