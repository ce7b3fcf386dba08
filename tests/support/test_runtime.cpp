#include "test_runtime.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/core/application.hpp"

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pennantia-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestRuntime::TestRuntime() : previousPersistent(engine::Application::persistentDataPath()) {
    // A test that chose its own folder (the save-file tests) keeps it; otherwise the program's
    // default, the working folder, is swapped for this temporary one.
    if (previousPersistent == ".") {
        EXPECT_TRUE(engine::Application::setPersistentDataPath(persistent.path()));
    }
}

TestRuntime::~TestRuntime() {
    EXPECT_TRUE(engine::Application::setPersistentDataPath(previousPersistent));
}

} // namespace testing_support
