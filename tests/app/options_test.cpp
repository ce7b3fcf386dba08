/*
 * Checks that the size option is read in both spellings, stays at zero when absent and is refused
 * with one fixed message when its value is unusable.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Options, SizeTakesWidthByHeightInEitherForm) {
    // The first list passes the value as a separate argument, the second joins it with an equals
    // sign.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--size", "1536x2048"}, {"--size=1536x2048"}}) {
        const app::ParsedOptions parsed = app::parseOptions(args);
        EXPECT_EQ(parsed.error, "") << args[0];
        EXPECT_EQ(parsed.options.width, 1536);
        EXPECT_EQ(parsed.options.height, 2048);
    }
    const app::ParsedOptions none = app::parseOptions({"--headless"});
    EXPECT_EQ(none.options.width, 0) << "no flag: the default size";
}

TEST(Options, SizeRefusesWhatIsNotTwoSensibleNumbers) {
    // 32x2048 falls below the minimum of 64 and 1536x9000 exceeds the maximum of 8192; the other
    // entries are malformed, negative or empty.
    for (const char* bad : {"1536", "1536x", "x2048", "1536*2048", "-5x100", "32x2048", "1536x9000",
                            "axb", "1536x2048x3", ""}) {
        const app::ParsedOptions parsed = app::parseOptions({"--size", bad});
        EXPECT_EQ(parsed.error, "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192") << bad;
    }
    // With the value missing altogether, any error will do; its wording is not checked.
    EXPECT_NE(app::parseOptions({"--size"}).error, "") << "no value";
}

} // namespace
