#pragma once
// The screen after a quiz with at least one wrong answer: the score, and a review of the
// questions answered wrongly (question, the answer given, the right answer, why), rebuilt on
// every show from the quiz progress manager's record. It shows no time and records nothing.
#include <vector>

#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "game/screens/review_entry.hpp"
#include "game/ui/screen.hpp"

namespace Games::UI {

class QuizLoseResultScreen : public Screen {
public:
    // -- Authored fields, in order
    engine::Ref<engine::Text> gameLostResultText;
    /// The scrolled content under which the review rows are made; its height is set to hold
    /// them. Optional, with reviewEntryTemplate: without both there is no review.
    engine::Ref<engine::RectTransform> reviewContent;
    /// A template whose root has a ReviewEntry.
    engine::AssetRef<engine::Template> reviewEntryTemplate;
    // -- Run-time state
    std::vector<engine::Ref<ReviewEntry>> reviewEntries;

    /// The lose sound, the score, the base, then the review.
    void Show() override;
    void Hide() override;
    void OnHomeButtonClicked();
    void SetFinalScore();
    /// Replaces the review rows by one per wrong answer of the quiz just ended, scrolled to the
    /// first.
    void ListWrongAnswers();

    void visitFields(engine::FieldVisitor& v) override;
    std::string typeName() const override { return "QuizLoseResultScreen"; }
};

} // namespace Games::UI
