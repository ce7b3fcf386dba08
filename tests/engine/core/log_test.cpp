// The log file: this run's lines only, whatever an earlier run left there, and the lines written
// before it could be opened.
#include "engine/core/log.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {
using namespace engine;
namespace fs = std::filesystem;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFile, HoldsThisRunsLinesOnlyWhateverAnEarlierRunLeft) {
    const std::string folder = ::testing::TempDir() + "pennantia-log-file";
    fs::create_directories(folder);
    const std::string path = folder + "/pennantia.log";
    const std::string earlier = "an earlier run's line\n" + std::string(20000, 'x') + "\n";
    Log::setEcho(false);
    Log::closeFile(); // forget lines earlier tests left for the next file
    struct Case {
        const char* name;
        bool before; // a line written before the file is opened
        bool after;  // a line written once it is
        const char* expected;
    };
    for (const Case& c :
         {Case{"no lines", false, false, ""}, Case{"a line before", true, false, "seed: 1\n"},
          Case{"a line after", false, true, "warning: late\n"},
          Case{"both", true, true, "seed: 1\nwarning: late\n"}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << earlier;
        if (c.before)
            Log::info("seed: 1");
        ASSERT_TRUE(Log::openFile(path));
        if (c.after)
            Log::warning("late");
        if (c.before || c.after) {
            EXPECT_EQ(contentOf(path), c.expected) << "as soon as a line is there";
        }
        Log::closeFile();
        EXPECT_EQ(contentOf(path), c.expected);
    }
    // No file yet: one is made.
    fs::remove(path);
    ASSERT_TRUE(Log::openFile(path));
    Log::info("fresh");
    Log::closeFile();
    EXPECT_EQ(contentOf(path), "fresh\n");
    Log::setEcho(true);
    fs::remove_all(folder);
}

} // namespace
