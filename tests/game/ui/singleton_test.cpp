// The single-instance base: registration on creation, replacement, nothing across scenes.
#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "game/ui/singleton.hpp"
#include "support/test_runtime.hpp"

namespace {

// Checks when a Singleton publishes itself through the static Instance and when that reference
// goes empty. Manager records in its own awake whether Instance already points to it. The tests
// then create managers on active and sleeping objects, and replace the scene to see the reference
// drop its target.
struct Manager : Games::UI::Singleton<Manager> {
    int value = 0;
    bool sawInstanceInAwake = false;
    void awake() override {
        // The base awake does the registering, so it has to run first; an override that left it
        // out would never set Instance.
        Singleton<Manager>::awake();
        sawInstanceInAwake = Instance.tryGet() == this;
    }
};

TEST(SingletonTest, CreationRegistersTheInstanceAndALaterOneReplacesIt) {
    testing_support::TestRuntime rt;
    auto& first = rt.scene().createObject("First").addComponent<Manager>();
    EXPECT_TRUE(first.sawInstanceInAwake);
    EXPECT_EQ(Manager::Instance.tryGet(), &first);
    auto& second = rt.scene().createObject("Second").addComponent<Manager>();
    EXPECT_EQ(Manager::Instance.tryGet(), &second);
}

TEST(SingletonTest, NothingCarriesOverToTheNextScene) {
    testing_support::TestRuntime rt;
    rt.scene().createObject("M").addComponent<Manager>().value = 5;
    ASSERT_TRUE(Manager::Instance);
    rt.runtime.setScene(std::make_unique<engine::Scene>("Next"));
    EXPECT_FALSE(Manager::Instance);
    EXPECT_THROW(Manager::Instance->value, engine::MissingReferenceError);
}

TEST(SingletonTest, AnInactiveManagerRegistersWhenFirstActivated) {
    testing_support::TestRuntime rt;
    engine::Object& o = rt.scene().createObject("Sleeping");
    // Switching the object off before adding the component holds back awake, and with it the
    // registration, until setActive(true).
    o.setActive(false);
    auto& m = o.addComponent<Manager>();
    EXPECT_FALSE(Manager::Instance) << "a fresh runtime holds none, and this one sleeps";
    o.setActive(true);
    EXPECT_EQ(Manager::Instance.tryGet(), &m);
}

} // namespace
