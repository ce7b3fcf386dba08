// Character codes, guarded object operations and text validation of Helper.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.hpp"
#include "game/utilities/helper.hpp"
#include "support/quiet_log.hpp"
#include "support/test_runtime.hpp"

namespace {

// Checks the text and object helpers through their results and the lines they log. Character codes
// are counted in UTF-16 units, although the text comes in as UTF-8. The object operations take a
// Ref that may be empty or point to a destroyed object, and they are tried on both. The validators
// share one signature, so a single table runner, ExpectAll, feeds them accept and reject rows. Bad
// input has two outcomes to tell apart: some calls answer false, others raise.
TEST(HelperTextTest, LetterToASCIIGivesUtf16CodeUnits) {
    // The index counts UTF-16 units, not bytes or characters: é is two bytes but one unit, so z
    // after it is at index 2. A character above U+FFFF becomes a surrogate pair: 0x1F600 - 0x10000
    // = 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten 0x200 give 0xDE00.
    const struct {
        const char* text;
        std::int32_t index;
        std::int32_t expected;
    } cases[] = {
        {"A", 0, 65},
        {"abc", 2, 99},
        {"\xC3\xA9", 0, 0xE9},            // é
        {"a\xC3\xA9z", 2, 'z'},           // é is one unit
        {"\xE2\x80\xBF", 0, 0x203F},      // a three-byte character
        {"\xF0\x9F\x98\x80!", 0, 0xD83D}, // U+1F600 takes two units...
        {"\xF0\x9F\x98\x80!", 1, 0xDE00},
        {"\xF0\x9F\x98\x80!", 2, '!'}, // ...so '!' is the third
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helper::LetterToASCII(c.text, c.index), c.expected) << c.text << " @" << c.index;
    EXPECT_EQ(Helper::LetterToASCII("Z"), 90) << "index 0 by default";
}

TEST(HelperTextTest, LetterToASCIIRaisesOutsideTheTextOrOnBadUtf8) {
    EXPECT_THROW(Helper::LetterToASCII("A", 1), std::out_of_range);
    EXPECT_THROW(Helper::LetterToASCII("A", -1), std::out_of_range);
    EXPECT_THROW(Helper::LetterToASCII(""), std::out_of_range);
    EXPECT_THROW(Helper::LetterToASCII("\xF0\x9F\x98\x80", 2), std::out_of_range);
    // In order: a byte that UTF-8 does not use, a sequence cut short, an overlong zero, an encoded
    // surrogate, and a second byte that is no continuation byte.
    for (const char* bad : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xE2\x28\xA1"})
        EXPECT_THROW(Helper::LetterToASCII(bad), std::invalid_argument);
}

TEST(HelperObjectTest, ExistingObjectsAreDestroyedDeactivatedAndActivated) {
    testing_support::TestRuntime rt;
    engine::Object& a = rt.scene().createObject("A");
    engine::Object& b = rt.scene().createObject("B");
    engine::Ref<engine::Object> refA(a);

    Helper::Deactivate(b);
    EXPECT_FALSE(b.activeSelf());
    Helper::Activate(b);
    EXPECT_TRUE(b.activeSelf());

    Helper::SafeDestroy(refA);
    EXPECT_TRUE(refA) << "destruction waits for the end of the frame";
    rt.step();
    EXPECT_FALSE(refA);
    EXPECT_TRUE(rt.log.lines().empty());
}

TEST(HelperObjectTest, MissingObjectsOnlyWriteAnInformationLine) {
    testing_support::TestRuntime rt;
    engine::Ref<engine::Object> never;
    engine::Ref<engine::Object> gone(rt.scene().createObject("Gone"));
    gone->destroy();
    // The Ref turns false when the frame ends, so without this step gone would still point to a
    // live object.
    rt.step();
    ASSERT_FALSE(gone);

    const struct {
        void (*operation)(const engine::Ref<engine::Object>&);
        const char* message;
    } cases[] = {
        {&Helper::SafeDestroy, "The object that you're trying to destroy doesn't exist!"},
        {&Helper::Deactivate, "The object that you're trying to deactivate doesn't exist!"},
        {&Helper::Activate, "The object that you're trying to activate doesn't exist!"},
    };
    for (const auto& c : cases) {
        for (const auto* go : {&never, &gone}) {
            // A fresh capture for each call keeps the count at one line per operation.
            engine::Log::Capture log;
            c.operation(*go);
            ASSERT_EQ(log.lines().size(), 1u) << c.message;
            EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
            EXPECT_EQ(log.lines()[0].text, c.message);
        }
    }
}

struct ValidationCase {
    const char* text;
    bool expected;
};

void ExpectAll(bool (*check)(std::optional<std::string_view>), const char* name,
               std::initializer_list<ValidationCase> cases) {
    // Wrapping the text here means that null cannot be tested through this function; the callers
    // check std::nullopt themselves.
    for (const auto& c : cases)
        EXPECT_EQ(check(std::string_view(c.text)), c.expected) << name << "(\"" << c.text << "\")";
}

TEST(HelperValidationTest, IsEmail) {
    // The literal with the connector is split because a hex escape takes every hex digit that
    // follows, and b would become part of \xBF. Text that is not UTF-8 gives false here, while
    // LetterToASCII raises on it.
    ExpectAll(&Helper::IsEmail, "IsEmail",
              {
                  {"john.doe@example.com", true},
                  {"a@bc.co", true},
                  {"USER@EXAMPLE.COM", true},
                  {"first_last-1@mail.example.org", true},
                  {"user@192.168.0.1", true},
                  {"jos\xC3\xA9@example.com", true},  // é is a letter
                  {"jose\xCC\x81@example.com", true}, // e + combining acute
                  {"a\xE2\x80\xBF"
                   "b@example.com",
                   true},              // a connector character
                  {"a@bc.co\n", true}, // $ before a final line feed
                  {"a@bc.co\n\n", false},
                  {"a@b.co", false}, // a domain label of one letter
                  {"user@256.1.1.1", false},
                  {"user@@example.com", false},
                  {"user@example", false},
                  {"user@example.c", false},
                  {"user@example.comms", false},
                  {"two words@example.com", false},
                  {"", false},
                  {"\xFF@example.com", false}, // not UTF-8
              });
    EXPECT_FALSE(Helper::IsEmail(std::nullopt));
}

TEST(HelperValidationTest, ValidateEmailListsLowerCaseLettersOnly) {
    // Compared with IsEmail, one-letter domain labels pass, but capitals and é do not.
    ExpectAll(&Helper::ValidateEmail, "ValidateEmail",
              {
                  {"john.doe@example.com", true},
                  {"o'brien+tag@mail.example.org", true},
                  {"a@b.c", true},
                  {"x@y.z\n", true}, // \Z before a final line feed
                  {"x@y.z\n\n", false},
                  {"JOHN@EXAMPLE.COM", false},
                  {"john@Example.com", false},
                  {"a@b", false},
                  {"a@-b.com", false},
                  {"a..b@c.com", false},
                  {"jos\xC3\xA9@example.com", false},
                  {" a@b.c", false},
              });
}

TEST(HelperValidationTest, UsernamePasswordAndAge) {
    ExpectAll(&Helper::ValidateUsername, "ValidateUsername",
              {{"John Doe_1#!@", true},
               {"a", true},
               {"name\n", true},
               {"john-doe", false},
               {"j\xC3\xB6rg", false},
               {"", false},
               {"tab\there", false}});
    // ASCII letters and digits are all that passes here; the space and underscore that a user name
    // may hold are refused.
    ExpectAll(&Helper::ValidatePassword, "ValidatePassword",
              {{"abc123", true},
               {"ABCxyz0", true},
               {"abc 123", false},
               {"p\xC3\xA4ssword", false},
               {"abc_123", false},
               {"", false}});
    // One digit from 0 to 9 anywhere is enough, so letters may stand beside it.
    ExpectAll(&Helper::ValidateAge, "ValidateAge",
              {{"abc1", true},
               {"42", true},
               {"abc", false},
               {"\xD9\xA3", false}, // an Arabic-Indic three is not 0-9
               {"", false}});
}

TEST(HelperValidationTest, TheValidateOperationsRaiseOnNullText) {
    // IsEmail answers false for null; these four raise.
    EXPECT_THROW(Helper::ValidateEmail(std::nullopt), std::invalid_argument);
    EXPECT_THROW(Helper::ValidateUsername(std::nullopt), std::invalid_argument);
    EXPECT_THROW(Helper::ValidatePassword(std::nullopt), std::invalid_argument);
    EXPECT_THROW(Helper::ValidateAge(std::nullopt), std::invalid_argument);
}

TEST(HelperValidationTest, APathologicalAddressIsRejectedWithoutHanging) {
    // Each "aaaaaaaaaa." label can be split nine ways between the domain's two letter runs,
    // and the '!' only fails at the very end: unlimited backtracking would try 9^30 splits.
    std::string labels;
    for (int i = 0; i < 30; ++i)
        labels += "aaaaaaaaaa.";
    QuietLog log;
    // Two outcomes are accepted for this text: the pattern fails by itself without a warning, or a
    // limit ends the search with one warning. Either way the answer is false.
    EXPECT_FALSE(Helper::IsEmail("a@" + labels + "!"));
    EXPECT_LE(log.count(engine::LogLevel::Warning, "IsEmail"), 1);
    // A long address that does match is not cut short by the limit.
    EXPECT_TRUE(Helper::IsEmail("a@" + labels + "com"));
}

} // namespace
