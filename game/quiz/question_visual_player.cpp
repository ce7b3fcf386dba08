/*
 * Starts a question's introduction or one of its answer timelines and leaves the wait for its end
 * to a routine on this component. Both Show methods pick a director, start it and pass it to
 * PlayAndReport, which wraps the caller's callback for that routine.
 */
#include "game/quiz/question_visual_player.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/utilities/utility.hpp"

namespace Games::Pennantia {

void QuestionVisualPlayer::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "initialPlayableDirector", initialPlayableDirector);
    engine::field(v, "optionsPlayableDirector", optionsPlayableDirector);
}

void QuestionVisualPlayer::ShowInitialVisualTimeline(std::function<void()> completionCallback) {
    engine::PlayableDirector& director = initialPlayableDirector.get();
    director.stop();
    director.play();
    PlayAndReport(director, std::move(completionCallback));
}

void QuestionVisualPlayer::ShowAnswerVisualTimeline(std::int32_t answerIndex,
                                                    std::function<void()> completionCallback) {
    // The negative test stands before the cast to unsigned. With 4 directors, 0 to 3 pass and 4
    // throws before anything plays.
    if (answerIndex < 0 || static_cast<std::size_t>(answerIndex) >= optionsPlayableDirector.size())
        throw std::out_of_range("'" + object().path() + "' has no answer scene " +
                                std::to_string(answerIndex) + " (it has " +
                                std::to_string(optionsPlayableDirector.size()) + ")");
    engine::PlayableDirector& director =
        optionsPlayableDirector[static_cast<std::size_t>(answerIndex)].get();
    director.play();
    PlayAndReport(director, std::move(completionCallback));
}

void QuestionVisualPlayer::PlayAndReport(engine::PlayableDirector& director,
                                         std::function<void()> completionCallback) {
    // The callback is moved into the closure, which then owns it, so the caller need not keep it
    // alive while the timeline runs.
    startRoutine(
        Utility::CheckForTimelineCompletion(engine::Ref<engine::PlayableDirector>(director),
                                            [completionCallback = std::move(completionCallback)] {
                                                // Calling an empty std::function throws
                                                // std::bad_function_call, so it is tested first.
                                                if (completionCallback)
                                                    completionCallback();
                                            }));
}

} // namespace Games::Pennantia
