// playrender: contact sheets of the question scenes, to review the bank's plays by eye (see
// contact_sheet.hpp): one PNG per question, a strip of frames for the introduction and for
// each answer scene, each strip labelled with its option and what the simulation makes of it.
//
//   playrender [--bank FILE] --sheets DIR            every question of the bank
//   playrender [--bank FILE] [--out DIR] CATEGORY N  one question (CATEGORY as in the bank,
//                                                    FirstBase ... ShortStop; N from 1)
//   playrender --samples DIR                         the hand-made plays of sample_plays.hpp
//   --events (with CATEGORY N) also prints every timeline's events and fates, for checking
//   a sheet against what the simulation decided.
//
// Sheets are named <Category>_<NN>.png. Every scene is drawn from its play through the
// simulation, even where the bank names a hand-made template.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/plays/play_reader.hpp"
#include "game/plays/scene_emitter.hpp"
#include "game/plays/simulation.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/quiz/quiz_category_type.hpp"
#include "game/register_game_types.hpp"
#include "tools/playrender/contact_sheet.hpp"
#include "tools/playrender/sample_plays.hpp"

namespace {

using namespace Games::Pennantia;
using namespace Games::Pennantia::Plays;

// Returns the exit code for a wrong command line, 2, which main passes on; 1 is used when the
// arguments were understood but the work failed.
int usage() {
    std::fprintf(stderr, "usage: playrender [--bank FILE] --sheets DIR\n"
                         "       playrender [--bank FILE] [--out DIR] CATEGORY N\n"
                         "       playrender --samples DIR\n");
    return 2;
}

// Only exactly 1 takes the singular, so zero reads "0 outs".
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

/// "2 outs, 1 run, inning over" for a timeline's result.
std::string Summary(const PlayResult& r) {
    std::string s = Count(r.outsMade, "out", "outs") + ", " + Count(r.runsScored, "run", "runs");
    if (r.foul)
        s += ", foul ball";
    if (r.inningOver)
        s += ", inning over";
    return s;
}

// Samples bring their own simulated timelines, so neither CheckPlay nor SimulatePlay runs here.
// Each sample needs at least as many answers as options, since the labels read answers by option
// index. A sheet that fails is counted and the rest are still drawn.
int DrawSamples(const std::string& dir) {
    std::filesystem::create_directories(dir);
    ContactSheet sheet;
    int failed = 0;
    for (const Samples::SamplePlay& s : Samples::All()) {
        auto scene = SceneEmitter::Emit(s.play, s.simulated, "plays/samples/" + s.name);
        std::vector<std::string> labels{"Introduction: " + s.question};
        for (std::size_t i = 0; i < s.options.size(); ++i)
            labels.push_back(std::to_string(i + 1) + ". " + s.options[i] + "  -  " +
                             Summary(s.simulated.answers[i].result));
        if (!sheet.Write(s.name, *scene, s.simulated, labels, dir + "/" + s.name + ".png"))
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}

// Set once while main reads its arguments, before anything is drawn.
bool gPrintEvents = false;
// Indexed by the numeric value of PlayEventKind, so the names must stand in the enumeration's
// order, and a new kind needs its name added at the matching place.
constexpr const char* kEventNames[] = {
    "Pitch", "Contact", "Bounce", "Catch",  "Field", "Release", "Receive",    "Force",
    "Tag",   "Appeal",  "Safe",   "Scores", "NoRun", "Foul",    "InfieldFly", "Overthrow"};

/// Every event and fate of a timeline, one a line.
void PrintTimeline(const char* name, const PlayTimeline& tl) {
    // These times are the timeline's own seconds. The captions on a sheet show warped scene
    // seconds, so the two need not match for the same event.
    std::printf("%s (end %.2f s, %d outs):\n", name, tl.end, tl.result.outsMade);
    // Actors are printed as their enumeration values, with -1 for a role the event leaves empty.
    const auto actor = [](const std::optional<Actor>& a) { return a ? static_cast<int>(*a) : -1; };
    for (const PlayEvent& e : tl.events)
        std::printf("  %5.2f %-10s actor %2d other %2d subject %2d base %d at (%.1f, %.1f)\n", e.t,
                    kEventNames[static_cast<std::size_t>(e.kind)], actor(e.actor), actor(e.other),
                    actor(e.subject), static_cast<int>(e.base), e.at.x, e.at.z);
    for (const RunnerFate& f : tl.result.fates)
        if (f.present)
            std::printf("  fate %d: out %d at %d, scored %d, ends on %d\n", static_cast<int>(f.who),
                        f.out, static_cast<int>(f.outAt), f.scored, static_cast<int>(f.endsOn));
}

/// One question's sheet; false when it could not be drawn or written.
bool DrawQuestion(ContactSheet& sheet, const Data::QuestionCategoryData& entry, std::size_t p,
                  const std::string& dir) {
    // p counts from 0 and must be within the entry's questions; the user and the file names count
    // from 1.
    const Data::QuestionData& q = entry.questions[p];
    const std::string category = QuizCategoryName(entry.categoryType);
    char name[96];
    // The position is padded to two digits, so p = 2 gives a name ending in _03 and a directory
    // listing keeps the bank's order up to 99.
    std::snprintf(name, sizeof name, "%s_%02zu", category.c_str(), p + 1);
    // The rules are checked before the simulation sees the play. Only the first problem is
    // printed, though there may be more.
    const auto problems =
        CheckPlay(q.play, static_cast<int>(entry.options.size()), q.correctAnswerIndex);
    if (!problems.empty()) {
        std::fprintf(stderr, "playrender: %s: its play breaks its rules (%s: %s)\n", name,
                     problems.front().field.c_str(), problems.front().message.c_str());
        return false;
    }
    try {
        // From here to the write, a standard exception is reported and turned into false, so one
        // bad question does not stop a run over the whole bank.
        const SimulatedPlay simulated = SimulatePlay(q.play);
        if (gPrintEvents) {
            PrintTimeline("intro", simulated.intro);
            for (std::size_t i = 0; i < simulated.answers.size(); ++i)
                PrintTimeline(("answer " + std::to_string(i + 1)).c_str(), simulated.answers[i]);
        }
        auto scene = SceneEmitter::Emit(
            q.play, simulated, Data::QuestionsData::GeneratedScenePath(entry.categoryType, p));
        std::vector<std::string> labels{"Introduction: " + q.questionText};
        for (std::size_t i = 0; i < simulated.answers.size(); ++i) {
            const PlayResult& r = simulated.answers[i].result;
            // An answer beyond the options still gets a strip, labelled with a question mark.
            std::string label = std::to_string(i + 1) + ". " +
                                (i < entry.options.size() ? entry.options[i] : std::string("?"));
            // ContactSheet::Write searches the label for this marker and draws the strip's heading
            // in gold.
            if (static_cast<int>(i) == q.correctAnswerIndex)
                label += "  (right)";
            label += "  -  " + Summary(r);
            // Adds the bank's own figures when they differ from the simulation, as in "[the bank
            // says 1 out, 0 runs]". Only outs and runs are compared; a difference in foul or
            // inning over is not flagged.
            if (i < q.play.outcomes.size() && (q.play.outcomes[i].outsMade != r.outsMade ||
                                               q.play.outcomes[i].runsScored != r.runsScored))
                label += "  [the bank says " + Count(q.play.outcomes[i].outsMade, "out", "outs") +
                         ", " + Count(q.play.outcomes[i].runsScored, "run", "runs") + "]";
            labels.push_back(label);
        }
        return sheet.Write(std::string(name) + "  " + q.questionText, *scene, simulated, labels,
                           dir + "/" + name + ".png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playrender: %s: %s\n", name, e.what());
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string bankPath = std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json";
    std::string out = ".", sheets, samples;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option needs a value after it. Given last on the line it falls through to the
        // positional arguments, so "FirstBase 3 --out" leaves three of them and ends in the usage
        // text.
        if ((a == "--bank" || a == "--out" || a == "--sheets" || a == "--samples") &&
            i + 1 < argc) {
            // All four targets are std::string variables, so the conditional yields the variable
            // itself and the assignment goes straight into it. An option given twice keeps its
            // last value.
            const std::string v = argv[++i];
            (a == "--bank"     ? bankPath
             : a == "--out"    ? out
             : a == "--sheets" ? sheets
                               : samples) = v;
        } else if (a == "--events") {
            gPrintEvents = true;
        } else {
            rest.push_back(a);
        }
    }
    // Done ahead of the choice of mode, because samples and bank questions alike go on to emit and
    // play scenes.
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    Games::RegisterGameTypes();
    engine::Log::setEcho(false);
    // Samples take precedence over the other modes and never read the bank; a positional argument
    // beside them is an error.
    if (!samples.empty())
        return rest.empty() ? DrawSamples(samples) : usage();
    if (sheets.empty() && rest.size() != 2)
        return usage();

    Data::QuestionsReading reading;
    try {
        reading = Data::ReadQuestionsData(bankPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playrender: %s\n", e.what());
        return 1;
    }
    // A reference into reading, which is declared outside the try block so that it lives as long
    // as the bank is used.
    const Data::QuestionsData& bank = *reading.bank;
    // One sheet object serves every question, so the runtime and renderer are set up once.
    ContactSheet sheet;
    if (!sheets.empty()) {
        std::filesystem::create_directories(sheets);
        // The conditional in the loop selects which counter to raise. A single failure makes the
        // exit code 1 even though the other sheets were written.
        int failed = 0, drawn = 0;
        for (const auto& entry : bank.categoriesQuestionData)
            for (std::size_t p = 0; p < entry.questions.size(); ++p)
                (DrawQuestion(sheet, entry, p, sheets) ? drawn : failed) += 1;
        std::printf("playrender: %d sheets in %s%s\n", drawn, sheets.c_str(),
                    failed ? (", " + std::to_string(failed) + " questions not drawn").c_str() : "");
        return failed == 0 ? 0 : 1;
    }
    const auto& table = engine::enumTable<QuizCategoryType>();
    // An unknown category name gives no value, which becomes a null entry and is reported together
    // with a bad position.
    const auto type = table.valueOf(rest[0]);
    const Data::QuestionCategoryData* entry =
        type ? bank.FindCategory(static_cast<QuizCategoryType>(*type)) : nullptr;
    // atoi gives 0 for text that does not start with a number, and the lower bound of 1 then
    // rejects it.
    const int position = std::atoi(rest[1].c_str());
    if (!entry || position < 1 || position > static_cast<int>(entry->questions.size())) {
        std::fprintf(stderr, "playrender: no question %s %s\n", rest[0].c_str(), rest[1].c_str());
        return 1;
    }
    std::filesystem::create_directories(out);
    return DrawQuestion(sheet, *entry, static_cast<std::size_t>(position - 1), out) ? 0 : 1;
}
