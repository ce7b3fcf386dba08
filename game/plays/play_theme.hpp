#pragma once
// The colours of the question scenes, taken from the theme the screens use
// (content/theme.json, "colors"), so that a change of palette reaches the plays too. The
// sprites under content/sprites/plays/ write the same colours literally.
#include <string>

#include "engine/core/math.hpp"

namespace Games::Pennantia {

struct PlayTheme {
    engine::Color navy{0.106f, 0.165f, 0.290f, 1};  ///< "navy": fielders, badges
    engine::Color chalk{0.980f, 0.980f, 0.969f, 1}; ///< "chalk": letters, mark words
    engine::Color wrong{0.776f, 0.157f, 0.157f, 1}; ///< "wrong": the badge of an out

    /// The theme of the current content folder, read once per folder. A colour the file does
    /// not give (or gives unreadably, which is logged) keeps the value above; so does every
    /// colour when there is no theme file.
    static const PlayTheme& Current();
    /// Reads a theme file (a full path) as Current does.
    static PlayTheme Read(const std::string& fullPath);
};

} // namespace Games::Pennantia
