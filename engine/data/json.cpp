/*
 * Converts between JSON text and objects that list their fields through a FieldVisitor. Text is
 * first checked for nesting depth, then parsed, and a JsonReader hands each visited field the
 * matching value; a JsonWriter goes the other way and builds a Json tree that is dumped at the
 * end. Both keep a stack whose back is the object or list being worked on, so each begin call that
 * returns true must be matched by its end call. Failures to read or parse text surface as
 * DataError, while a value that does not fit its field goes through JsonReader::problem, which
 * collects, throws or logs it depending on the options.
 */
#include "engine/data/json.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/json_visitors.hpp"

namespace engine {

// Tries 1 to 9 significant digits and keeps the first spelling that strtof turns back into the
// same float. For 0.1f one digit is enough and gives "0.1"; nine digits are enough for any finite
// float. NaN and infinity give "0".
std::string shortestFloat(float value) {
    if (std::isnan(value) || std::isinf(value))
        return "0";
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        // For 100 the first pass prints "1e+02", which already reads back as 100, so it is
        // rewritten as "100". From 1e15 upwards the exponent form stays.
        if (std::strtof(buf, nullptr) == value) {
            // %g turns 100 into 1e+02; whole numbers read better written out.
            if (std::strchr(buf, 'e') && value == std::floor(value) && std::fabs(value) < 1e15f)
                std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
            return buf;
        }
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

namespace detail {

// Goes through the shortest decimal spelling so that 0.1f is written as 0.1 and not as
// 0.10000000149011612, the double it widens to.
Json floatJson(float value) {
    // JSON has no NaN or infinity; a non-finite float is written as 0 (nothing the game
    // stores is meant to be one).
    if (!std::isfinite(value))
        return 0;
    // The double nearest the shortest spelling narrows back to value for every float but
    // 7.038531e-26, which narrows to its neighbour; such a float is written as its exact double.
    double d = std::strtod(shortestFloat(value).c_str(), nullptr);
    if (static_cast<float>(d) != value)
        d = static_cast<double>(value);
    // Whole values become integers, so 2.0f is written as 2. The bound lies below 2^53, which
    // keeps the cast exact, and negative zero stays a double because an integer would lose its
    // sign.
    if (d == std::floor(d) && std::fabs(d) < 9.0e15 && !(d == 0 && std::signbit(d)))
        return static_cast<std::int64_t>(d);
    return d;
}

namespace {
// Deeper than any file we write or author by far, and shallow enough that nothing walking a
// value (the library's own printer and destructor among them) can run out of stack.
constexpr int kMostNesting = kMostJsonNesting;
// Longest excerpt in bytes, counting the three dots added to a shortened text.
constexpr std::size_t kMostExcerpt = 60;

// Refuses text nested deeper than kMostNesting before the library sees it. Brackets inside
// strings do not count; text that is not JSON at all is left for the parser to reject.
void checkNesting(const std::string& text, const std::string& source) {
    // Depth is counted with a plain loop and no recursion, so hostile depth costs no stack here.
    // It may drop below zero on stray closing brackets, which the parser then rejects.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string and the brackets that follow it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMostNesting)
                throw DataError(source + ": not valid JSON (nested more than " +
                                std::to_string(kMostNesting) + " levels deep at byte " +
                                std::to_string(i + 1) + ")");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}
} // namespace

// The nesting check has to come first, since it protects the parser's result from being walked too
// deeply. Library exceptions are rethrown as DataError with the source in front, so callers handle
// one type.
Json parseJson(const std::string& text, const std::string& source) {
    checkNesting(text, source);
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) { // a parse error, or a number too large (1e400)
        throw DataError(source + ": not valid JSON (" + e.what() + ")");
    }
}

std::string excerpt(const Json& value) {
    std::string text = value.dump();
    if (text.size() <= kMostExcerpt)
        return text;
    // Leaves room for the dots: a longer text is cut at byte 57. If that byte continues a UTF-8
    // sequence, the cut moves back to the sequence's first byte, which drops the whole character
    // and leaves the result at 60 bytes or fewer.
    std::size_t cut = kMostExcerpt - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    text.resize(cut);
    return text + "...";
}

// Turns a FileError into a DataError with the same message, so reading a file and parsing it fail
// with one exception type.
std::string readTextFile(const std::string& path) {
    try {
        return readWholeFile(path);
    } catch (const FileError& e) {
        throw DataError(e.what());
    }
}

// -- Writer

JsonWriter::JsonWriter(Json& out, const Object* referenceRoot) : root_(referenceRoot) {
    // The target is replaced by an empty object at once, so a record without fields still yields
    // {}. The writer keeps a pointer to it, so out must outlive the writer.
    out = Json::object();
    stack_.push_back(&out);
}

// Inside a list the value is appended and the name is ignored, since elements are visited with an
// empty name; inside an object the name is the key.
void JsonWriter::put(std::string_view name, Json value) {
    Json& t = top();
    if (t.is_array())
        t.push_back(std::move(value));
    else
        t[std::string(name)] = std::move(value);
}

void JsonWriter::visit(std::string_view name, bool& value) {
    put(name, value);
}
void JsonWriter::visit(std::string_view name, std::int32_t& value) {
    put(name, value);
}
void JsonWriter::visit(std::string_view name, float& value) {
    put(name, floatJson(value));
}
void JsonWriter::visit(std::string_view name, double& value) {
    // The library would print a non-finite double as null, which the number readers below refuse,
    // so 0 is written in its place.
    put(name, std::isfinite(value) ? Json(value) : Json(0));
}
void JsonWriter::visit(std::string_view name, std::string& value) {
    put(name, value);
}

// A value without a name in the table is written as its number, so it is not lost; visitEnum of
// the reader accepts such a number unless it is in exact mode.
void JsonWriter::visitEnum(std::string_view name, std::int64_t& value, const EnumTable& table) {
    const auto member = table.nameOf(value);
    if (member.empty())
        put(name, value);
    else
        put(name, std::string(member));
}

void JsonWriter::visitRef(std::string_view name, RefBase& ref) {
    const Object* target = ref.targetObject();
    if (!target || !root_) {
        put(name, nullptr);
        return;
    }
    // The path of names from just below root down to the target.
    std::vector<const Object*> chain;
    const Object* o = target;
    for (; o && o != root_; o = o->parent())
        chain.push_back(o);
    // A target at the top of a scene has no parent(); accept it when root is that top.
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->name();
    }
    put(name, path);
}

void JsonWriter::visitAsset(std::string_view name, AssetRefBase& asset) {
    put(name, asset.path().empty() ? Json(nullptr) : Json(asset.path()));
}

// The child is created inside its parent first and then pushed, so later fields land in it
// directly. The stored pointer stays good because the parent gets no new entries until endRecord
// pops the child. Returning true without exception obliges the caller to call endRecord.
bool JsonWriter::beginRecord(std::string_view name) {
    Json& t = top();
    Json* child;
    if (t.is_array()) {
        t.push_back(Json::object());
        child = &t.back();
    } else {
        child = &(t[std::string(name)] = Json::object());
    }
    stack_.push_back(child);
    return true;
}

void JsonWriter::endRecord() {
    stack_.pop_back();
}

// Works like beginRecord with a list as the child. The size is left as it came in, so the caller's
// own length is what gets written.
bool JsonWriter::beginArray(std::string_view name, std::size_t&) {
    Json& t = top();
    Json* child;
    if (t.is_array()) {
        t.push_back(Json::array());
        child = &t.back();
    } else {
        child = &(t[std::string(name)] = Json::array());
    }
    stack_.push_back(child);
    return true;
}

void JsonWriter::endArray() {
    stack_.pop_back();
}

// -- Reader

JsonReader::JsonReader(const Json& in, const JsonReadOptions& options, std::string placePrefix)
    : options_(options), prefix_(std::move(placePrefix)) {
    // The bottom frame is the document itself, with an empty place. Frames point into the parsed
    // tree, so the tree must outlive the reader.
    stack_.push_back({&in, 0, {}, {}});
}

// Joins the places of the open frames and the given one. Names are separated by a dot and list
// indexes attach directly: the frames "options" and "[2]" with the place "text" give
// "options[2].text". The loop starts at 1 because the bottom frame has no place.
std::string JsonReader::path(const std::string& place) const {
    std::string path;
    const auto append = [&](const std::string& p) {
        if (p.empty())
            return;
        if (!path.empty() && p.front() != '[')
            path += '.';
        path += p;
    };
    for (std::size_t i = 1; i < stack_.size(); ++i)
        append(stack_[i].place);
    append(place);
    return path;
}

std::string JsonReader::where(const std::string& place) const {
    std::string out = options_.source + ": ";
    if (!prefix_.empty())
        out += prefix_ + ", ";
    out += "field '" + path(place) + "'";
    return out;
}

// The single outlet for values that could not be taken. Exact mode is tested first and appends to
// the caller's list, strict mode throws on the first problem, and otherwise the line is logged and
// reading goes on. The count rises in all three cases, which is what problems() relies on to show
// whether a field failed.
void JsonReader::problem(const std::string& place, const std::string& message) {
    ++problems_;
    if (exact()) {
        const std::string at = path(place);
        options_.problems->push_back({prefix_.empty() ? at
                                      : at.empty()    ? prefix_
                                                      : prefix_ + ", " + at,
                                      message});
        return;
    }
    const std::string line = where(place) + ": " + message;
    if (options_.strict)
        throw DataError(line);
    Log::error(line);
}

// Reports data that no field asked for in the innermost frame. It must run before that frame is
// popped, because both the list of names and the reported path come from it.
void JsonReader::checkUnread() {
    const Frame& f = stack_.back();
    if (f.node->is_array()) {
        // For a list, next is the number of elements taken. If the data is [1, 2, 3] and the field
        // took two, the message says it holds 3 values and the field takes 2.
        if (f.next < f.node->size())
            problem({}, "holds " + std::to_string(f.node->size()) + " values; the field takes " +
                            std::to_string(f.next));
        return;
    }
    if (!f.node->is_object())
        return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (std::find(f.names.begin(), f.names.end(), it.key()) != f.names.end())
            continue;
        std::string known;
        for (const auto& name : f.names)
            known += (known.empty() ? "" : ", ") + name;
        problem(it.key(), known.empty() ? "no field of this name (this record has none)"
                                        : "no field of this name (the fields here: " + known + ")");
    }
}

// The bottom frame has no endRecord of its own, so its leftover keys are checked here, after the
// last field was visited. With other frames still open nothing is checked.
void JsonReader::finish() {
    if (exact() && stack_.size() == 1)
        checkUnread();
}

// Finds the value for the next field and sets place to its name or index for messages. Lists are
// read by position and each call moves on by one, whatever type the element turns out to have, so
// one bad element does not shift the rest. Null means the data has nothing for this field, which
// is not a problem: the field keeps its value.
const Json* JsonReader::take(std::string_view name, std::string& place) {
    Frame& f = stack_.back();
    if (f.node->is_array()) {
        place = "[" + std::to_string(f.next) + "]";
        if (f.next >= f.node->size())
            return nullptr;
        return &(*f.node)[f.next++];
    }
    place = std::string(name);
    if (!f.node->is_object())
        return nullptr;
    // The name is noted even when the key is absent, so the message about an unknown key can list
    // every field asked for so far. Asking twice for one name notes it once.
    if (exact() && std::find(f.names.begin(), f.names.end(), place) == f.names.end())
        f.names.push_back(place);
    auto it = f.node->find(place);
    return it == f.node->end() ? nullptr : &*it;
}

// Shared path of the value readers: apply gets the JSON value and returns an error text, or an
// empty string when it took the value. The error is reported after apply has returned, so a
// strict-mode exception is thrown outside any try block within apply.
template <class F> void JsonReader::read(std::string_view name, F&& apply) {
    std::string place;
    const Json* j = take(name, place);
    if (!j)
        return;
    const std::string error = apply(*j);
    if (!error.empty())
        problem(place, error);
}

void JsonReader::visit(std::string_view name, bool& value) {
    read(name, [&](const Json& j) -> std::string {
        if (!j.is_boolean())
            return "expected true or false, found " + excerpt(j);
        value = j.get<bool>();
        return {};
    });
}

void JsonReader::visit(std::string_view name, std::int32_t& value) {
    read(name, [&](const Json& j) -> std::string {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min();
        constexpr auto hi = std::numeric_limits<std::int32_t>::max();
        if (j.is_number_integer()) {
            const auto v = j.is_number_unsigned()
                               ? static_cast<std::int64_t>(j.get<std::uint64_t>())
                               : j.get<std::int64_t>();
            if (v < lo || v > hi)
                return "the whole number " + excerpt(j) + " is out of range";
            value = static_cast<std::int32_t>(v);
            return {};
        }
        // A number spelled with a point or an exponent is accepted when it is whole and in range:
        // 3.0 gives 3 and 1e2 gives 100, while 2.5 falls through to the error. Every 32-bit limit
        // is exact as a double, so the comparison loses nothing.
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (d == std::floor(d) && d >= lo && d <= hi) {
                value = static_cast<std::int32_t>(d);
                return {};
            }
        }
        return "expected a whole number, found " + excerpt(j);
    });
}

void JsonReader::visit(std::string_view name, float& value) {
    read(name, [&](const Json& j) -> std::string {
        if (!j.is_number())
            return "expected a number, found " + excerpt(j);
        const double d = j.get<double>();
        // Up to half a step past the largest float a number still rounds to it; the largest
        // float's own shortest spelling, 3.4028235e38, lies in that half step.
        const double overflow = std::numeric_limits<float>::max() + std::ldexp(1.0, 103);
        // The comparison is strict because a number exactly on the half step would round to
        // infinity. So 1e39 is refused, and negative numbers are held to the same limit through
        // fabs.
        if (!(std::fabs(d) < overflow))
            return "the number " + excerpt(j) + " is out of range";
        value = static_cast<float>(d);
        return {};
    });
}

void JsonReader::visit(std::string_view name, double& value) {
    read(name, [&](const Json& j) -> std::string {
        if (!j.is_number())
            return "expected a number, found " + excerpt(j);
        value = j.get<double>();
        return {};
    });
}

void JsonReader::visit(std::string_view name, std::string& value) {
    read(name, [&](const Json& j) -> std::string {
        if (!j.is_string())
            return "expected a text, found " + excerpt(j);
        value = j.get<std::string>();
        return {};
    });
}

void JsonReader::visitEnum(std::string_view name, std::int64_t& value, const EnumTable& table) {
    read(name, [&](const Json& j) -> std::string {
        const std::string type(table.typeName);
        const bool vowel =
            !type.empty() && std::string_view("AEIOU").find(type.front()) != std::string_view::npos;
        // Picks the article for the messages from the type name's first letter, so a name starting
        // with E gets "an".
        const std::string a = vowel ? "an " : "a ";
        if (j.is_string()) {
            const std::string word = j.get<std::string>();
            if (const auto v = table.valueOf(word)) {
                value = *v;
                return {};
            }
            std::string members;
            for (const auto& m : table.members)
                members += (members.empty() ? "" : ", ") + std::string(m.name);
            if (word.empty())
                return "an empty word is not " + a + type +
                       ": leave the key out where there is none (the words: " + members + ")";
            return "'" + word + "' is not " + a + type + " (the words: " + members + ")";
        }
        // Plain numbers are taken as they are, without a lookup in the table, which lets values
        // the writer had no name for come back. Exact mode insists on a name.
        if (j.is_number_integer() && !exact()) {
            value = j.get<std::int64_t>();
            return {};
        }
        return "expected " + a + type + " name, found " + excerpt(j);
    });
}

void JsonReader::visitRef(std::string_view name, RefBase& ref) {
    read(name, [&](const Json& j) -> std::string {
        // Null and an empty path both clear the reference. This comes before the check for a
        // reference root, so an empty reference can be read even where none is set.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            ref.reset();
            return {};
        }
        if (!j.is_string())
            return "expected the path of an object, found " + excerpt(j);
        if (!options_.referenceRoot)
            return "references cannot be resolved here";
        const std::string path = j.get<std::string>();
        Object* target = options_.referenceRoot->find(path);
        if (!target)
            return "no object at '" + path + "'";
        // Finding the object is not enough: bindTo also has to accept it for the reference's type,
        // and a refusal is reported with the name of the type that was wanted.
        if (!ref.bindTo(*target))
            return "'" + path + "' has no " + ref.targetTypeName();
        return {};
    });
}

void JsonReader::visitAsset(std::string_view name, AssetRefBase& asset) {
    read(name, [&](const Json& j) -> std::string {
        if (j.is_null()) {
            asset.reset();
            return {};
        }
        if (!j.is_string())
            return "expected the path of a content file, found " + excerpt(j);
        // An exception from loading becomes an ordinary problem at this field, so a lenient read
        // goes on with the next field.
        try {
            asset.load(j.get<std::string>());
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
}

// A frame is pushed only when true is returned. A missing or mistyped value leaves the stack
// alone, which is why the caller must skip endRecord after false.
bool JsonReader::beginRecord(std::string_view name) {
    std::string place;
    const Json* j = take(name, place);
    if (!j)
        return false;
    if (!j->is_object()) {
        problem(place, "expected an object, found " + excerpt(*j));
        return false;
    }
    stack_.push_back({j, 0, place, {}});
    return true;
}

void JsonReader::endRecord() {
    if (exact())
        checkUnread();
    stack_.pop_back();
}

bool JsonReader::beginArray(std::string_view name, std::size_t& size) {
    std::string place;
    const Json* j = take(name, place);
    if (!j)
        return false;
    if (!j->is_array()) {
        problem(place, "expected a list, found " + excerpt(*j));
        return false;
    }
    // Reports the data's length to the caller, which resizes its list to it before visiting the
    // elements. On the false returns above, size is untouched and the caller's list stays as it
    // was.
    size = j->size();
    stack_.push_back({j, 0, place, {}});
    return true;
}

void JsonReader::endArray() {
    if (exact())
        checkUnread();
    stack_.pop_back();
}

// -- Records

std::string writeJson(RecordAdapter& record) {
    Json out;
    JsonWriter writer(out);
    record.visit(writer);
    return out.dump();
}

// Fields are set straight in the record as they are visited, so an exception in strict mode leaves
// the earlier ones already changed. Text that does not parse throws before the record is touched,
// whatever the options say.
void readJson(const std::string& text, RecordAdapter& record, const JsonReadOptions& options) {
    const Json j = parseJson(text, options.source);
    // Without this check a list at the top would be read by position, its elements going to the
    // fields in order.
    if (!j.is_object())
        throw DataError(options.source + ": expected a JSON object at the top, found " +
                        std::string(j.type_name()));
    JsonReader reader(j, options);
    record.visit(reader);
    reader.finish();
}

// Messages about the content name options.source and not path, so the caller should set source to
// something that identifies the file.
void readJsonFile(const std::string& path, RecordAdapter& record, const JsonReadOptions& options) {
    readJson(readTextFile(path), record, options);
}

} // namespace detail
} // namespace engine
