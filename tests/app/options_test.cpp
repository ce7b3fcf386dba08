// The program's command line: the flags a desktop user expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.hpp"
#include "engine/core/application.hpp"

namespace {

TEST(ProgramOptions, VersionAsksForTheVersionLine) {
    const app::ParsedOptions parsed = app::parseOptions({"--version"});
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_TRUE(parsed.options.version);
    EXPECT_FALSE(parsed.options.help);
}

TEST(ProgramOptions, VersionTakesNoValue) {
    const app::ParsedOptions parsed = app::parseOptions({"--version=2"});
    EXPECT_NE(parsed.error.find("takes no value"), std::string::npos) << parsed.error;
}

TEST(ProgramOptions, TheVersionLineIsTheApplicationsVersion) {
    ASSERT_FALSE(engine::Application::version().empty());
    EXPECT_EQ(app::versionLine(), "pennantia " + engine::Application::version() + "\n");
    EXPECT_NE(app::usage().find("--version"), std::string::npos);
}

} // namespace
