/*
 * Binds names used in authored data to the quiz's C++ code: component types first, then the
 * operations on them, then the loaders of two asset types. Each operation is a thin adapter that
 * takes the target component and a positional argument list, converts the arguments and calls the
 * ordinary method. Nothing here keeps state; the results live in the engine's type registry and
 * asset store.
 */
#include "game/quiz/register_quiz_types.hpp"

#include "engine/data/asset.hpp"
#include "engine/data/type_registry.hpp"
#include "game/plays/ball.hpp"
#include "game/plays/result_mark.hpp"
#include "game/quiz/bat.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/quiz/question_scene_preparer.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/quiz/quiz_time_handler.hpp"
#include "game/quiz/test_script.hpp"

namespace Games::Pennantia {

void RegisterQuizTypes() {
    using engine::Arguments;
    using engine::TypeRegistry;

    // These strings are the keys authored data refers to, so they must stay as they are even when
    // a C++ class is renamed. The operations below repeat them as their first argument.
    TypeRegistry::registerComponent<QuestionVisualManager>("QuestionVisualManager");
    TypeRegistry::registerComponent<QuizTimeHandler>("QuizTimeHandler");
    TypeRegistry::registerComponent<QuestionVisualPlayer>("QuestionVisualPlayer");
    TypeRegistry::registerComponent<Ball>("Ball");
    TypeRegistry::registerComponent<Bat>("Bat");
    TypeRegistry::registerComponent<TestScript>("TestScript");
    TypeRegistry::registerComponent<ResultMark>("ResultMark");
    TypeRegistry::registerComponent<QuestionScenePreparer>("QuestionScenePreparer");

    // Arguments are read by position and converted here, so their order and kinds are a contract
    // with the authored calls.
    TypeRegistry::registerOperation<Ball>("Ball", "SetMoveTime", [](Ball& b, const Arguments& a) {
        b.SetMoveTime(a.at(0).asFloat());
    });
    // The argument arrives as a component and is wrapped in a Ref, the handle MoveBall takes.
    TypeRegistry::registerOperation<Ball>("Ball", "MoveBall", [](Ball& b, const Arguments& a) {
        b.MoveBall(engine::Ref<engine::BezierCurve>(a.at(0).asComponent<engine::BezierCurve>()));
    });
    TypeRegistry::registerOperation<ResultMark>(
        "ResultMark", "Show",
        [](ResultMark& m, const Arguments& a) { m.Show(a.at(0).asString(), a.at(1).asBool()); });
    TypeRegistry::registerOperation<ResultMark>("ResultMark", "Hide",
                                                [](ResultMark& m, const Arguments&) { m.Hide(); });
    // An authored call supplies no second party to the method, so its last parameter is passed as
    // null here and in the next operation.
    TypeRegistry::registerOperation<QuestionVisualPlayer>(
        "QuestionVisualPlayer", "ShowInitialVisualTimeline",
        [](QuestionVisualPlayer& p, const Arguments&) { p.ShowInitialVisualTimeline(nullptr); });
    // The number is passed on unchanged: an authored 2 reaches the player as 2, with no range
    // check at this point.
    TypeRegistry::registerOperation<QuestionVisualPlayer>(
        "QuestionVisualPlayer", "ShowAnswerVisualTimeline",
        [](QuestionVisualPlayer& p, const Arguments& a) {
            p.ShowAnswerVisualTimeline(a.at(0).asInt(), nullptr);
        });
    TypeRegistry::registerOperation<QuizTimeHandler>(
        "QuizTimeHandler", "StartTimer",
        [](QuizTimeHandler& t, const Arguments&) { t.StartTimer(); });
    TypeRegistry::registerOperation<QuizTimeHandler>(
        "QuizTimeHandler", "StopTimer",
        [](QuizTimeHandler& t, const Arguments&) { t.StopTimer(); });
    TypeRegistry::registerOperation<QuizTimeHandler>(
        "QuizTimeHandler", "PauseTimer",
        [](QuizTimeHandler& t, const Arguments&) { t.PauseTimer(); });
    TypeRegistry::registerOperation<QuizTimeHandler>(
        "QuizTimeHandler", "ResumeTimer",
        [](QuizTimeHandler& t, const Arguments&) { t.ResumeTimer(); });

    // Loaders are registered per asset type and receive a full path, not the content-relative one
    // an AssetRef is written with.
    engine::AssetStore::registerLoader<Data::QuestionsData>(
        [](const std::string& fullPath) { return Data::LoadQuestionsData(fullPath); });
    engine::AssetStore::registerLoader<Data::PlayerQuizStats>(
        [](const std::string& fullPath) { return Data::LoadPlayerQuizStats(fullPath); });
}

} // namespace Games::Pennantia
