/*
 * Holds RGBA pixels as bytes and converts them to and from float colours. Writers go through
 * toByte() and mark the pixels as changed; apply() then raises the revision and clears the mark.
 * Single pixels are found through offset(), which checks the bounds, while fill() and setPixels()
 * walk the whole buffer.
 */
#include "engine/render/texture.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

Texture::Texture(int width, int height) : width_(width), height_(height) {
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("Texture: a size of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels is not 1.." +
                                    std::to_string(kMaxSize) + " on each side");
    bytes_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::uint8_t Texture::toByte(float channel) {
    // lround has no defined result for NaN. As for ordinary values, 0.5 gives 127.5, stored as 128
    // and read back as about 0.502.
    if (std::isnan(channel))
        return 0;
    return static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255.0f));
}

std::size_t Texture::offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside " + std::to_string(width_) + " x " +
                                std::to_string(height_));
    // In a texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4;
}

Color Texture::getPixel(int x, int y) const {
    const std::size_t i = offset(x, y);
    return {bytes_[i] / 255.0f, bytes_[i + 1] / 255.0f, bytes_[i + 2] / 255.0f,
            bytes_[i + 3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color color) {
    const std::size_t i = offset(x, y);
    bytes_[i] = toByte(color.r);
    bytes_[i + 1] = toByte(color.g);
    bytes_[i + 2] = toByte(color.b);
    bytes_[i + 3] = toByte(color.a);
    dirty_ = true;
}

void Texture::fill(Color color) {
    const std::uint8_t px[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (std::size_t i = 0; i < bytes_.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            bytes_[i + k] = px[k];
    dirty_ = true;
}

void Texture::setPixels(const std::vector<Color>& colors) {
    const std::size_t count = bytes_.size() / 4;
    // Tested before the first write, so a wrong count leaves the pixels and dirty_ as they were.
    if (colors.size() != count)
        throw std::invalid_argument("Texture: " + std::to_string(colors.size()) + " colours for " +
                                    std::to_string(count) + " pixels");
    for (std::size_t p = 0; p < count; ++p) {
        const Color& c = colors[p];
        bytes_[p * 4] = toByte(c.r);
        bytes_[p * 4 + 1] = toByte(c.g);
        bytes_[p * 4 + 2] = toByte(c.b);
        bytes_[p * 4 + 3] = toByte(c.a);
    }
    dirty_ = true;
}

void Texture::apply() {
    ++revision_;
    dirty_ = false;
}

} // namespace engine
