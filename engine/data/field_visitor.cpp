/*
 * Passes math tuples and asset references to a visitor. A tuple is copied into a local float
 * array, visited as a list, then copied back, so the same code serves visitors that read and
 * visitors that write.
 */
#include "engine/data/field_visitor.hpp"

#include "engine/data/asset.hpp"

namespace engine {
namespace {
template <std::size_t N> void floats(FieldVisitor& v, std::string_view name, float* values) {
    // JsonReader replaces this with the list's length: [1, 2] read into a Vec3 gives size 2, so z
    // stays.
    std::size_t size = N;
    if (!v.beginArray(name, size))
        return;
    // A reader's list may be shorter (keep the rest) or longer (ignore the rest).
    const std::size_t n = size < N ? size : N;
    for (std::size_t i = 0; i < n; ++i)
        v.visit({}, values[i]);
    v.endArray();
}
} // namespace

void field(FieldVisitor& v, std::string_view name, AssetRefBase& x) {
    v.visitAsset(name, x);
}

void field(FieldVisitor& v, std::string_view name, Vec2& x) {
    // Starts from the current values because the copy back always runs; a refused list then leaves
    // x unchanged.
    float f[2] = {x.x, x.y};
    floats<2>(v, name, f);
    x = {f[0], f[1]};
}

void field(FieldVisitor& v, std::string_view name, Vec3& x) {
    float f[3] = {x.x, x.y, x.z};
    floats<3>(v, name, f);
    x = {f[0], f[1], f[2]};
}

void field(FieldVisitor& v, std::string_view name, Color& x) {
    float f[4] = {x.r, x.g, x.b, x.a};
    floats<4>(v, name, f);
    x = {f[0], f[1], f[2], f[3]};
}

} // namespace engine
