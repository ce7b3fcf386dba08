// Plain records to and from compact JSON through visitFields.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/data/json.hpp"

using namespace engine;

namespace {

enum class Fruit : std::int32_t { Apple, Pear = 5, Plum };
PENNANTIA_ENUM(Fruit, Apple, Pear, Plum)

struct Inner {
    std::int32_t count = 0;
    std::string label;
    void visitFields(FieldVisitor& v) {
        field(v, "count", count);
        field(v, "label", label);
    }
};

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
    const float values[] = {
        0.1f,        1.0f / 3.0f, 12.5f,   1e-7f,
        123456.789f, -0.0f,       3.4e38f, std::numeric_limits<float>::denorm_min(),
        59.99f};
    Sample out;
    for (float f : values)
        out.times.push_back(f);
    Sample in;
    readJson(writeJson(out), in);
    ASSERT_EQ(in.times.size(), out.times.size());
    for (std::size_t i = 0; i < out.times.size(); ++i)
        EXPECT_EQ(std::memcmp(&in.times[i], &out.times[i], sizeof(float)), 0)
            << out.times[i] << " came back as " << in.times[i];
}

TEST(JsonTest, ReadingKeepsFieldsTheDataDoesNotHoldAndIgnoresExtraKeys) {
    Sample s;
    s.words = {"kept"};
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
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

TEST(JsonTest, ShortestFloatSpelling) {
    EXPECT_EQ(shortestFloat(0.1f), "0.1");
    EXPECT_EQ(shortestFloat(12.5f), "12.5");
    EXPECT_EQ(shortestFloat(100.0f), "100");
}

} // namespace
