#pragma once
// Private to engine/data: the field visitors that read and write nlohmann/json trees. This is
// the only header that includes nlohmann/json; keep it out of public headers.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/data/asset.hpp"
#include "engine/data/field_visitor.hpp"

namespace engine::detail {

using Json = nlohmann::ordered_json;

/// Builds JSON from the fields it is shown, keys in the order visited.
class JsonWriter : public FieldVisitor {
public:
    /// Reference fields are written as paths relative to root (nullptr: written as null).
    explicit JsonWriter(Json& out, const Object* referenceRoot = nullptr);
    bool reading() const override { return false; }
    void visit(std::string_view name, bool& value) override;
    void visit(std::string_view name, std::int32_t& value) override;
    void visit(std::string_view name, float& value) override;
    void visit(std::string_view name, double& value) override;
    void visit(std::string_view name, std::string& value) override;
    void visitEnum(std::string_view name, std::int64_t& value, const EnumTable& table) override;
    void visitRef(std::string_view name, RefBase& ref) override;
    void visitAsset(std::string_view name, AssetRefBase& asset) override;
    bool beginRecord(std::string_view name) override;
    void endRecord() override;
    bool beginArray(std::string_view name, std::size_t& size) override;
    void endArray() override;

private:
    void put(std::string_view name, Json value);
    Json& top() { return *stack_.back(); }

    std::vector<Json*> stack_;
    const Object* root_;
};

/// Sets fields from a JSON object; see JsonReadOptions for how problems are handled.
class JsonReader : public FieldVisitor {
public:
    JsonReader(const Json& in, const JsonReadOptions& options, std::string placePrefix = {});
    bool reading() const override { return true; }
    void visit(std::string_view name, bool& value) override;
    void visit(std::string_view name, std::int32_t& value) override;
    void visit(std::string_view name, float& value) override;
    void visit(std::string_view name, double& value) override;
    void visit(std::string_view name, std::string& value) override;
    void visitEnum(std::string_view name, std::int64_t& value, const EnumTable& table) override;
    void visitRef(std::string_view name, RefBase& ref) override;
    void visitAsset(std::string_view name, AssetRefBase& asset) override;
    bool beginRecord(std::string_view name) override;
    void endRecord() override;
    bool beginArray(std::string_view name, std::size_t& size) override;
    void endArray() override;

    /// Problems met so far (lenient and exact modes).
    int problems() const override { return problems_; }
    /// Ends the read: in exact mode, reports the top record's keys that no field read.
    void finish();

private:
    struct Frame {
        const Json* node;
        std::size_t next = 0;           // next element, for arrays
        std::string place;              // "field" or "[3]"
        std::vector<std::string> names; // fields a record's visit asked for (exact mode)
    };
    bool exact() const { return options_.problems != nullptr; }
    /// Exact mode: a problem for every key of the top record that no field asked for, and for
    /// the elements of the top list that nothing read.
    void checkUnread();
    /// Hands the field's value to apply, which returns an error message or empty; does
    /// nothing when the data holds no value for the field.
    template <class F> void read(std::string_view name, F&& apply);
    /// The value for a field (or the next element in an array); nullptr when absent.
    const Json* take(std::string_view name, std::string& place);
    void problem(const std::string& place, const std::string& message);
    /// The field's place from the top ("inners[0].count").
    std::string path(const std::string& place) const;
    std::string where(const std::string& place) const;

    std::vector<Frame> stack_;
    const JsonReadOptions& options_;
    std::string prefix_;
    int problems_ = 0;
};

/// Parses JSON text; throws DataError naming the source and the position of the fault, also
/// for text nested more than kMostJsonNesting levels deep.
Json parseJson(const std::string& text, const std::string& source);
/// The value's JSON text for a message, cut to a few dozen characters.
std::string excerpt(const Json& value);
/// Reads a whole file; throws DataError naming the file and the cause when it cannot.
std::string readTextFile(const std::string& path);

/// A number as JSON, spelled so that it reads back to the same float.
Json floatJson(float value);

} // namespace engine::detail
