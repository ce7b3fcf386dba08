/*
 * Fills the lost-quiz screen from what QuestionVisualManager holds about the quiz: the score as
 * text, then one review row per wrong answer. Show drives both steps. The rows are instantiated
 * from a template under the scrolled content, and reviewEntries keeps references to them so that
 * the next show can remove them before it builds new ones.
 */
#include "game/screens/quiz_lose_result_screen.hpp"

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/layout_group.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/screens/score_text.hpp"
#include "game/ui/view_controller.hpp"

namespace Games::UI {

using Games::Pennantia::AudioManager;
using Games::Pennantia::AudioType;
using Games::Pennantia::QuestionVisualManager;

void QuizLoseResultScreen::visitFields(engine::FieldVisitor& v) {
    BaseUI::visitFields(v);
    engine::field(v, "gameLostResultText", gameLostResultText);
    engine::field(v, "reviewContent", reviewContent);
    engine::field(v, "reviewEntryTemplate", reviewEntryTemplate);
    engine::field(v, "reviewEntries", reviewEntries);
}

void QuizLoseResultScreen::Show() {
    AudioManager::Instance->PlaySFX(AudioType::GameLose);
    SetFinalScore();
    Screen::Show();
    ListWrongAnswers();
}

void QuizLoseResultScreen::Hide() {
    Screen::Hide();
}

void QuizLoseResultScreen::SetFinalScore() {
    const QuestionVisualManager& quiz = QuestionVisualManager::Instance.get();
    gameLostResultText->text = ScoreText(quiz.correctAnswerCount, quiz.TotalQuestions());
}

void QuizLoseResultScreen::OnHomeButtonClicked() {
    AudioManager::Instance->PlaySFX(AudioType::ButtonClick);
    ViewController::Instance->ChangeView(ScreenName::MainMenuScreen);
}

void QuizLoseResultScreen::ListWrongAnswers() {
    for (const engine::Ref<ReviewEntry>& old : reviewEntries) {
        if (ReviewEntry* entry = old.tryGet()) {
            // Switched off first, because destruction only completes at the end of the frame and
            // the old rows would share the layout with the new ones until then.
            entry->object().setActive(false);
            entry->object().destroy();
        }
    }
    reviewEntries.clear();
    // Checked after the clearing, so old rows go even when no new ones can be made.
    engine::RectTransform* content = reviewContent.tryGet();
    if (!content || !reviewEntryTemplate)
        return;
    const engine::Template& prefab = reviewEntryTemplate.get();
    float height = 0;
    for (const auto& answer : QuestionVisualManager::Instance->WrongAnswers()) {
        engine::Object& made = engine::instantiate(prefab, &content->object());
        ReviewEntry* entry = made.getComponent<ReviewEntry>();
        if (!entry) {
            // The unusable copy is removed before the throw, so it does not stay under the
            // content.
            made.destroy();
            throw engine::DataError("the review row template '" + prefab.path() +
                                    "' has no ReviewEntry on its root");
        }
        entry->SetWrongAnswer(answer);
        reviewEntries.emplace_back(entry);
        if (auto* row = made.getComponent<engine::RectTransform>())
            height += row->sizeDelta().y;
    }
    // From the top, and tall enough for every row so the scroll view can reach the last one.
    content->setAnchoredPosition({content->anchoredPosition().x, 0});
    if (auto* layout = content->object().getComponent<engine::LinearLayoutGroup>()) {
        const engine::Padding padding = layout->padding();
        height += padding.top + padding.bottom;
        // Gaps lie between rows: three rows of 100 with spacing 10 and padding 5 above and below
        // give 300 + 10 + 20 = 330. The guard also keeps the unsigned size() - 1 from wrapping
        // when the list is empty.
        if (reviewEntries.size() > 1)
            height += layout->spacing() * static_cast<float>(reviewEntries.size() - 1);
    }
    content->setSizeDelta({content->sizeDelta().x, height});
}

} // namespace Games::UI
