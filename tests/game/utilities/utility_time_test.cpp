// The time text: minutes and seconds, hours from one hour on, fractions dropped.
#include <gtest/gtest.h>

#include <limits>

#include "game/utilities/utility.hpp"

namespace {

// Compares the formatted text exactly, first for a table of ordinary times and then for a NaN and
// an infinite one.
TEST(UtilityTimeTest, FormattedTimeStrings) {
    const struct {
        float seconds;
        const char* expected;
    } cases[] = {
        {0, "00:00"},       {12.5f, "00:12"},    {59.99f, "00:59"},     {61.5f, "01:01"},
        {95, "01:35"},      {599.9f, "09:59"},   {3599.9f, "59:59"},    {3600, "01:00:00"},
        {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {86399, "23:59:59"},
    };
    // Rounding would turn 3599.9 into 01:00:00 instead of 59:59, and 360000 shows the hours
    // growing to three digits.
    for (const auto& c : cases)
        EXPECT_EQ(Utility::GetFormattedTimeString(c.seconds), c.expected) << c.seconds;
}

TEST(UtilityTimeTest, TimesWithoutAValueStayReadable) {
    EXPECT_EQ(Utility::GetFormattedTimeString(std::numeric_limits<float>::quiet_NaN()), "00:00");
    // The hours stop at the largest 32-bit signed integer.
    EXPECT_EQ(Utility::GetFormattedTimeString(std::numeric_limits<float>::infinity()),
              "2147483647:00:00");
}

} // namespace
