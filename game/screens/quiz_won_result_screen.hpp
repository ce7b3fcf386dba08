#pragma once
// The screen after a quiz with every answer right: the score, the time taken, a new-best label
// when the time beats the category's best (which it then becomes), and two confetti effects
// released 0.3 s of real time after the screen opens.
//
// Confetti is off from the first frame, on from 0.3 s after each show, off again at each hide
// (a show cut short by a hide still switches it on when its delay is over). The new-best label
// keeps what the last showing gave it.
#include "engine/core/object.hpp"
#include "engine/data/asset.hpp"
#include "engine/widgets/text.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/ui/screen.hpp"

namespace Games::UI {

class QuizWonResultScreen : public Screen {
public:
    // -- Authored fields, in order
    engine::Ref<engine::Text> gameWonResultText;
    engine::Ref<engine::Text> timeTakenText;
    /// The best-times record the save-data owner and the leaderboard share.
    engine::AssetRef<Games::Pennantia::Data::PlayerQuizStats> playerQuizStats;
    engine::Ref<engine::Object> confettiLeftParticle;
    engine::Ref<engine::Object> confettiRightParticle;
    /// Its object is shown exactly when the time is a new best; its text is authored.
    engine::Ref<engine::Text> newBestTimeText;
    /// Shown under the time, once a run, when a new best could not be saved; its text is
    /// authored. Optional.
    engine::Ref<engine::Text> saveProblemText;

    /// The win sound, the confetti's delayed start, the score, then the base.
    void Show() override;
    /// The base, then the confetti off.
    void Hide() override;
    void OnHomeButtonClicked();
    /// Score and time from the quiz just ended; records the time as a best when it is one.
    void SetFinalScore();
    void ShowNewBestTimeText(float timeTaken);
    void ActiveParticles();

    /// First frame: the confetti off.
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

    /// Seconds of real time from a show to the confetti.
    static constexpr float kConfettiDelay = 0.3f;

private:
    void SetConfettiActive(bool active);
    /// After a new best: writes it at once and says so, the first time it cannot be.
    void SaveNewBest();

    /// Whether the player has been told this run that a best cannot be saved.
    bool toldSaveProblem = false;
};

} // namespace Games::UI
