// Handles: missing until set, missing again once their target is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "support/trace.hpp"

using namespace engine;
using namespace testing_support;

namespace {

using RefTest = TraceTest;

// Reads an unset handle in three ways. The bool conversion and tryGet report absence quietly,
// while the arrow operator throws MissingReferenceError before the assignment can reach an object.
// The message must say that the handle was never set.
TEST_F(RefTest, ANeverSetHandleIsMissing) {
    Ref<Recorder> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.tryGet(), nullptr);
    try {
        none->tag = "x";
        FAIL() << "using a missing handle must throw";
    } catch (const MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("never set"), std::string::npos);
    }
}

} // namespace
