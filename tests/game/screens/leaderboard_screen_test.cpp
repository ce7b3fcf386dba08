// The leaderboard on its shipped template: rows rebuilt from the best-times record on every
// show, in the record's order, with time texts.
#include "game/screens/leaderboard_screen.hpp"

#include <gtest/gtest.h>

#include "game/screens/leaderboard_cell_view.hpp"
#include "support/screens_world.hpp"

namespace {

using Games::Pennantia::Data::PlayerQuizCategoryStats;
using Games::UI::LeaderboardCellView;
using Games::UI::LeaderboardScreen;
using Games::UI::ScreenName;
using screens_test::ScreensWorld;

const std::string kBoard = "LeaderboardScreen";
// The container whose direct children are the rows; rows() walks exactly these children.
const std::string kRows = kBoard + "/Content/Board/Rows";

struct Row {
    std::string name, time;
    // Compares both fields, which lets EXPECT_EQ check a whole vector of rows at once, order
    // included.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, as it stands in the same namespace as Row,
// and prints a mismatch as name=time.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.name << "=" << r.time;
}

struct BoardWorld : ScreensWorld {
    LeaderboardScreen& board() const { return get<LeaderboardScreen>(kBoard); }
    // Hands out the live vector, not a copy, so an edit made by a test is what the next show
    // builds its rows from.
    std::vector<PlayerQuizCategoryStats>& record() const {
        return board().playerQuizStats->categoryStats;
    }
    /// The rows as they stand after this frame's destruction.
    std::vector<Row> rows() const {
        std::vector<Row> out;
        const engine::Object& rows = find(kRows);
        for (std::size_t i = 0; i < rows.childCount(); ++i) {
            const auto* cell = rows.child(i).getComponent<LeaderboardCellView>();
            out.push_back({cell->categoryNameText->text, cell->timeText->text});
        }
        return out;
    }
    void showFromMenu() {
        ASSERT_EQ(tap("MainMenuScreen/Content/LeaderboardButton"), engine::TapResult::Clicked);
        // One more frame lets rows destroyed by the rebuild leave the container; counting earlier
        // could include those of the previous show.
        step();
        ASSERT_EQ(current(), "LeaderboardScreen");
    }
};

TEST(Leaderboard, ListsEveryCategoryInTheRecordsOrderWithItsTimeText) {
    BoardWorld w;
    // 83.4 s is one minute and 23.4 s; the text drops the fraction and reads 01:23. The untouched
    // entries read 00:00.
    w.record()[1].bestTiming = 83.4f;
    w.showFromMenu();
    EXPECT_EQ(w.rows(), (std::vector<Row>{{"First Base", "00:00"},
                                          {"Second Base", "01:23"},
                                          {"Third Base", "00:00"},
                                          {"Short Stop", "00:00"},
                                          {"Miscellaneous", "00:00"}}));
}

TEST(Leaderboard, EveryShowRebuildsTheRowsFromTheTimesInMemory) {
    BoardWorld w;
    w.showFromMenu();
    ASSERT_EQ(w.rows().size(), 5u);
    ASSERT_EQ(w.tap(kBoard + "/Content/HomeButton"), engine::TapResult::Clicked);
    EXPECT_EQ(w.current(), "MainMenuScreen");
    w.step();

    // A time just won, a time of over an hour, and an entry the record appended for a
    // category it did not list: all on the next show, never doubled.
    w.record()[0].bestTiming = 95.6f;
    // 3725 s is 3600 + 2 * 60 + 5, so the text gains an hour field and reads 01:02:05.
    w.record()[4].bestTiming = 3725.0f;
    PlayerQuizCategoryStats extra;
    extra.bestTiming = 61;
    w.record().push_back(extra);
    w.showFromMenu();
    const auto rows = w.rows();
    ASSERT_EQ(rows.size(), 6u);
    // 95.6 s gives 01:35, not 01:36: the seconds are cut off, not rounded.
    EXPECT_EQ(rows[0], (Row{"First Base", "01:35"}));
    EXPECT_EQ(rows[4], (Row{"Miscellaneous", "01:02:05"}));
    // The appended entry never had its name set, so its cell shows an empty name beside 61 s as
    // 01:01.
    EXPECT_EQ(rows[5], (Row{"", "01:01"}));
    w.record().pop_back();
}

TEST(Leaderboard, TheHomeButtonClicksAndGoesBackToTheMenu) {
    BoardWorld w;
    w.showFromMenu();
    // Read after the menu button's tap, so the difference below holds only the home button's
    // click.
    const std::size_t before = w.clicksPlaying();
    ASSERT_EQ(w.tap(kBoard + "/Content/HomeButton"), engine::TapResult::Clicked);
    EXPECT_EQ(w.clicksPlaying() - before, 1u);
    EXPECT_EQ(w.current(), "MainMenuScreen");
    EXPECT_EQ(w.rows().size(), 5u) << "hiding leaves the rows in place";
}

TEST(Leaderboard, ARowTemplateWithoutACellViewIsAMissingReference) {
    BoardWorld w;
    auto& board = w.board();
    // Swaps the row template for one that carries no LeaderboardCellView, then builds the rows by
    // a direct call so the exception reaches EXPECT_THROW.
    board.leaderboardCellViewPrefab.load("templates/managers/saved_data_handler.json");
    EXPECT_THROW(board.SetLeaderboardData(), engine::MissingReferenceError);
}

} // namespace
