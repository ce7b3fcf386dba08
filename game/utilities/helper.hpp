#pragma once
// Helper: the game's static toolbox, gathered from one class per family so that each family
// keeps its own small header and source:
//   HelperExecute      the delayed action on real time (Execute)
//   HelperTimed        scaled-time delays, schedules, shakes, tweens of position, scale and
//                      colour (SmoothFade), counting text; Axis
//   HelperMath         ranges, damping, directions, intervals, points, angles, view fitting
//   HelperCollections  shuffles, random picks, enumeration draws and parsing, number sorts
//   HelperColor        colour conversions and brightness
//   HelperTexture      solid-colour textures (MakeTex)
//   HelperText         character codes, guarded destroy and activation, text validation
//   HelperDebug        a debug label at a world position (DebugText)
// Call everything through Helper, e.g. Helper::Map(...), Helper::Axis::XY.
#include "game/utilities/helper_collections.hpp"
#include "game/utilities/helper_color.hpp"
#include "game/utilities/helper_debug.hpp"
#include "game/utilities/helper_execute.hpp"
#include "game/utilities/helper_math.hpp"
#include "game/utilities/helper_text.hpp"
#include "game/utilities/helper_texture.hpp"
#include "game/utilities/helper_timed.hpp"

class Helper final : public HelperExecute,
                     public HelperTimed,
                     public HelperMath,
                     public HelperCollections,
                     public HelperColor,
                     public HelperTexture,
                     public HelperText,
                     public HelperDebug {
public:
    Helper() = delete;
};
