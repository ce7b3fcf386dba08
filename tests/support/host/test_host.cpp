#include "support/host/test_host.hpp"

#include <gtest/gtest.h>

#include "engine/core/application.hpp"

namespace testing_support {
namespace {
// Runs before the host is built, so whatever the host's construction writes goes to the
// temporary folder.
std::string swapPersistentFolder(const TempFolder& persistent) {
    std::string previous = engine::Application::persistentDataPath();
    if (previous == ".") {
        EXPECT_TRUE(engine::Application::setPersistentDataPath(persistent.path()));
    }
    return previous;
}
} // namespace

TestHost::TestHost(engine::HostOptions options)
    : previousPersistent(swapPersistentFolder(persistent)), host(std::move(options)),
      runtime(host.runtime()) {}

TestHost::~TestHost() {
    EXPECT_TRUE(engine::Application::setPersistentDataPath(previousPersistent));
}

} // namespace testing_support
