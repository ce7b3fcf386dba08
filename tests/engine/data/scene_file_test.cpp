// Scene and template files: loading, references, errors with their place, cloning.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/data/asset.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "support/test_runtime.hpp"

using namespace engine;

namespace {

// Holds a plain value, a reference to an object and a list of references to components, and notes
// when it was woken.
struct Mover : Component {
    float speed = 1;
    Ref<Object> target;
    std::vector<Ref<Mover>> friends;
    int awakeCount = 0;
    // Starts at a value no test sets as speed, so it equals the loaded speed only if awake ran
    // after the fields were read.
    float speedAtAwake = -1;
    // awakeCount and speedAtAwake are not listed, so they are neither loaded nor written.
    void visitFields(FieldVisitor& v) override {
        field(v, "speed", speed);
        field(v, "target", target);
        field(v, "friends", friends);
    }
    void awake() override {
        ++awakeCount;
        speedAtAwake = speed;
    }
};

// Has no fields and no operations. It stands for a component that is not a Mover where a reference
// or a lookup must fail.
struct Marker : Component {};

class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() {
        TypeRegistry::registerComponent<Mover>("Mover");
        TypeRegistry::registerComponent<Marker>("Marker");
    }
    testing_support::TestRuntime rt;
};

// Field refers to Ball before Ball appears in the text, so references can be resolved only once
// the objects exist. Paths start at the root object, and Ball is inactive to show that it is not
// woken.
const char* kScene = R"({ "objects": [
  { "name": "Field", "position": [1, 2, 0],
    "components": [ { "type": "Mover", "speed": 3, "target": "Field/Ball",
                      "friends": ["Field/Ball", "Field"] } ],
    "children": [
      { "name": "Ball", "active": false, "scale": [2, 2, 1],
        "components": [ { "type": "Mover", "speed": 5 }, { "type": "Marker" } ] } ] } ] })";

TEST_F(SceneFileTest, LoadsObjectsComponentsFieldsAndReferencesThenWakesThemWhenLive) {
    auto scene = loadSceneFromText(kScene, "test.json");
    Object* field = scene->find("Field");
    ASSERT_NE(field, nullptr);
    Mover* m = field->getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->awakeCount, 0) << "not live yet";
    // Only the owning pointer moves, so field and m still point into the same scene afterwards.
    rt.runtime.setScene(std::move(scene));
    Object* ball = rt.scene().find("Field/Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(m->awakeCount, 1);
    EXPECT_EQ(m->speedAtAwake, 3) << "fields are set before awake";
    EXPECT_EQ(m->target.tryGet(), ball);
    ASSERT_EQ(m->friends.size(), 2u);
    // The file names an object, and a reference to a component takes the matching component on it.
    // "Field" thus leads back to the Mover that holds the list.
    EXPECT_EQ(m->friends[0].tryGet(), ball->getComponent<Mover>());
    EXPECT_EQ(m->friends[1].tryGet(), m);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(ball->getComponent<Mover>()->awakeCount, 0) << "inactive objects wait";
    EXPECT_EQ(field->transform().localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(ball->transform().localScale, (Vec3{2, 2, 1}));
}

TEST_F(SceneFileTest, ProblemsAreLoggedWithTheirPlaceAndLoadingGoesOn) {
    auto scene = loadSceneFromText(R"({ "objects": [
      { "name": "A", "components": [ { "type": "NoSuchThing" },
                                     { "type": "Mover", "speed": "fast", "target": "Nowhere" } ] },
      { "name": "C", "components": [ { "type": "Marker" } ] },
      { "name": "B", "components": [ { "type": "Mover", "friends": ["C"] } ] } ] })",
                                   "bad.json");
    // The message goes from file to object, and for a bad field on to the component and the field
    // name.
    EXPECT_TRUE(rt.log.contains("bad.json: object 'A': unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(rt.log.contains("bad.json: object 'A', component Mover, field 'speed'"));
    EXPECT_TRUE(rt.log.contains("no object at 'Nowhere'"));
    // C exists but carries only a Marker, so the reference finds the object and fails on the
    // component.
    EXPECT_TRUE(rt.log.contains("field 'friends[0]': 'C' has no"));
    // The unknown component before it is skipped, and the Mover that follows is still created.
    Mover* m = scene->find("A")->getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 1) << "a bad value keeps the default";
    EXPECT_NE(scene->find("B"), nullptr);
}

TEST_F(SceneFileTest, MalformedFilesThrowNamingTheFile) {
    // Three different faults: text that is not JSON, a file without the "objects" list, and a
    // template with two roots where one is required.
    EXPECT_THROW(loadSceneFromText("{", "broken.json"), DataError);
    EXPECT_THROW(loadSceneFromText(R"({"things": []})", "shape.json"), DataError);
    EXPECT_THROW(loadTemplateFromText(R"({"objects": [{}, {}]})", "two.json"), DataError);
    try {
        // Goes through the file system, unlike the texts above, and a missing file must also be
        // reported by name.
        loadScene("does/not/exist.json");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("exist.json"), std::string::npos);
    }
}

TEST_F(SceneFileTest, InstantiateCopiesDeeplyAndPointsInnerReferencesAtTheCopy) {
    auto t = loadTemplateFromText(R"({ "objects": [
      { "name": "Play", "components": [ { "type": "Mover", "speed": 7, "target": "Play/Ball" } ],
        "children": [ { "name": "Ball", "components": [ { "type": "Marker" } ] } ] } ] })",
                                  "play.json");
    Object& outside = rt.scene().createObject("Outside");
    // An empty reference has to be copied as an entry of its own, which the size check on the
    // copy's list confirms.
    t->root().getComponent<Mover>()->friends.emplace_back(nullptr);
    Object& a = instantiate(*t, Vec3{4, 5, 0});
    // The third argument is the parent, so this copy hangs under Outside while the first is placed
    // without one.
    Object& b = instantiate(*t, Vec3{0, 0, 0}, &outside);
    Mover* ma = a.getComponent<Mover>();
    Mover* mb = b.getComponent<Mover>();
    ASSERT_TRUE(ma && mb);
    // No step of the runtime comes in between, so the count of 1 can only come from the call
    // itself.
    EXPECT_EQ(ma->awakeCount, 1) << "the copy wakes inside instantiate";
    EXPECT_EQ(ma->speed, 7);
    EXPECT_EQ(ma->target.tryGet(), a.findChild("Ball"));
    EXPECT_EQ(mb->target.tryGet(), b.findChild("Ball"));
    EXPECT_NE(ma->target.tryGet(), mb->target.tryGet());
    EXPECT_EQ(ma->friends.size(), 1u);
    EXPECT_EQ(a.transform().position(), (Vec3{4, 5, 0}));
    EXPECT_EQ(b.parent(), &outside);
    EXPECT_EQ(t->root().getComponent<Mover>()->awakeCount, 0) << "the template stays dormant";
    // Changing one copy must leave the other at 7, as the two share no fields.
    ma->speed = 1;
    EXPECT_EQ(mb->speed, 7);
}

TEST_F(SceneFileTest, ATemplateBuiltInCodeCopiesLikeALoadedOneAndCanBeProvidedByPath) {
    // Built outside any scene, with the reference to the child set directly instead of through a
    // path.
    auto root = std::make_unique<Object>("Play");
    Mover& mover = root->addComponent<Mover>();
    Object& ball = root->createChild("Ball");
    ball.addComponent<Marker>();
    mover.speed = 9;
    mover.target = ball;
    // Takes over the tree. The path is only a label here, as no file stands behind it.
    auto t = makeTemplate(std::move(root), "plays/made/1");
    EXPECT_EQ(t->path(), "plays/made/1");
    Object& copy = instantiate(*t, Vec3{1, 0, 0});
    Mover* m = copy.getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 9);
    EXPECT_EQ(m->target.tryGet(), copy.findChild("Ball")) << "inner references follow the copy";
    EXPECT_EQ(m->awakeCount, 1);

    // Provided under a path, it is what every load of that path gets, until the cache clears.
    EXPECT_FALSE(AssetStore::has<Template>("plays/made/1"));
    AssetStore::provide("plays/made/1", t);
    EXPECT_TRUE(AssetStore::has<Template>("plays/made/1"));
    AssetRef<Template> ref;
    ref.load("plays/made/1");
    // The very same template must come back, not a copy of it.
    EXPECT_EQ(ref.shared(), t);
    // The store is shared, so clearing it also keeps this entry away from later tests.
    AssetStore::clear();
    EXPECT_FALSE(AssetStore::has<Template>("plays/made/1"));

    EXPECT_THROW(makeTemplate(nullptr, "none"), std::invalid_argument);
    EXPECT_THROW(AssetStore::provide<Template>("x", nullptr), std::invalid_argument);
}

// Lists a different field when it is read than when it is looked at: a copy of it fails.
struct Fickle : Component {
    float a = 0;
    std::string b;
    void visitFields(FieldVisitor& v) override {
        // Looking at the component yields "a" and reading into it asks for "b", so what was taken
        // from the template does not match what the copy wants.
        if (v.reading())
            field(v, "b", b);
        else
            field(v, "a", a);
    }
};

TEST_F(SceneFileTest, ATemplateCopyThatFailsHalfwayLeavesNothingBehind) {
    TypeRegistry::registerComponent<Fickle>("Fickle");
    // A real file is needed, since the scene below names its template by path.
    const std::string path = rt.persistent.path() + "/fickle.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded. The failing component comes last on a child, so the copy fails after a
    // root, a child and a Mover have been made.
    std::ofstream(path) << R"({ "objects": [ { "name": "Root", "children": [
        { "name": "Leaf", "components": [ { "type": "Mover" }, { "type": "Fickle" } ] } ] } ] })";
    // Inside a scene file the failed copy is logged and loading goes on, while the direct call
    // further down throws.
    auto scene = loadSceneFromText(
        R"({ "objects": [ { "template": ")" + path + R"(", "name": "Copy" } ] })", "uses.json");
    EXPECT_TRUE(rt.log.contains("uses.json: object 'Copy'")) << rt.log.text();
    ASSERT_EQ(scene->rootCount(), 1u) << "only the stand-in, no half-made copy";
    // A child here would be a leftover of the copy that was given up.
    EXPECT_EQ(scene->root(0).childCount(), 0u);
    auto t = loadTemplate(path);
    EXPECT_THROW(instantiate(*t), std::logic_error);
    // The copy would have gone into the live scene, which must be as empty as before.
    EXPECT_EQ(rt.scene().rootCount(), 0u);
}

TEST_F(SceneFileTest, WrittenScenesLoadBackTheSame) {
    auto scene = loadSceneFromText(kScene, "test.json");
    const std::string once = writeSceneJson(scene->root(0));
    auto again = loadSceneFromText(once, "again.json");
    // Compares the second text with the first, so anything lost in writing or loading would show
    // as a difference. The scenes are never made live for this.
    EXPECT_EQ(writeSceneJson(again->root(0)), once);
    // The resolved reference is turned back into the path it was read from.
    EXPECT_NE(once.find("\"target\": \"Field/Ball\""), std::string::npos) << once;
}

TEST_F(SceneFileTest, OperationsAreInvokedByName) {
    // Reads its argument with at(0) as a float, so the type of what is passed is checked inside
    // the operation.
    TypeRegistry::registerOperation<Mover>(
        "Mover", "SetSpeed", [](Mover& m, const Arguments& a) { m.speed = a.at(0).asFloat(); });
    Object& o = rt.scene().createObject("O");
    auto& m = o.addComponent<Mover>();
    // An Int is accepted where a float is asked for, so 4 arrives as a speed of 4.
    TypeRegistry::invoke(o, "Mover", "SetSpeed", {Argument(std::int32_t{4})});
    EXPECT_EQ(m.speed, 4);
    EXPECT_THROW(TypeRegistry::invoke(o, "Mover", "Nope", {}), std::invalid_argument);
    // SetSpeed is registered for Mover only, and O carries no Marker either.
    EXPECT_THROW(TypeRegistry::invoke(o, "Marker", "SetSpeed", {}), std::invalid_argument);
    // A text cannot be read as a float, and this is reported with the same exception type as an
    // unknown name.
    EXPECT_THROW(TypeRegistry::invoke(o, "Mover", "SetSpeed", {Argument(std::string("x"))}),
                 std::invalid_argument);
}

} // namespace
