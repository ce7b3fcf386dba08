#pragma once
// The root component of a question's animated scene: the introduction timeline and one answer
// timeline per option position. It reports the end of each through a completion callback;
// the waits run as frame routines on this component, so destroying the scene cancels them.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/playable_director.hpp"
#include "engine/core/component.hpp"

namespace Games::Pennantia {

class QuestionVisualPlayer : public engine::Component {
public:
    // -- Authored fields, in order
    /// The introduction of the question.
    engine::Ref<engine::PlayableDirector> initialPlayableDirector;
    /// Entry i plays the outcome of option i, in the order of the question's options.
    std::vector<engine::Ref<engine::PlayableDirector>> optionsPlayableDirector;

    /// Stops the introduction, starts it from the beginning and calls completionCallback (may
    /// be empty) once when it has stopped playing. Throws MissingReferenceError without an
    /// introduction director.
    void ShowInitialVisualTimeline(std::function<void()> completionCallback);
    /// Starts the answer timeline at answerIndex (without stopping it first) and calls
    /// completionCallback (may be empty) once when it has stopped playing. Throws
    /// std::out_of_range, starting nothing, for an index with no answer director.
    void ShowAnswerVisualTimeline(std::int32_t answerIndex,
                                  std::function<void()> completionCallback);

    void visitFields(engine::FieldVisitor& v) override;

private:
    void PlayAndReport(engine::PlayableDirector& director,
                       std::function<void()> completionCallback);
};

} // namespace Games::Pennantia
