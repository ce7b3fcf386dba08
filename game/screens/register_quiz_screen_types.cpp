/*
 * Makes the quiz-side components known to the type registry by name, together with the methods
 * that authored buttons can call on them. The three screens also receive the shared view
 * operations, while the answer button and the review row are plain components. Each operation
 * lambda ignores its arguments and forwards to the method of the same name, so a binding needs to
 * pass no value.
 */
#include "game/screens/register_quiz_screen_types.hpp"

#include "engine/data/type_registry.hpp"
#include "game/quiz/option_button.hpp"
#include "game/screens/quiz_lose_result_screen.hpp"
#include "game/screens/quiz_screen.hpp"
#include "game/screens/quiz_won_result_screen.hpp"
#include "game/screens/review_entry.hpp"
#include "game/ui/register_ui_types.hpp"

namespace Games::UI {

void RegisterQuizScreenTypes() {
    using engine::Arguments;
    using engine::TypeRegistry;
    using Games::Pennantia::OptionButton;

    TypeRegistry::registerComponent<QuizScreen>("QuizScreen");
    RegisterViewOperations<QuizScreen>("QuizScreen");
    TypeRegistry::registerOperation<QuizScreen>(
        "QuizScreen", "OnReplayClicked",
        [](QuizScreen& s, const Arguments&) { s.OnReplayClicked(); });
    TypeRegistry::registerOperation<QuizScreen>(
        "QuizScreen", "OnQuitClicked", [](QuizScreen& s, const Arguments&) { s.OnQuitClicked(); });
    // The continue layer's button calls this; a tap while no answer is held does nothing, so the
    // binding needs no condition of its own.
    TypeRegistry::registerOperation<QuizScreen>(
        "QuizScreen", "OnContinueClicked",
        [](QuizScreen& s, const Arguments&) { s.OnContinueClicked(); });

    // The three operations switch the button's look; picking an answer is not offered as an
    // operation here.
    TypeRegistry::registerComponent<OptionButton>("OptionButton");
    TypeRegistry::registerOperation<OptionButton>(
        "OptionButton", "ShowCorrectAnswerSprite",
        [](OptionButton& b, const Arguments&) { b.ShowCorrectAnswerSprite(); });
    TypeRegistry::registerOperation<OptionButton>(
        "OptionButton", "ShowWrongAnswerSprite",
        [](OptionButton& b, const Arguments&) { b.ShowWrongAnswerSprite(); });
    TypeRegistry::registerOperation<OptionButton>(
        "OptionButton", "ShowDefaultSprite",
        [](OptionButton& b, const Arguments&) { b.ShowDefaultSprite(); });

    TypeRegistry::registerComponent<QuizWonResultScreen>("QuizWonResultScreen");
    RegisterViewOperations<QuizWonResultScreen>("QuizWonResultScreen");
    TypeRegistry::registerOperation<QuizWonResultScreen>(
        "QuizWonResultScreen", "OnHomeButtonClicked",
        [](QuizWonResultScreen& s, const Arguments&) { s.OnHomeButtonClicked(); });

    TypeRegistry::registerComponent<QuizLoseResultScreen>("QuizLoseResultScreen");
    RegisterViewOperations<QuizLoseResultScreen>("QuizLoseResultScreen");
    TypeRegistry::registerOperation<QuizLoseResultScreen>(
        "QuizLoseResultScreen", "OnHomeButtonClicked",
        [](QuizLoseResultScreen& s, const Arguments&) { s.OnHomeButtonClicked(); });

    // No operations are registered: a row is filled from code through SetWrongAnswer, and the
    // registration lets a template name the type.
    TypeRegistry::registerComponent<ReviewEntry>("ReviewEntry");
}

} // namespace Games::UI
