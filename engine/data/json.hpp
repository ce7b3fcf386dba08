#pragma once
// Plain records to and from JSON through their visitFields. The writer makes compact JSON
// with keys in declaration order; numbers are spelled so that they read back to the same
// 32-bit float. The reader takes what the data holds and leaves other fields as they are.
// Strict and lenient reading ignore keys no field reads; exact reading (a problem list in the
// options) reports them, with every other problem, to the caller.
#include <string>
#include <vector>

#include "engine/data/field_visitor.hpp"

namespace engine {

class Object;

/// The deepest nesting of arrays and objects the reader takes. Real files stay within a dozen
/// levels; a deeper one is refused with a DataError rather than walked.
inline constexpr int kMostJsonNesting = 256;

/// One problem an exact read found: the field's place from the top of the data
/// ("categoriesQuestionData[1].questions[4].play.runners[0].statr") and what is wrong there.
struct JsonProblem {
    std::string place;
    std::string message;
};

struct JsonReadOptions {
    /// Strict: the first problem (a value of the wrong type, an unknown enum name) throws
    /// DataError. Lenient: each problem is logged with its place and the field keeps its value.
    /// Both ignore keys that no field reads. Not looked at in exact reading (problems set).
    bool strict = true;
    /// Named in messages ("content/data/questions.json").
    std::string source = "JSON";
    /// Resolves reference paths ("Canvas/Panel") while reading; nullptr leaves refs unset.
    const Object* referenceRoot = nullptr;
    /// Exact reading: when set, every problem is appended here and nothing is thrown or
    /// logged for it (the field keeps its value, the read goes on). Three more things count as
    /// problems: a key that no field of its record reads (a misspelt name), an enumeration
    /// written as a number instead of a member name, and a list longer than its fixed-length
    /// field (a Vec3 of four). Text that is not JSON still throws DataError.
    std::vector<JsonProblem>* problems = nullptr;
};

namespace detail {
class RecordAdapter {
public:
    virtual ~RecordAdapter() = default;
    virtual void visit(FieldVisitor& v) = 0;
};
template <class R> class RecordAdapterOf : public RecordAdapter {
public:
    explicit RecordAdapterOf(R& r) : r_(r) {}
    void visit(FieldVisitor& v) override { r_.visitFields(v); }

private:
    R& r_;
};
std::string writeJson(RecordAdapter& record);
void readJson(const std::string& text, RecordAdapter& record, const JsonReadOptions& options);
void readJsonFile(const std::string& path, RecordAdapter& record, const JsonReadOptions& options);
} // namespace detail

/// Compact JSON of the record.
template <Record R> std::string writeJson(R& record) {
    detail::RecordAdapterOf<R> a(record);
    return detail::writeJson(a);
}

/// Reads JSON text into the record. Throws DataError on text that is not JSON (or is nested
/// deeper than kMostJsonNesting), on a top
/// level that is not an object, and (strict) on a value that does not fit its field.
template <Record R>
void readJson(const std::string& text, R& record, JsonReadOptions options = {}) {
    detail::RecordAdapterOf<R> a(record);
    detail::readJson(text, a, options);
}

/// Reads a JSON file into the record (lenient unless told otherwise); throws DataError when
/// the file cannot be read or is not JSON.
template <Record R> void readJsonFile(const std::string& path, R& record) {
    JsonReadOptions options;
    options.strict = false;
    options.source = path;
    detail::RecordAdapterOf<R> a(record);
    detail::readJsonFile(path, a, options);
}
/// Reads a JSON file into the record as the options say (source: the path when left at its
/// default); throws DataError when the file cannot be read or is not JSON.
template <Record R> void readJsonFile(const std::string& path, R& record, JsonReadOptions options) {
    if (options.source == JsonReadOptions{}.source)
        options.source = path;
    detail::RecordAdapterOf<R> a(record);
    detail::readJsonFile(path, a, options);
}

/// The shortest decimal spelling that reads back to exactly this float ("0.1", "12.5").
std::string shortestFloat(float value);

} // namespace engine
