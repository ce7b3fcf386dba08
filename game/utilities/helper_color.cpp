/*
 * Converts colours between float channels, hexadecimal text and 0..255 integers, and makes them
 * darker or lighter. HexStep writes text one channel at a time, and HexToInt reads it back two
 * digits per channel. Both directions, the integer conversions and the brightness change share the
 * scale of 255. Writing and brightening drop the fraction of a step instead of rounding to the
 * nearest. No state is kept between calls, so the order of calls does not matter.
 */
#include "game/utilities/helper_color.hpp"

#include <cmath>
#include <stdexcept>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

/// floor(channel * 255) in hexadecimal, at least two digits.
std::string HexStep(float channel) {
    // Half steps go down: 0.5 scales to 127.5, becomes 127 and is written "7F".
    const float step = std::floor(channel * 255.0f);
    // Scaled values outside the 32-bit range (and NaN) have no integer to write.
    if (!(step >= -2147483648.0f && step < 2147483648.0f))
        throw std::invalid_argument("HexFromColor: the channel value " + std::to_string(channel) +
                                    " has no colour step");
    // Converting a negative float straight to an unsigned type is undefined, so the value goes
    // through the signed type first; a step of -1 becomes 0xFFFFFFFF and is written with eight
    // digits.
    auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(step));
    std::string digits;
    // The lowest digit is found first, so each new one goes in front. The loop body runs at least
    // once, which gives 0 a digit too.
    do {
        digits.insert(digits.begin(), kHexDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return digits;
}

/// A value on the 0..255 scale truncated to a whole step, as a fraction of 255.
float TruncatedStep(float scaled) {
    return std::trunc(scaled) / 255.0f;
}

float Brighten(float channel, float correctionFactor) {
    const float scaled = channel * 255.0f;
    // With a channel of 0.5 (scaled 127.5), a factor of -0.5 gives 63.75 and so 63/255, while +0.5
    // adds half of the remaining 127.5, giving 191.25 and so 191/255.
    if (correctionFactor < 0)
        return TruncatedStep(scaled * (1 + correctionFactor));
    return TruncatedStep(scaled + (255.0f - scaled) * correctionFactor);
}

} // namespace

engine::Color HelperColor::WithAlpha(engine::Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::string HelperColor::HexFromColor(engine::Color color, bool includeHash) {
    std::string text = includeHash ? "#" : "";
    text += HexStep(color.r);
    text += HexStep(color.g);
    text += HexStep(color.b);
    return text;
}

int HelperColor::HexToInt(char hexChar) {
    if (hexChar >= '0' && hexChar <= '9')
        return hexChar - '0';
    if (hexChar >= 'a' && hexChar <= 'f')
        return hexChar - 'a' + 10;
    if (hexChar >= 'A' && hexChar <= 'F')
        return hexChar - 'A' + 10;
    throw std::invalid_argument(std::string("ColorFromHex: '") + hexChar +
                                "' is not a hexadecimal digit");
}

engine::Color HelperColor::ColorFromHex(std::string_view color) {
    const std::size_t start = color.find_first_not_of('#');
    // Empty text or text of only "#" becomes an empty view, so the first channel call reports the
    // missing digits with this function's own message.
    const std::string_view hex =
        start == std::string_view::npos ? std::string_view{} : color.substr(start);
    auto channel = [&](std::size_t first) {
        if (hex.size() < first + 2)
            throw std::out_of_range("ColorFromHex: '" + std::string(color) +
                                    "' has fewer than six digits");
        // The first digit of a pair is the high one: "80" gives 8 * 16 + 0 = 128, then 128/255.
        return static_cast<float>(HexToInt(hex[first]) * 16 + HexToInt(hex[first + 1])) / 255.0f;
    };
    // Pairs are read from left to right, so a bad digit in an early pair is reported before
    // missing later ones: "G0" throws std::invalid_argument, not std::out_of_range.
    const float r = channel(0);
    const float g = channel(2);
    const float b = channel(4);
    return {r, g, b, 1};
}

engine::Color HelperColor::ColorFromInt(std::int32_t r, std::int32_t g, std::int32_t b,
                                        std::int32_t a) {
    // Nothing is clamped, so 510 gives a channel of 2 and negative input a negative channel.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

engine::Color HelperColor::FromArgb(std::int32_t alpha, std::int32_t red, std::int32_t green,
                                    std::int32_t blue) {
    return ColorFromInt(red, green, blue, alpha);
}

engine::Color HelperColor::ChangeColorBrightness(engine::Color color, float correctionFactor) {
    return {Brighten(color.r, correctionFactor), Brighten(color.g, correctionFactor),
            Brighten(color.b, correctionFactor), color.a};
}
