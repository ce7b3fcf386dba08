#pragma once
// The colour family of Helper: alpha replacement, hexadecimal and integer conversions and
// brightness. Colours are engine::Color, four float channels normally in [0, 1]. Reached
// through Helper (helper.hpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

class HelperColor {
public:
    HelperColor() = delete;

    /// (r, g, b, alpha) of color.
    static engine::Color WithAlpha(engine::Color color, float alpha);
    /// "RRGGBB" in upper-case hexadecimal (with a leading "#" when includeHash), each channel
    /// floor(channel * 255) written with at least two digits; alpha is not written. A negative
    /// step is written as its 32-bit two's complement. Throws std::invalid_argument for a
    /// channel that is NaN or too large for a 32-bit integer once scaled.
    static std::string HexFromColor(engine::Color color, bool includeHash = false);
    /// Reads "RRGGBB" after any number of leading "#"; characters after the sixth are ignored;
    /// alpha is 1. Throws std::out_of_range when fewer than six characters follow the "#"s and
    /// std::invalid_argument for a character that is not a hexadecimal digit.
    static engine::Color ColorFromHex(std::string_view color);
    /// (r, g, b, a) / 255.
    static engine::Color ColorFromInt(std::int32_t r, std::int32_t g, std::int32_t b,
                                      std::int32_t a = 255);
    /// (red, green, blue, alpha) / 255, from arguments in alpha-first order.
    static engine::Color FromArgb(std::int32_t alpha, std::int32_t red, std::int32_t green,
                                  std::int32_t blue);
    /// Darker for a factor below 0 (each channel times 1 + factor), lighter otherwise (each
    /// channel moved toward 1 by the fraction factor). Channels are taken and returned in
    /// [0, 1], the results truncated to whole steps of 1/255; alpha is kept.
    static engine::Color ChangeColorBrightness(engine::Color color, float correctionFactor);

private:
    /// The value of a hexadecimal digit; throws std::invalid_argument for anything else.
    static int HexToInt(char hexChar);
};
