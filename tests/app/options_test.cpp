#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"

namespace {

TEST(Options, SizeTakesWidthByHeightInEitherForm) {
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
    for (const char* bad : {"1536", "1536x", "x2048", "1536*2048", "-5x100", "32x2048", "1536x9000",
                            "axb", "1536x2048x3", ""}) {
        const app::ParsedOptions parsed = app::parseOptions({"--size", bad});
        EXPECT_EQ(parsed.error, "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192") << bad;
    }
    EXPECT_NE(app::parseOptions({"--size"}).error, "") << "no value";
}

TEST(Options, VersionAsksForTheVersionLine) {
    const app::ParsedOptions parsed = app::parseOptions({"--version"});
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_TRUE(parsed.options.version);
    EXPECT_FALSE(parsed.options.help);
}

TEST(Options, VersionTakesNoValue) {
    const app::ParsedOptions parsed = app::parseOptions({"--version=2"});
    EXPECT_NE(parsed.error.find("takes no value"), std::string::npos) << parsed.error;
}

TEST(Options, TheVersionLineIsTheApplicationsVersion) {
    ASSERT_FALSE(engine::Application::version().empty());
    EXPECT_EQ(app::versionLine(), "pennantia " + engine::Application::version() + "\n");
    EXPECT_NE(app::usage().find("--version"), std::string::npos);
}

} // namespace
