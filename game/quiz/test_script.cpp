/*
 * Plays one authored timeline again on each press of Space and publishes itself through Instance.
 */
#include "game/quiz/test_script.hpp"

#include "engine/core/runtime.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia {

void TestScript::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "initialPlayableDirector", initialPlayableDirector);
}

void TestScript::awake() {
    Instance = engine::Ref<TestScript>(this);
}

void TestScript::update() {
    if (runtime()->input().getKeyDown(engine::Key::Space))
        PlayTimeLine();
}

void TestScript::PlayTimeLine() {
    // Stopping first means a press during playback plays from a stopped director, not a running
    // one.
    initialPlayableDirector->stop();
    initialPlayableDirector->play();
}

} // namespace Games::Pennantia
