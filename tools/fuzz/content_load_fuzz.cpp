// libFuzzer target: arbitrary bytes as a scene file and as a template file. Bad content must
// end in a DataError or logged problems, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"

namespace {

// Gives the loaders one field of each sort to fill from the input: numbers, text, an array and
// references to an object and to another Probe.
struct Probe : engine::Component {
    float speed = 0;
    std::int32_t count = 0;
    std::string label;
    std::vector<engine::Vec3> points;
    engine::Ref<engine::Object> target;
    engine::Ref<Probe> other;
    void visitFields(engine::FieldVisitor& v) override {
        engine::field(v, "speed", speed);
        engine::field(v, "count", count);
        engine::field(v, "label", label);
        engine::field(v, "points", points);
        engine::field(v, "target", target);
        engine::field(v, "other", other);
    }
};

// Returns a value only so that it can initialise the static in the entry point, which runs it once
// per process.
bool setUp() {
    engine::Log::setEcho(false);
    engine::TypeRegistry::registerComponent<Probe>("Probe");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    // Built with an explicit size, since the input may hold zero bytes and has no terminator.
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Runtime runtime;
    try {
        auto scene = engine::loadSceneFromText(text, "fuzz.json");
        runtime.setScene(std::move(scene));
        runtime.step();
    } catch (const engine::DataError&) {
    }
    // A separate try, so bytes rejected as a scene are still tried as a template. Any exception
    // other than DataError escapes and counts as a crash.
    try {
        auto t = engine::loadTemplateFromText(text, "fuzz-template.json");
        engine::instantiate(*t, engine::Vec3{});
        runtime.step();
    } catch (const engine::DataError&) {
    }
    return 0;
}
