/*
 * Runs authored calls and code listeners through event lists and signals, then checks what was
 * called, in which order and what was logged. A recording component is the target of the calls,
 * and a second component holds lists that are read from scene JSON by type and field name. In the
 * fixture tests a test runtime supplies the scene and captures the log, so failures show up as
 * error lines rather than as exceptions. Where an object has to be gone, destroy() is followed by
 * a step of the runtime before the event is invoked. The Signal tests drive code listeners
 * directly and need a runtime only when a listener is tied to a component.
 */
#include "engine/data/event_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/json.hpp"
#include "engine/data/scene_file.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;

// A component with registered operations that records its calls.
class Counter : public Component {
public:
    // Each Hit appends one string. Some tests let their listeners append here too, so one vector
    // shows the order across both kinds.
    std::vector<std::string> calls;
    std::string typeName() const override { return "EventListTestCounter"; }
};

// A component holding authored event lists.
class Holder : public Component {
public:
    EventList onDone;
    ValueEventList<bool> onToggled;
    // The keys are the ones the scene texts below use, so a renamed key would leave the lists
    // unread.
    void visitFields(FieldVisitor& v) override {
        field(v, "onDone", onDone);
        field(v, "onToggled", onToggled);
    }
    std::string typeName() const override { return "EventListTestHolder"; }
};

// The fixture constructor runs this for each of its tests, so registering the same names again in
// one process has to be accepted. The Signal tests skip it, because they use Counter without
// looking it up by name.
void registerTestTypes() {
    TypeRegistry::registerComponent<Counter>("EventListTestCounter");
    TypeRegistry::registerComponent<Holder>("EventListTestHolder");
    // Appends the arguments to one string in the order they arrive: an Int 3 gives "Hit 3", and a
    // String x followed by true gives "Hit 'x' true".
    TypeRegistry::registerOperation<Counter>(
        "EventListTestCounter", "Hit", [](Counter& c, const Arguments& a) {
            std::string s = "Hit";
            for (const Argument& arg : a) {
                switch (kindOf(arg)) {
                case ArgumentKind::Bool:
                    s += arg.asBool() ? " true" : " false";
                    break;
                case ArgumentKind::Int:
                    s += " " + std::to_string(arg.asInt());
                    break;
                case ArgumentKind::Float:
                    // Whole hundredths keep the text free of float formatting: 0.5 becomes 50 and
                    // is written as "f50". The cast drops anything finer.
                    s += " f" + std::to_string(static_cast<int>(arg.asFloat() * 100));
                    break;
                case ArgumentKind::String:
                    s += " '" + arg.asString() + "'";
                    break;
                case ArgumentKind::Object:
                    // Writes the object's own name and not its path, so Panel/Inner appears as
                    // "@Inner".
                    s += " @" + arg.asObject().name();
                    break;
                case ArgumentKind::None:
                    s += " none";
                    break;
                }
            }
            c.calls.push_back(s);
        });
    // Throws on each call. The tests search the log for this message, so the two texts must stay
    // equal.
    TypeRegistry::registerOperation<Counter>(
        "EventListTestCounter", "Fail",
        [](Counter&, const Arguments&) { throw std::runtime_error("authored call failed"); });
}

struct EventListTest : testing::Test {
    testing_support::TestRuntime rt;
    EventListTest() { registerTestTypes(); }
};

// Builds an authored call on the Counter of the target. The operation name is not checked here,
// which lets a test author a call to an unregistered one.
EventCall call(Object& target, const char* op, Arguments args = {}) {
    EventCall c;
    c.target = target;
    c.component = "EventListTestCounter";
    c.operation = op;
    c.arguments = std::move(args);
    return c;
}

TEST_F(EventListTest, AuthoredCallsRunInOrderThenCodeListeners) {
    Object& o = rt.scene().createObject("Target");
    Counter& counter = o.addComponent<Counter>();
    EventList list;
    list.calls.push_back(call(o, "Hit", {Argument(std::int32_t{3})}));
    // Added between the two authored calls, yet expected last: the authored calls run first,
    // whatever the order in which things were added.
    list.addListener([&] { counter.calls.push_back("listener"); });
    list.calls.push_back(call(o, "Hit", {Argument(std::string("x")), Argument(true)}));
    list.invoke();
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit 3", "Hit 'x' true", "listener"}));
}

TEST_F(EventListTest, MissingTargetsAndFailingCallsAreLoggedAndTheRestRun) {
    Object& o = rt.scene().createObject("Target");
    Counter& counter = o.addComponent<Counter>();
    Object& gone = rt.scene().createObject("Gone");
    EventList list;
    // The target is still alive when the call is made. It goes away only after the list is filled,
    // so the call is left with a target that no longer exists.
    list.calls.push_back(call(gone, "Hit"));
    list.calls.push_back(call(o, "Fail"));
    list.calls.push_back(call(o, "NotRegistered"));
    // The one good call stands behind three failing ones, so a single "Hit" shows that none of
    // them stopped the list.
    list.calls.push_back(call(o, "Hit"));
    gone.destroy();
    // The step carries out the destruction, so that the invoke below finds the target missing.
    rt.step();
    EXPECT_NO_THROW(list.invoke());
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(rt.log.count(LogLevel::Error, "target object is missing"), 1);
    EXPECT_EQ(rt.log.count(LogLevel::Error, "authored call failed"), 1);
    EXPECT_EQ(rt.log.count(LogLevel::Error, "NotRegistered"), 1);
}

// A listener added with an owner is reported under the owner's object. Authored calls and
// listeners without an owner are reported under the object handed to invoke, written as a path
// from its root.
TEST_F(EventListTest, FailuresNameTheListenersOwnerOrTheObjectWhoseEventItIs) {
    Object& canvas = rt.scene().createObject("Canvas");
    Object& button = canvas.createChild("Button");
    Object& screen = rt.scene().createObject("Screen");
    auto& owner = screen.addComponent<Counter>();
    Object& gone = rt.scene().createObject("Gone");
    EventList list;
    list.calls.push_back(call(gone, "Hit"));
    list.addListener(owner, [] { throw std::out_of_range("owned listener failed"); });
    list.addListener([] { throw std::out_of_range("free listener failed"); });
    ValueEventList<bool> values;
    values.addListener([](bool) { throw std::out_of_range("value listener failed"); });
    gone.destroy();
    rt.step();
    // The button is passed as the object the event belongs to. It is a child of Canvas, hence the
    // expected 'Canvas/Button'.
    list.invoke(&button);
    values.invoke(true, &button);
    const struct {
        const char* message;
        const char* object;
    } expected[] = {
        {"target object is missing", "'Canvas/Button'"},
        {"owned listener failed", "'Screen'"},
        {"free listener failed", "'Canvas/Button'"},
        {"value listener failed", "'Canvas/Button'"},
    };
    for (const auto& e : expected) {
        // Without this flag a message that was never logged would pass, as the inner check would
        // not run at all.
        bool found = false;
        for (const auto& line : rt.log.lines())
            if (line.level == LogLevel::Error && line.text.find(e.message) != std::string::npos) {
                found = true;
                EXPECT_NE(line.text.find(e.object), std::string::npos) << line.text;
            }
        EXPECT_TRUE(found) << e.message << "\n" << rt.log.text();
    }
}

TEST_F(EventListTest, ValueListsPassTheValueOrTheAuthoredArguments) {
    Object& o = rt.scene().createObject("Target");
    Counter& counter = o.addComponent<Counter>();
    ValueEventList<bool> list;
    EventCall passing = call(o, "Hit");
    // This call takes the value given to invoke as its argument. The second call leaves the flag
    // alone and receives its authored 7 each time.
    passing.passValue = true;
    list.calls.push_back(passing);
    list.calls.push_back(call(o, "Hit", {Argument(std::int32_t{7})}));
    std::vector<bool> seen;
    list.addListener([&](bool v) { seen.push_back(v); });
    // Each invoke runs both calls in order, so true adds "Hit true" and "Hit 7", and false adds
    // "Hit false" and "Hit 7". The listener gets the bare value.
    list.invoke(true);
    list.invoke(false);
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit true", "Hit 7", "Hit false", "Hit 7"}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(EventListTest, SceneFilesReadEveryArgumentKindAndReferences) {
    const char* text = R"({"objects": [
      {"name": "Target", "components": [{"type": "EventListTestCounter"}]},
      {"name": "Panel", "children": [{"name": "Inner"}]},
      {"name": "Source", "components": [{"type": "EventListTestHolder",
        "onDone": [
          {"target": "Target", "component": "EventListTestCounter", "operation": "Hit",
           "arguments": [{"type": "Bool", "value": true}, {"type": "Int", "value": 4},
                         {"type": "Float", "value": 0.5}, {"type": "String", "value": "hi"},
                         {"type": "Object", "value": "Panel/Inner"}, {"type": "None"}]}
        ],
        "onToggled": [
          {"target": "Target", "component": "EventListTestCounter", "operation": "Hit",
           "passValue": true}
        ]}]}
    ]})";
    // The scene is installed first, and the components are then looked up in the runtime's current
    // scene.
    rt.runtime.setScene(loadSceneFromText(text, "test scene"));
    Scene& scene = rt.scene();
    Holder& holder = *scene.find("Source")->getComponent<Holder>();
    Counter& counter = *scene.find("Target")->getComponent<Counter>();
    ASSERT_EQ(holder.onDone.calls.size(), 1u);
    // The six arguments arrive in file order, including the None at the end, which still takes a
    // place in the list.
    holder.onDone.invoke();
    holder.onToggled.invoke(false);
    EXPECT_EQ(counter.calls,
              (std::vector<std::string>{"Hit true 4 f50 'hi' @Inner none", "Hit false"}));
    EXPECT_EQ(rt.log.count(LogLevel::Error), 0) << rt.log.text();

    // Written back, the same JSON form (spaces and line breaks dropped for the comparison).
    std::string written;
    // This also drops spaces inside texts, which does no harm because the fragments searched for
    // contain none.
    for (char ch : writeSceneJson(*scene.find("Source")))
        if (ch != ' ' && ch != '\n')
            written += ch;
    EXPECT_NE(written.find(R"({"type":"Float","value":0.5})"), std::string::npos) << written;
    // Only Source is written, but the argument refers to an object outside that subtree and must
    // still come out as its full path.
    EXPECT_NE(written.find(R"({"type":"Object","value":"Panel/Inner"})"), std::string::npos)
        << written;
    EXPECT_NE(written.find(R"("passValue":true)"), std::string::npos) << written;
}

TEST_F(EventListTest, BadArgumentsAreReportedAndTheCallKept) {
    const char* text = R"({"objects": [
      {"name": "Target", "components": [{"type": "EventListTestCounter"}]},
      {"name": "Source", "components": [{"type": "EventListTestHolder",
        "onDone": [
          {"target": "Nowhere", "component": "EventListTestCounter", "operation": "Hit"},
          {"target": "Target", "component": "EventListTestCounter", "operation": "Hit",
           "arguments": [{"type": "Colour", "value": 1}, {"type": "Int", "value": "four"}]}
        ]}]}
    ]})";
    rt.runtime.setScene(loadSceneFromText(text, "bad scene"));
    Holder& holder = *rt.scene().find("Source")->getComponent<Holder>();
    // A call with a bad target or bad arguments stays in the list, so both entries are expected.
    ASSERT_EQ(holder.onDone.calls.size(), 2u);
    // At least one line is asked for, which leaves room for a problem being reported more than
    // once.
    EXPECT_GE(rt.log.count(LogLevel::Error, "Nowhere"), 1) << rt.log.text();
    EXPECT_GE(rt.log.count(LogLevel::Error, "Colour"), 1) << rt.log.text();
    EXPECT_GE(rt.log.count(LogLevel::Error, "four"), 1) << rt.log.text();
    holder.onDone.invoke(); // the first has no target; the second runs with what was read
    Counter& counter = *rt.scene().find("Target")->getComponent<Counter>();
    // The unknown type Colour leaves a None argument and the Int with a text value leaves 0. Both
    // keep their place, which gives "Hit none 0".
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit none 0"}));
}

TEST_F(EventListTest, TemplatesCopyCallsWithReferencesToTheCopies) {
    const char* text = R"({"objects": [
      {"name": "Row", "components": [{"type": "EventListTestCounter"},
        {"type": "EventListTestHolder", "onDone": [
          {"target": "Row", "component": "EventListTestCounter", "operation": "Hit",
           "arguments": [{"type": "Object", "value": "Row/Label"}]}]}],
       "children": [{"name": "Label"}]}
    ]})";
    auto tpl = loadTemplateFromText(text, "row template");
    Object& copy = instantiate(*tpl);
    // The reference holds the object and not its path, so renaming the copy must not break the
    // call that was authored for "Row".
    copy.setName("Copy");
    Holder& holder = *copy.getComponent<Holder>();
    ASSERT_EQ(holder.onDone.calls.size(), 1u);
    EXPECT_EQ(holder.onDone.calls[0].target.tryGet(), &copy);
    holder.onDone.invoke();
    EXPECT_EQ(copy.getComponent<Counter>()->calls, (std::vector<std::string>{"Hit @Label"}));
    // The template's label has the same name, so "Hit @Label" alone could not tell the two apart.
    // Comparing addresses does.
    EXPECT_EQ(&holder.onDone.calls[0].arguments[0].asObject(), copy.findChild("Label"));
}

// -- Code listeners

TEST(Signal, ListenersRemovedDuringDispatchAreNotCalledAndAddedOnesWait) {
    Signal<int> signal;
    std::vector<std::string> calls;
    // Declared before the listeners because the lambdas capture them by reference and use them
    // during dispatch.
    Connection b, c;
    signal.addListener([&](int v) {
        calls.push_back("a" + std::to_string(v));
        b.disconnect();
        // Runs on each call of a, so every invoke adds one more d, which has to wait for the next
        // invoke.
        signal.addListener([&](int w) { calls.push_back("d" + std::to_string(w)); });
    });
    b = signal.addListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    c = signal.addListener([&](int v) {
        calls.push_back("c" + std::to_string(v));
        c.disconnect(); // removes itself
    });
    signal.invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(signal.listenerCount(), 2u); // a and the first d
    calls.clear();
    // The d added by the first invoke now runs once. The one added during this invoke does not, so
    // a single "d2" is expected.
    signal.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "d2"}));
}

TEST(Signal, ClearingDuringDispatchStopsTheRest) {
    Signal<> signal;
    int later = 0;
    signal.addListener([&] { signal.removeAllListeners(); });
    signal.addListener([&] { ++later; });
    signal.invoke();
    // The first invoke shows that the rest of the running dispatch is dropped, the second that the
    // list stays empty.
    signal.invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(signal.listenerCount(), 0u);
}

TEST(Signal, ListenersTiedToALiveComponentRunOnEveryInvoke) {
    testing_support::TestRuntime rt;
    Object& o = rt.scene().createObject("Owner");
    Component& owner = o.addComponent<Counter>();
    // Owned listeners alone and mixed with plain ones, first in the list and later.
    Signal<> signal;
    EventList list;
    int owned = 0, plain = 0, listed = 0;
    // Two owned listeners stand around a plain one, so the owner check is exercised both at the
    // head of the list and later in it.
    Connection first = signal.addListener(owner, [&] { ++owned; });
    signal.addListener([&] { ++plain; });
    signal.addListener(owner, [&] { ++owned; });
    list.addListener(owner, [&] { ++listed; });
    for (int i = 0; i < 3; ++i) {
        signal.invoke();
        list.invoke();
    }
    // Two owned listeners times three invokes make 6, and the single plain one makes 3.
    EXPECT_EQ(owned, 6);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(listed, 3) << "a button's listener owned by a component fires on every click";
    EXPECT_TRUE(first.connected());
    EXPECT_EQ(signal.listenerCount(), 3u);
    EXPECT_EQ(list.listenerCount(), 1u);
}

TEST(Signal, ListenersTiedToAComponentStopWhenItIsDestroyed) {
    testing_support::TestRuntime rt;
    Object& o = rt.scene().createObject("Owner");
    Component& owner = o.addComponent<Counter>();
    Signal<> signal;
    int calls = 0;
    Connection conn = signal.addListener(owner, [&] { ++calls; });
    signal.invoke();
    o.destroy();
    // The owner goes away with its object, so the invoke below must skip the listener and calls
    // stays at 1.
    rt.step();
    signal.invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(conn.connected());
    // The count is read after another invoke, so this does not tell whether the listener is
    // dropped at destruction or at the next dispatch.
    EXPECT_EQ(signal.listenerCount(), 0u);
}

TEST(Signal, ScopedConnectionsAndConnectionsOutlivingTheList) {
    int calls = 0;
    // Lives outside the block, so that it outlasts the signal it comes from.
    Connection outlived;
    {
        Signal<> signal;
        {
            // Disconnects at the end of the inner block, so the listener counts one invoke only.
            ScopedConnection scoped = signal.addListener([&] { ++calls; });
            signal.invoke();
            EXPECT_TRUE(scoped.connected());
        }
        signal.invoke(); // the scoped listener is gone
        outlived = signal.addListener([&] { ++calls; });
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outlived.connected());
    EXPECT_FALSE(outlived.disconnect()) << "the list is gone: nothing to do, no crash";
}

TEST(Signal, CopiesHaveTheirOwnListeners) {
    Signal<> a;
    int calls = 0;
    Connection first = a.addListener([&] { ++calls; });
    // Copied while the listener is still connected, so both signals hold it and both would raise
    // the same counter.
    Signal<> b = a;
    first.disconnect(); // removes it from a only
    a.invoke();
    b.invoke();
    // The connection belongs to a, so a calls nothing and the copy alone brings the count to 1.
    EXPECT_EQ(calls, 1);
    // Moving takes the listener along, so the next invoke raises the count to 2. b is not used
    // after this.
    Signal<> moved = std::move(b);
    moved.invoke();
    EXPECT_EQ(calls, 2);
}

TEST(Signal, AListenerThatThrowsIsLoggedAndTheOthersRun) {
    // Captures the log without a runtime, which this test does not need.
    Log::Capture log;
    // The echo setting is shared by the whole process, so it is switched back on after the invoke.
    Log::setEcho(false);
    Signal<> s;
    int after = 0;
    // The throwing listener comes first, so the counter shows that dispatch went on past it.
    s.addListener([] { throw std::runtime_error("listener failed"); });
    s.addListener([&] { ++after; });
    s.invoke();
    Log::setEcho(true);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.count(LogLevel::Error, "listener failed"), 1);
}

} // namespace
