/*
 * Checks how CurrentInstance keeps track of the current object of a type. A small Service enrols
 * itself through a member, so plain construction and destruction drive the chain: the newest
 * living object is current, and removing one must bring back the newest of those still alive.
 * find() gives null when there is none, while the throwing access reports the type's own message.
 * The last test checks the same behaviour on the real Runtime.
 */
#include "engine/core/current.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct Service {
    static constexpr const char* kMissing = "no service is running: construct a Service first";
    static Service* find() { return CurrentInstance<Service>::find(); }
    static Service& current() { return CurrentInstance<Service>::get(kMissing); }
    // Enrols the service when it is constructed and withdraws it when it is destroyed, so its
    // lifetime decides what find() returns.
    CurrentInstance<Service> current_{*this};
};

TEST(CurrentInstance, TheLastOneMadeIsCurrentAndTheOneBeforeComesBack) {
    EXPECT_EQ(Service::find(), nullptr);
    Service outer;
    EXPECT_EQ(Service::find(), &outer);
    {
        Service inner;
        EXPECT_EQ(Service::find(), &inner);
        EXPECT_EQ(&Service::current(), &inner);
    }
    EXPECT_EQ(Service::find(), &outer);
}

TEST(CurrentInstance, OneDestroyedOutOfOrderLeavesNoStalePointer) {
    auto first = std::make_unique<Service>();
    auto second = std::make_unique<Service>();
    auto third = std::make_unique<Service>();
    // third was made while second was current. Once second is gone, destroying third must lead
    // back to first and not to the freed object.
    second.reset(); // in the middle of the chain
    EXPECT_EQ(Service::find(), third.get());
    third.reset();
    EXPECT_EQ(Service::find(), first.get());
    first.reset();
    EXPECT_EQ(Service::find(), nullptr);
}

TEST(CurrentInstance, NoneRunningSaysHowToFixIt) {
    try {
        Service::current();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), Service::kMissing);
    }
}

TEST(CurrentInstance, TheRuntimeMisuseErrorNamesWhatToConstruct) {
    // The misuse error can only appear with no Runtime alive, so one left over from elsewhere
    // stops the test here.
    ASSERT_EQ(Runtime::find(), nullptr);
    try {
        Runtime::current();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("construct an engine::Runtime"), std::string::npos)
            << e.what();
    }
    Runtime runtime;
    EXPECT_EQ(&Runtime::current(), &runtime);
}

} // namespace
} // namespace engine
