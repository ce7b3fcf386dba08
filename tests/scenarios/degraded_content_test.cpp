// Nothing stops play: the real program, headless, on a copy of the shipped content with one
// thing broken, played through taps. Every case that can still play wins a quiz; what cannot
// be played is refused up front (or, for a missing game scene, ends the scripted run), and the
// log file names what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.hpp"
#include "app/program.hpp"
#include "engine/core/log.hpp"
#include "engine/data/asset.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWin = "start FirstBase\nanswers RRRRRRRRRR\nexpect QuizWonResultScreen\n"
                             "home\n";
constexpr const char* kWonLine = "quiz category=FirstBase score=10/10 time=00:10 result=won";

void edit(const fs::path& file, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in);
    change(j);
    std::ofstream(file) << j.dump(1);
}

void bank(const fs::path& content, const std::function<void(nlohmann::json&)>& change) {
    edit(content / "data/questions.json", change);
}

struct DegradedCase {
    const char* name;
    /// Breaks the copy of the content folder (and may prepare the data folder).
    std::function<void(const fs::path& content, const fs::path& data)> breakIt;
    std::string script = kWin;
    int code = 0;
    /// Lines the run prints, in order (each one a prefix of its line).
    std::vector<std::string> printed = {kWonLine};
    /// What the log file must hold.
    std::vector<std::string> logged;
    /// Screenshots, for what is only noticed when drawn.
    bool screenshots = false;
};
void PrintTo(const DegradedCase& c, std::ostream* os) {
    *os << c.name;
}

class DegradedContent : public ::testing::TestWithParam<DegradedCase> {};

TEST_P(DegradedContent, PlaysOnOrRefusesClearly) {
    const DegradedCase& c = GetParam();
    testing_support::TempFolder folder;
    const fs::path content = fs::path(folder.path()) / "content";
    const fs::path data = fs::path(folder.path()) / "data";
    fs::copy(PENNANTIA_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::create_directories(data);
    c.breakIt(content, data);
    const fs::path script = fs::path(folder.path()) / "script.txt";
    std::ofstream(script) << c.script;

    app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.contentDir = content.string();
    o.seed = 7;
    o.autoplay = script.string();
    if (c.screenshots) {
        o.screenshotDir = folder.path() + "/shots";
        o.width = 270;
        o.height = 480;
    }
    std::ostringstream out;
    engine::AssetStore::clear(); // the content of this run only
    engine::Log::setEcho(false);
    const int code = app::runProgram(o, out);
    engine::Log::setEcho(true);
    engine::AssetStore::clear();

    std::ifstream logFile(data / "pennantia.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)),
                          std::istreambuf_iterator<char>());
    EXPECT_EQ(code, c.code) << out.str() << log;
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), c.printed.size()) << out.str() << log;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(c.printed[i], 0), 0u) << lines[i];
    EXPECT_NE(log.find("content: " + content.string()), std::string::npos)
        << "the broken copy is what is played, not another content folder: " << log;
    for (const std::string& fragment : c.logged)
        EXPECT_NE(log.find(fragment), std::string::npos) << fragment << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DegradedContent,
    ::testing::Values(
        // Sound: a clip that cannot load is named once and plays as silence.
        DegradedCase{"NoClickSound",
                     [](const fs::path& c, const fs::path&) { fs::remove(c / "sounds/click.wav"); },
                     std::string(kWin) + "settings\neffects off\nsettings\n",
                     0,
                     {kWonLine, "settings music=on effects=on"},
                     {"sounds/click.wav': cannot open the file"}},
        DegradedCase{"NoAnswerSounds",
                     [](const fs::path& c, const fs::path&) {
                         fs::remove(c / "sounds/correct.wav");
                         fs::remove(c / "sounds/wrong.wav");
                     },
                     "start FirstBase\nanswers RRRRWRRRRR\nexpect QuizLoseResultScreen\nhome\n" +
                         std::string(kWin),
                     0,
                     {"quiz category=FirstBase score=09/10 result=lost", kWonLine},
                     {"sounds/correct.wav", "sounds/wrong.wav"}},
        DegradedCase{"NoResultSounds",
                     [](const fs::path& c, const fs::path&) {
                         fs::remove(c / "sounds/win.wav");
                         fs::remove(c / "sounds/lose.wav");
                     },
                     "start FirstBase\nanswers WRRRRRRRRR\nexpect QuizLoseResultScreen\nhome\n" +
                         std::string(kWin),
                     0,
                     {"quiz category=FirstBase score=09/10 result=lost", kWonLine},
                     {"sounds/win.wav", "sounds/lose.wav"}},
        DegradedCase{"ADamagedSound",
                     [](const fs::path& c, const fs::path&) {
                         std::ofstream(c / "sounds/click.wav") << "not a sound";
                     },
                     kWin,
                     0,
                     {kWonLine},
                     {"sounds/click.wav': not a readable WAV file"}},
        DegradedCase{"NoMixer",
                     [](const fs::path& c, const fs::path&) { fs::remove(c / "audio/mixer.json"); },
                     std::string(kWin) + "settings\neffects off\nmusic off\nsettings\n",
                     0,
                     {kWonLine, "settings music=on effects=on"},
                     {"audio/mixer.json", "output group 'SFX' but no mixer; playing unmixed"}},
        // The best-times record: play on with an empty one.
        DegradedCase{
            "NoBestTimesRecord",
            [](const fs::path& c, const fs::path&) { fs::remove(c / "data/player_stats.json"); },
            std::string(kWin) + "leaderboard\n",
            0,
            {kWonLine, "leaderboard First Base=00:10|Second Base=00:00|Third Base=00:00|"
                       "Short Stop=00:00|Miscellaneous=00:00"},
            {"player_stats.json cannot be used", "playing on with an empty record"}},
        DegradedCase{"ADamagedBestTimesRecord",
                     [](const fs::path& c, const fs::path&) {
                         std::ofstream(c / "data/player_stats.json") << "{\"categoryStats\": [";
                     },
                     kWin,
                     0,
                     {kWonLine},
                     {"player_stats.json cannot be used (", "not valid JSON"}},
        // The question bank: bad questions are left out, what cannot fill a quiz is refused.
        // Questions are read when a quiz draws them, so every other question of a category is
        // broken here: the draw is sure to meet some, and sixteen sound ones still fill a quiz.
        DegradedCase{"ARightAnswerPastTheOptions",
                     [](const fs::path& c, const fs::path&) {
                         bank(c, [](nlohmann::json& b) {
                             auto& questions = b["categoriesQuestionData"][0]["questions"];
                             for (std::size_t p = 0; p < questions.size(); p += 2)
                                 questions[p]["correctAnswerIndex"] = 99;
                         });
                     },
                     kWin,
                     0,
                     {kWonLine},
                     {"correctAnswerIndex 99 is not a position", "): left out of the draw"}},
        DegradedCase{"ARightAnswerOfTheWrongType",
                     [](const fs::path& c, const fs::path&) {
                         bank(c, [](nlohmann::json& b) {
                             auto& questions = b["categoriesQuestionData"][0]["questions"];
                             for (std::size_t p = 0; p < questions.size(); p += 2)
                                 questions[p]["correctAnswerIndex"] = "one";
                         });
                     },
                     kWin,
                     0,
                     {kWonLine},
                     {"correctAnswerIndex: expected a whole number, found \"one\"",
                      "): its correctAnswerIndex could not be read", "): left out of the draw"}},
        DegradedCase{"MoreOptionsThanAnswerScenes",
                     [](const fs::path& c, const fs::path&) {
                         bank(c, [](nlohmann::json& b) {
                             auto& options = b["categoriesQuestionData"][1]["options"];
                             for (int i = 0; i < 4; ++i)
                                 options.push_back("Extra " + std::to_string(i));
                         });
                     },
                     // Offered until a draw reads its questions; greyed out from then on.
                     std::string(kWin) + "start SecondBase\nstart SecondBase\n",
                     1,
                     {kWonLine},
                     {"play.outcomes: 8 outcomes for 12 options",
                      "category SecondBase is refused: category SecondBase (entry 1) holds 32 "
                      "questions, 0 of them fit to draw",
                      "the quiz cannot start: the question bank cannot supply this quiz"}},
        DegradedCase{"NoQuestionsInAQuiz",
                     [](const fs::path& c, const fs::path&) {
                         bank(c, [](nlohmann::json& b) { b["maxQuestionsPerCategory"] = 0; });
                     },
                     "start FirstBase\n",
                     1,
                     {},
                     {"the question bank is refused: maxQuestionsPerCategory is 0: a quiz needs "
                      "at least one question"}},
        DegradedCase{"ANegativeQuizLength",
                     [](const fs::path& c, const fs::path&) {
                         bank(c, [](nlohmann::json& b) { b["maxQuestionsPerCategory"] = -3; });
                     },
                     "start Miscellaneous\n",
                     1,
                     {},
                     {"the question bank is refused: maxQuestionsPerCategory is -3"}},
        // Looks: a missing font is named and the system's is used; a missing sprite is named.
        DegradedCase{
            "NoFont",
            [](const fs::path& c, const fs::path&) { fs::remove(c / "fonts/DejaVuSans.ttf"); },
            kWin,
            0,
            {kWonLine},
            {"text: the content folder has no font", "fonts/DejaVuSans.ttf; using "}},
        DegradedCase{"NoButtonSprite",
                     [](const fs::path& c, const fs::path&) {
                         fs::remove(c / "sprites/ui/button_primary.svg");
                     },
                     kWin,
                     0,
                     {kWonLine},
                     {"sprites/ui/button_primary.svg': No such file or directory (drawn as a "
                      "placeholder)"},
                     true},
        // The game scene: a scripted run ends at once with the reason (a player sees it on the
        // splash).
        DegradedCase{"NoGameScene",
                     [](const fs::path& c, const fs::path&) { fs::remove(c / "scenes/game.json"); },
                     kWin,
                     1,
                     {},
                     {"error: loading scene scenes/game.json failed: cannot open"}},
        // Saving: a save file that cannot be read is left alone and the player is told.
        DegradedCase{
            "NothingCanBeSaved",
            [](const fs::path&, const fs::path& d) { fs::create_directory(d / "GameData.dat"); },
            kWin,
            0,
            {kWonLine},
            {"The best times cannot be saved: the save file"}}),
    [](const ::testing::TestParamInfo<DegradedCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
