#pragma once
// A development component: replays a timeline from its beginning whenever the space key goes
// down, to look at a question scene over and over.
#include "engine/anim/playable_director.hpp"
#include "engine/core/component.hpp"

namespace Games::Pennantia {

class TestScript : public engine::Component {
public:
    /// The last TestScript created.
    inline static engine::Ref<TestScript> Instance;

    /// The director the key replays (authored).
    engine::Ref<engine::PlayableDirector> initialPlayableDirector;

    void awake() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    /// Stops initialPlayableDirector and starts it again from the beginning.
    void PlayTimeLine();
};

} // namespace Games::Pennantia
