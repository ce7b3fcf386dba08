// The authored quiz screen at the 1080 x 1920 reference: the answer grid holds up to eight
// options in two columns without overlap and with touch targets at least 132 high, inside
// the question area; the verdict banner and the explanation lie over the play area, never
// over the buttons; the clock, the question number and the quit button stay on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/rect.hpp"
#include "game/screens/support/screen_world.hpp"
#include "support/case_name.hpp"

namespace screens_test {
namespace {

/// The element's rect in canvas units (x right, y up).
engine::Rect canvasRect(const engine::Object& o) {
    const auto& rt = *o.getComponent<engine::RectTransform>();
    const engine::Rect r = rt.rect();
    const engine::Affine2 m = rt.localToCanvas();
    const engine::Vec2 a = m.apply({r.left(), r.top()});
    const engine::Vec2 b = m.apply({r.right(), r.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.5f;
    return inner.left() >= outer.left() - e && inner.right() <= outer.right() + e &&
           inner.top() >= outer.top() - e && inner.bottom() <= outer.bottom() + e;
}
std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

class QuizLayoutTest : public ::testing::TestWithParam<int> {
protected:
    ScreenWorld w;
    engine::Object& find(const std::string& path) {
        engine::Object* o = w.quizScreen().object().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

TEST_P(QuizLayoutTest, TheAnswerGridFitsWithoutOverlapAndNothingCoversIt) {
    const int count = GetParam();
    w.startQuiz(QuizCategoryType::FirstBase);
    ASSERT_TRUE(w.waitForAnswers());
    std::vector<std::string>& options = w.quiz().GetCurrentOptionsData();
    options.clear();
    for (int i = 0; i < count; ++i)
        options.push_back("A longer option text " + std::to_string(i));
    w.quizScreen().CreateOptions();
    w.step();
    ASSERT_EQ(static_cast<int>(w.options().size()), count);

    const engine::Rect screen{0, 0, 1080, 1920};
    const engine::Rect area = canvasRect(find("Content/Safe/QuestionArea"));
    const engine::Rect play = canvasRect(find("Content/Safe/PlayArea"));
    std::vector<engine::Rect> buttons;
    for (const auto& b : w.options()) {
        const engine::Rect r = canvasRect(b->object());
        EXPECT_GE(r.height, 132) << describe(r);
        EXPECT_TRUE(inside(r, area))
            << describe(r) << " outside the question area " << describe(area);
        for (std::size_t j = 0; j < buttons.size(); ++j)
            EXPECT_FALSE(overlap(r, buttons[j])) << describe(r) << " over " << describe(buttons[j]);
        buttons.push_back(r);
    }
    // Two columns: the first two buttons side by side.
    if (count >= 2) {
        EXPECT_EQ(buttons[0].y, buttons[1].y);
    }
    // Question text above the grid, inside the question area.
    const engine::Rect question =
        canvasRect(find("Content/Safe/QuestionArea/QuestionPanel/QuestionText"));
    EXPECT_TRUE(inside(question, area));
    for (const engine::Rect& r : buttons)
        EXPECT_FALSE(overlap(question, r));
    EXPECT_GE(w.quizScreen().questionText->fontSize, 44);
    EXPECT_GE(w.quizScreen().questionText->minFontSize, 44);

    // Banner and explanation over the play area only.
    for (const char* path :
         {"Content/Safe/PlayArea/Verdict", "Content/Safe/PlayArea/Explanation"}) {
        const engine::Rect r = canvasRect(find(path));
        EXPECT_TRUE(inside(r, play)) << path;
        for (const engine::Rect& b : buttons)
            EXPECT_FALSE(overlap(r, b)) << path;
    }
    EXPECT_FALSE(overlap(play, area));
    EXPECT_NEAR(play.width, 1080, 0.5f);
    EXPECT_GE(play.height, 800);
    // Always on screen: the clock, the question's numbers, quit and replay.
    for (const char* path : {"Content/Safe/TopBar/Time", "Content/Safe/TopBar/QuestionNumber",
                             "Content/Safe/TopBar/QuestionIndex", "Content/Safe/TopBar/QuitButton",
                             "Content/Safe/PlayArea/ReplayButton"})
        EXPECT_TRUE(inside(canvasRect(find(path)), screen)) << path;
    for (const char* path :
         {"Content/Safe/TopBar/QuitButton", "Content/Safe/PlayArea/ReplayButton"})
        EXPECT_GE(canvasRect(find(path)).height, 132) << path;
}

INSTANTIATE_TEST_SUITE_P(OptionCounts, QuizLayoutTest, ::testing::Values(2, 3, 6, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testing_support::caseName(std::to_string(info.param) +
                                                              " options");
                         });

} // namespace
} // namespace screens_test
