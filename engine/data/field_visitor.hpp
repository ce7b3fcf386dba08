#pragma once
// The one reflection mechanism. Every component and plain record lists its authored fields
// once, in declaration order, in a visitFields member:
//
//   void visitFields(engine::FieldVisitor& v) override {
//       engine::field(v, "timeToWait", timeToWait);        // numbers, bools, strings
//       engine::field(v, "category", category);            // a PENNANTIA_ENUM enumeration
//       engine::field(v, "options", options);              // std::vector of anything here
//       engine::field(v, "target", target);                // engine::Ref<T>: object/component
//       engine::field(v, "bank", bank);                    // engine::AssetRef<T>: a content file
//       engine::field(v, "stats", stats);                  // a record with its own visitFields
//   }
//
// The same list reads scenes and templates from JSON, clones templates, and reads and writes
// plain records (the save record) as compact JSON with keys in declaration order. Visitors
// differ only in what they do with each field; a field the data does not hold keeps its value.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/enum_info.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class AssetRefBase;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    /// True for visitors that set fields (readers), false for those that only look.
    virtual bool reading() const = 0;
    /// Values a lenient reader could not take so far (each logged with its place; the field
    /// kept its value). A record compares it before and after a field to know that field was
    /// not read. Always 0 for other visitors.
    virtual int problems() const { return 0; }

    virtual void visit(std::string_view name, bool& value) = 0;
    virtual void visit(std::string_view name, std::int32_t& value) = 0;
    virtual void visit(std::string_view name, float& value) = 0;
    virtual void visit(std::string_view name, double& value) = 0;
    virtual void visit(std::string_view name, std::string& value) = 0;
    virtual void visitEnum(std::string_view name, std::int64_t& value, const EnumTable& table) = 0;
    virtual void visitRef(std::string_view name, RefBase& ref) = 0;
    virtual void visitAsset(std::string_view name, AssetRefBase& asset) = 0;

    /// Enters a nested record. False when the data holds none: skip it (no endRecord).
    virtual bool beginRecord(std::string_view name) = 0;
    virtual void endRecord() = 0;
    /// Enters a list. size holds the current length on entry and the length to use on return
    /// (a reader's data may be longer or shorter). False when the data holds no list: skip it
    /// (no endArray). Elements are then visited in order with an empty name.
    virtual bool beginArray(std::string_view name, std::size_t& size) = 0;
    virtual void endArray() = 0;
};

// -- The field() overloads: one call per field, whatever its type.

template <class T>
concept Record = requires(T& t, FieldVisitor& v) {
    t.visitFields(v);
};

inline void field(FieldVisitor& v, std::string_view name, bool& x) {
    v.visit(name, x);
}
inline void field(FieldVisitor& v, std::string_view name, std::int32_t& x) {
    v.visit(name, x);
}
inline void field(FieldVisitor& v, std::string_view name, float& x) {
    v.visit(name, x);
}
inline void field(FieldVisitor& v, std::string_view name, double& x) {
    v.visit(name, x);
}
inline void field(FieldVisitor& v, std::string_view name, std::string& x) {
    v.visit(name, x);
}
inline void field(FieldVisitor& v, std::string_view name, RefBase& x) {
    v.visitRef(name, x);
}
void field(FieldVisitor& v, std::string_view name, AssetRefBase& x);

template <ReflectedEnum E> void field(FieldVisitor& v, std::string_view name, E& x) {
    auto value = static_cast<std::int64_t>(x);
    v.visitEnum(name, value, enumTable<E>());
    x = static_cast<E>(value);
}

template <Record R> void field(FieldVisitor& v, std::string_view name, R& x) {
    if (v.beginRecord(name)) {
        x.visitFields(v);
        v.endRecord();
    }
}

/// Fixed-length float tuples: Vec2 as [x, y], Vec3 as [x, y, z], Color as [r, g, b, a].
void field(FieldVisitor& v, std::string_view name, Vec2& x);
void field(FieldVisitor& v, std::string_view name, Vec3& x);
void field(FieldVisitor& v, std::string_view name, Color& x);

template <class T> void field(FieldVisitor& v, std::string_view name, std::vector<T>& list) {
    std::size_t size = list.size();
    if (!v.beginArray(name, size))
        return;
    list.resize(size);
    for (auto& element : list) {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = element;
            field(v, {}, b);
            element = b;
        } else {
            field(v, {}, element);
        }
    }
    v.endArray();
}

} // namespace engine
