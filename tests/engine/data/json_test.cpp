// Plain records to and from compact JSON through visitFields.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/json.hpp"

using namespace engine;

namespace {

// Writes plain records as compact JSON with writeJson, reads them back with readJson, and pins
// down the text, the values and the messages. Sample and Inner name their fields in visitFields,
// which serves both directions. Reading is tried in three forms: the default one, which passes
// over unknown keys; strict, which throws a DataError at a bad value; and with a list of problems,
// which notes each one and goes on. The last tests cover limits on nesting and message length, and
// the spelling of floats.
enum class Fruit : std::int32_t { Apple, Pear = 5, Plum };
// Pear is set to 5, so Plum is 6: a value is not its position in this list, and a number read from
// JSON is matched by value.
PENNANTIA_ENUM(Fruit, Apple, Pear, Plum)

struct Inner {
    std::int32_t count = 0;
    std::string label;
    // The order of these calls is the order of the keys written, of the problems found, and of the
    // names listed when a key is unknown. The strings are the keys in the JSON.
    void visitFields(FieldVisitor& v) {
        field(v, "count", count);
        field(v, "label", label);
    }
};

// Holds one field for each kind of value under test: flag, list of numbers, enumeration,
// fixed-length tuples, list of records, list of texts. A new field changes the text expected by
// the writing test and the list of names expected for an unknown key.
struct Sample {
    bool flag = false;
    std::vector<float> times;
    Fruit fruit = Fruit::Apple;
    Vec3 where{};
    Color tint{};
    std::vector<Inner> inners;
    std::vector<std::string> words;
    void visitFields(FieldVisitor& v) {
        field(v, "flag", flag);
        field(v, "times", times);
        field(v, "fruit", fruit);
        field(v, "where", where);
        field(v, "tint", tint);
        field(v, "inners", inners);
        field(v, "words", words);
    }
};

TEST(JsonTest, WritesCompactJsonWithKeysInDeclarationOrder) {
    Sample s;
    s.flag = true;
    // Whole values are written without a point, so 0.0f becomes 0, and 0.1f takes its short
    // spelling instead of the longer digits it has as a double.
    s.times = {12.5f, 0.0f, 0.1f};
    s.fruit = Fruit::Pear;
    s.where = {1, 2, 3};
    s.tint = {1, 0.5f, 0, 1};
    s.inners = {{3, "a"}};
    s.words = {"x", "y \"quoted\""};
    EXPECT_EQ(writeJson(s), R"({"flag":true,"times":[12.5,0,0.1],"fruit":"Pear","where":[1,2,3],)"
                            R"("tint":[1,0.5,0,1],"inners":[{"count":3,"label":"a"}],)"
                            R"("words":["x","y \"quoted\""]})");
}

TEST(JsonTest, FloatsReadBackBitForBit) {
    // The edges matter most here: a third has no finite spelling, -0.0f must keep its sign,
    // 3.4e38f is close to the largest float and denorm_min is the smallest one above zero.
    const float values[] = {
        0.1f,        1.0f / 3.0f, 12.5f,   1e-7f,
        123456.789f, -0.0f,       3.4e38f, std::numeric_limits<float>::denorm_min(),
        59.99f};
    Sample out;
    for (float f : values)
        out.times.push_back(f);
    Sample in;
    readJson(writeJson(out), in);
    // A fatal check, since the loop below indexes both lists by the length of one.
    ASSERT_EQ(in.times.size(), out.times.size());
    // Bytes are compared because == takes -0.0f and 0.0f for equal and would miss a lost sign.
    for (std::size_t i = 0; i < out.times.size(); ++i)
        EXPECT_EQ(std::memcmp(&in.times[i], &out.times[i], sizeof(float)), 0)
            << out.times[i] << " came back as " << in.times[i];
}

TEST(JsonTest, ReadingKeepsFieldsTheDataDoesNotHoldAndIgnoresExtraKeys) {
    Sample s;
    s.words = {"kept"};
    // The 6 is Plum's value: this form of reading takes an enumeration as a number, which reading
    // with a problem list refuses. The unknown key is skipped together with all that is nested in
    // it.
    readJson(R"({"flag":true,"unknown":{"deep":[1,2]},"fruit":6})", s);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.fruit, Fruit::Plum);
    EXPECT_EQ(s.words, std::vector<std::string>{"kept"});
}

struct BadCase {
    const char* json;
    const char* fragment; // expected in the message
};

TEST(JsonTest, StrictReadingRefusesValuesThatDoNotFitAndSaysWhere) {
    // Places count from 0 and join nested names with a dot: in [1,"x"] the second element is
    // times[1], and a count in the first record is inners[0].count. 4294967296 is 2 to the 32nd,
    // which would turn into 0 if it were cut to 32 bits, so it has to be refused before it is
    // narrowed.
    const BadCase cases[] = {
        {R"({"flag":1})", "field 'flag'"},
        {R"({"times":[1,"x"]})", "field 'times[1]'"},
        {R"({"fruit":"Banana"})", "'Banana' is not a Fruit"},
        {R"({"inners":[{"count":1.5}]})", "field 'inners[0].count'"},
        {R"({"inners":[{"count":4294967296}]})", "out of range"},
        {R"({"inners":{}})", "expected a list"},
        {R"([1,2])", "expected a JSON object"},
        {R"({"flag":tru)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        Sample s;
        try {
            readJson(c.json, s, {.strict = true, .source = "save"});
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the other cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

// An empty list of problems means that the text must be read without any complaint.
struct ExactCase {
    const char* what;
    const char* json;
    /// Every problem expected, in the order found: the place, and a fragment of the message.
    std::vector<std::pair<std::string, std::string>> problems;
};

TEST(JsonTest, ExactReadingListsEveryProblemWithItsPlace) {
    // A key left out is no problem: the empty record in inners passes. In the last case statr
    // stands first in the text but is reported last. Flag and fruit come first, as visitFields
    // names them, although the text puts inners before fruit; then inners[0] gives its bad count
    // and its own unknown colour; only after that come the unknown keys of the outer record.
    const ExactCase cases[] = {
        {"sound data", R"({"flag":true,"fruit":"Pear","inners":[{"count":2,"label":"a"}]})", {}},
        {"a misspelt key",
         R"({"flga":true})",
         {{"flga", "no field of this name (the fields here: flag, times, fruit, where, tint, "
                   "inners, words)"}}},
        {"a misspelt key in a record in a list",
         R"({"inners":[{"count":1},{"cuont":2}]})",
         {{"inners[1].cuont", "no field of this name (the fields here: count, label)"}}},
        {"a word outside the enumeration",
         R"({"fruit":"Banana"})",
         {{"fruit", "'Banana' is not a Fruit (the words: Apple, Pear, Plum)"}}},
        {"an empty word",
         R"({"fruit":""})",
         {{"fruit", "an empty word is not a Fruit: leave the key out where there is none"}}},
        {"an enumeration as a number", R"({"fruit":5})", {{"fruit", "expected a Fruit name"}}},
        {"a text for a flag", R"({"flag":"yes"})", {{"flag", "expected true or false"}}},
        {"a number for a text, deep down",
         R"({"inners":[{},{"label":3}]})",
         {{"inners[1].label", "expected a text, found 3"}}},
        {"a number for a record", R"({"inners":[5]})", {{"inners[0]", "expected an object"}}},
        {"a record for a list", R"({"words":{"a":1}})", {{"words", "expected a list"}}},
        {"a tuple too long",
         R"({"where":[1,2,3,4]})",
         {{"where", "holds 4 values; the field takes 3"}}},
        {"several at once: fields in visit order, then the record's unknown keys",
         R"({"statr":1,"flag":0,"inners":[{"count":"x","colour":"red"}],"fruit":"Kiwi"})",
         {{"flag", "expected true or false"},
          {"fruit", "'Kiwi' is not a Fruit"},
          {"inners[0].count", "expected a whole number"},
          {"inners[0].colour", "no field of this name"},
          {"statr", "no field of this name"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sample s;
        std::vector<JsonProblem> problems;
        // With a list to fill, bad values do not throw; they are all found in this one call.
        EXPECT_NO_THROW(readJson(c.json, s, {.source = "exact.json", .problems = &problems}));
        ASSERT_EQ(problems.size(), c.problems.size());
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].place, c.problems[i].first);
            EXPECT_NE(problems[i].message.find(c.problems[i].second), std::string::npos)
                << problems[i].message;
        }
    }
}

TEST(JsonTest, ExactReadingGoesOnPastAProblemAndKeepsTheFieldsValue) {
    Sample s;
    s.fruit = Fruit::Plum;
    std::vector<JsonProblem> problems;
    // Kiwi is refused and fruit stays Plum, while flag is still read. The record in inners is
    // added in spite of its bad count, which stays at its default 0, and its label is taken over.
    readJson(R"({"fruit":"Kiwi","flag":true,"inners":[{"count":"x","label":"kept"}]})", s,
             {.problems = &problems});
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(s.fruit, Fruit::Plum);
    EXPECT_TRUE(s.flag);
    ASSERT_EQ(s.inners.size(), 1u);
    EXPECT_EQ(s.inners[0].count, 0);
    EXPECT_EQ(s.inners[0].label, "kept");
}

// Wraps the inside in that many lists: nested(2) gives [[1]].
std::string nested(int depth, const std::string& inside = "1") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

TEST(JsonTest, TextNestedBeyondTheLimitIsADataErrorNamingTheSource) {
    struct Case {
        std::string json;
        bool accepted;
    };
    // The outer object is a level of its own, so kMostJsonNesting - 1 lists inside it reach the
    // limit exactly, and one more goes past it.
    const Case cases[] = {
        {"{\"words\":" + nested(kMostJsonNesting - 1) + "}", true},
        {"{\"words\":" + nested(kMostJsonNesting) + "}", false},
        {"{\"flag\":" + nested(100000) + "}", false},     // well past what the stack takes
        {"{\"flag\":" + std::string(100000, '{'), false}, // nested and unfinished
        // Brackets inside texts are no nesting, escaped quotes do not end a text.
        {"{\"words\":[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]}",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 40));
        Sample s;
        // Lists in lists do not fit a list of texts, and strict reading would refuse them for
        // their type. The accepted cases are read leniently so that only the nesting counts.
        if (c.accepted) {
            EXPECT_NO_THROW(readJson(c.json, s, {.strict = false, .source = "deep.json"}));
            continue;
        }
        try {
            readJson(c.json, s, {.strict = true, .source = "deep.json"});
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the source's name.
            EXPECT_EQ(message.rfind("deep.json: not valid JSON", 0), 0u) << message;
            EXPECT_NE(message.find("nested more than"), std::string::npos) << message;
        }
    }
}

TEST(JsonTest, AValueOfTheWrongTypeIsQuotedAsAShortExcerpt) {
    // Quoted whole, this value would make a message of over 100000 characters. Its 200 lists and
    // the two objects around them must stay within kMostJsonNesting, or the nesting error would
    // come instead of the one tested.
    const std::string big = nested(200, "\"" + std::string(100000, 'x') + "\"");
    // An object fits none of the three: they want a flag, a list of records and a list of texts.
    for (const char* field : {"flag", "inners", "words"}) {
        SCOPED_TRACE(field);
        Sample s;
        try {
            readJson(std::string("{\"") + field + "\":{\"a\":" + big + "}}", s,
                     {.strict = true, .source = "wrong.json"});
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_LT(message.size(), 160u) << message;
            // The excerpt is taken from the start of the value, and the dots show that it was cut.
            EXPECT_NE(message.find("found {\"a\":[[["), std::string::npos) << message;
            EXPECT_NE(message.find("..."), std::string::npos) << message;
        }
    }
}

TEST(JsonTest, ShortestFloatSpelling) {
    EXPECT_EQ(shortestFloat(0.1f), "0.1");
    EXPECT_EQ(shortestFloat(12.5f), "12.5");
    EXPECT_EQ(shortestFloat(100.0f), "100");
}

} // namespace
