#include "support/host/test_host.hpp"

#include "engine/core/application.hpp"

namespace testing_support {
namespace {
// Runs before the host is built, so whatever the host's construction writes goes to the
// temporary folder.
std::string swapPersistentFolder(const TempFolder& persistent) {
    std::string previous = engine::Application::persistentDataPath();
    engine::Log::setEcho(false);
    if (previous == ".")
        engine::Application::setPersistentDataPath(persistent.path());
    return previous;
}
} // namespace

TestHost::TestHost(engine::HostOptions options)
    : previousPersistent(swapPersistentFolder(persistent)), host(std::move(options)),
      runtime(host.runtime()) {}

TestHost::~TestHost() {
    engine::Log::setEcho(true);
    engine::Application::setPersistentDataPath(previousPersistent);
}

} // namespace testing_support
