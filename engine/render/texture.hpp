#pragma once
// Texture: a picture made in code, width x height pixels of 8-bit RGBA (straight alpha),
// stored row by row from the top-left pixel (0, 0), as image files and SDL surfaces hold them.
//
// Writing pixels changes only the copy in memory; apply() publishes them: it raises the
// revision, which is what a drawing back-end compares to know that its uploaded copy is out of
// date. A new texture holds transparent black and has revision 0 (nothing applied yet).
//
// Colours are stored by rounding each channel, clamped to 0..1, to the nearest of 256 steps
// (NaN counts as 0), so a pixel reads back within half a step of what was written.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Texture {
public:
    /// The largest width or height accepted.
    static constexpr int kMaxSize = 16384;

    /// Throws std::invalid_argument for a width or height below 1 or above kMaxSize.
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // -- Pixels (x from the left, y from the top; both throw std::out_of_range outside)
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    /// Sets every pixel to color.
    void fill(Color color);
    /// Sets the pixels row by row from the top-left; throws std::invalid_argument unless
    /// there are exactly width * height colours.
    void setPixels(const std::vector<Color>& colors);

    /// The stored bytes, R G B A per pixel, width * height * 4 of them.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // -- Publishing
    /// Publishes the pixels as they stand: revision() goes up by one.
    void apply();
    /// How many times the pixels were published.
    std::uint64_t revision() const { return revision_; }
    /// Pixels were written since the last apply() (or since creation).
    bool hasUnappliedChanges() const { return dirty_; }

    /// A channel as stored: clamp01(channel) * 255 rounded, NaN as 0.
    static std::uint8_t toByte(float channel);

private:
    std::size_t offset(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t revision_ = 0;
    bool dirty_ = true;
};

} // namespace engine
