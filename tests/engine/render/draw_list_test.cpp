/*
 * Checks the list of draw commands that makes up a frame: the order of its commands, its stack of
 * clips, and its comparison with the frame before. Each entry is a variant, so the tests ask for
 * its type before or while reading it. A call to clear begins the next frame; the commands of the
 * last one are kept for changedSinceLastFrame and their memory is used again later. The last two
 * tests cover the default pivot and the edges of Rect.
 */
#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
using namespace engine;

TEST(DrawList, KeepsCommandsInTheOrderAdded) {
    DrawList list;
    list.rect({0, 0, 10, 10}, {1, 0, 0, 1});
    list.sprite("sprites/ball.svg", {5, 5, 20, 20}, {1, 1, 1, 0.5f});
    TextStyle style;
    style.fontSize = 24;
    list.text("Hello", {0, 0, 100, 30}, style, {0, 0, 0, 1});

    ASSERT_EQ(list.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<RectCommand>(list[0]));
    const auto& sprite = std::get<SpriteCommand>(list[1]);
    EXPECT_EQ(sprite.path, "sprites/ball.svg");
    EXPECT_EQ(sprite.rect, (Rect{5, 5, 20, 20}));
    EXPECT_FLOAT_EQ(sprite.tint.a, 0.5f);
    const auto& text = std::get<TextCommand>(list[2]);
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.style.fontSize, 24);

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.clipDepth(), 0);
}

TEST(DrawList, NestedClipsAreIntersected) {
    DrawList list;
    list.pushClip({0, 0, 100, 100});
    list.pushClip({50, 50, 100, 100});
    ASSERT_TRUE(list.currentClip());
    // The second clip reaches from 50 to 150, but the first ends at 100, which leaves a width and
    // height of 50.
    EXPECT_EQ(*list.currentClip(), (Rect{50, 50, 50, 50}));
    // Disjoint: nothing may be drawn inside.
    list.pushClip({200, 200, 10, 10});
    // An empty clip still counts towards the depth and needs its own pop.
    EXPECT_TRUE(list.currentClip()->empty());
    EXPECT_EQ(list.clipDepth(), 3);

    list.popClip();
    list.popClip();
    EXPECT_EQ(*list.currentClip(), (Rect{0, 0, 100, 100}));
    list.popClip();
    // No clip at all means drawing is unrestricted; that differs from an empty clip, in which
    // nothing is drawn.
    EXPECT_FALSE(list.currentClip());

    // The command holds the rect already cut to the outer clip, not the one asked for, so whoever
    // draws the list need not intersect again.
    const auto& second = std::get<PushClipCommand>(list[1]);
    EXPECT_EQ(second.rect, (Rect{50, 50, 50, 50}));
}

TEST(DrawList, PopWithoutPushThrowsAndCloseClipsToPopsTheRest) {
    DrawList list;
    EXPECT_THROW(list.popClip(), std::logic_error);
    list.pushClip({0, 0, 10, 10});
    list.pushClip({0, 0, 5, 5});
    list.pushClip({0, 0, 2, 2});
    list.closeClipsTo(1);
    EXPECT_EQ(list.clipDepth(), 1);
    // Three pushes and the two pops added by closeClipsTo(1) make five commands; the pop that
    // threw added none.
    EXPECT_EQ(list.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<PopClipCommand>(list[4]));
    list.closeClipsTo(3); // deeper than open: nothing happens
    EXPECT_EQ(list.clipDepth(), 1);
}

// A frame is compared with the last one command by command; a command added in place of a
// recycled one starts at its defaults, whatever stood there, and keeps that one's memory.
TEST(DrawList, KnowsWhetherAFrameChangedAndRecyclesItsCommands) {
    DrawList list;
    // Builds five commands with the sprite at index 1. Only its path and rect are set, so the rest
    // relies on a recycled command being reset.
    const auto frame = [&](float x, const char* path) {
        list.clear();
        list.rect({x, 0, 1, 1}, {1, 0, 0, 1});
        SpriteCommand& s = list.addSprite();
        s.path = path;
        s.rect = {0, 0, 8, 8};
        list.pushClip({0, 0, 4, 4});
        list.text("label", {0, 0, 10, 10}, {}, {1, 1, 1, 1});
        list.popClip();
    };
    frame(0, "sprites/a_rather_long_sprite_path.svg");
    EXPECT_TRUE(list.changedSinceLastFrame()) << "against an empty last frame";
    frame(0, "sprites/a_rather_long_sprite_path.svg");
    EXPECT_FALSE(list.changedSinceLastFrame());
    frame(1, "sprites/a_rather_long_sprite_path.svg");
    EXPECT_TRUE(list.changedSinceLastFrame()) << "a rect moved";
    frame(1, "sprites/another_rather_long_path.svg");
    EXPECT_TRUE(list.changedSinceLastFrame()) << "another picture";
    frame(1, "sprites/another_rather_long_path.svg");
    EXPECT_FALSE(list.changedSinceLastFrame());
    // The path is too long for the short-string storage of the common libraries, so this address
    // is that of separately allocated memory, and seeing it again shows the memory was reused.
    const char* memory = std::get<SpriteCommand>(list[1]).path.data();
    frame(1, "sprites/another_rather_long_path.svg");
    frame(1, "sprites/another_rather_long_path.svg");
    EXPECT_EQ(std::get<SpriteCommand>(list[1]).path.data(), memory)
        << "the sprite two frames back lends its string";

    // A recycled sprite with every field set comes back at its defaults.
    list.clear();
    SpriteCommand& full = list.addSprite();
    full.path = "p";
    full.rotation = 30;
    full.pivot = Vec2{1, 2};
    full.border = {1, 2, 3, 4};
    full.flipX = full.flipY = true;
    full.uv = {0, 0, 0.5f, 0.5f};
    // The first clear makes the filled sprite part of the last frame; the second brings its place
    // back to be filled again. One clear alone would not reach the recycled command.
    list.clear();
    list.clear();
    const SpriteCommand& fresh = list.addSprite();
    EXPECT_EQ(fresh, SpriteCommand{});
    list.clear();
    list.clear();
    EXPECT_EQ(list.addRect(), RectCommand{}) << "a sprite's place turned into a rect";
    list.clear();
    list.clear();
    EXPECT_EQ(list.addText(), TextCommand{});
    EXPECT_TRUE(list.changedSinceLastFrame());
}

TEST(DrawList, PivotDefaultsToTheBoxCentre) {
    // The centre is 10 + 30 / 2 = 25 across and 20 + 40 / 2 = 40 down.
    EXPECT_EQ(pivotOf(std::nullopt, {10, 20, 30, 40}), (Vec2{25, 40}));
    EXPECT_EQ(pivotOf(Vec2{1, 2}, {10, 20, 30, 40}), (Vec2{1, 2}));
}

TEST(Rect, IntersectAndContain) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.contains({0, 0}));
    EXPECT_FALSE(a.contains({10, 5})); // the far edge is outside
    EXPECT_TRUE(a.overlaps({9, 9, 5, 5}));
    // Rects that only touch, here at x = 10, do not overlap.
    EXPECT_FALSE(a.overlaps({10, 0, 5, 5}));
    // Across, 5 to 15 is cut to 5 to 10; down, -5 to 5 is cut to 0 to 5.
    EXPECT_EQ(intersect(a, {5, -5, 10, 10}), (Rect{5, 0, 5, 5}));
    EXPECT_TRUE(intersect(a, {20, 20, 1, 1}).empty());
}

} // namespace
