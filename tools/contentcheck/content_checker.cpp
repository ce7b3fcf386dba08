/*
 * Checks a content folder and gathers what it finds as a list of breaches, without stopping at the
 * first. Check points the engine at the folder, loads the bank and generates its scenes, then
 * passes the bank to CheckBank and the question scenes to CheckScene; the stats record and the
 * other content files follow. One Report is passed down through the helpers and appends to the
 * vector that Check returns. Captured wraps the loading steps, so that logged warnings and thrown
 * exceptions become breaches too. Setting the data path has to come first, because paths are
 * resolved against it.
 */
#include "tools/contentcheck/content_checker.hpp"

#include "tools/contentcheck/bank_rules.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/anim/playable_director.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "game/plays/play_reader.hpp"
#include "game/plays/scene_emitter.hpp"
#include "game/quiz/play_rules.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"

namespace contentcheck {

namespace fs = std::filesystem;
using Games::Pennantia::QuizCategoryName;
using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::Plays::Play;
namespace Plays = Games::Pennantia::Plays;
using Games::Pennantia::Data::QuestionCategoryData;
using Games::Pennantia::Data::QuestionData;
using Games::Pennantia::Data::QuestionsData;

// Joins the parts with colons and leaves out an empty place: file "a", place "b" and message "c"
// give "a: b: c", while without a place the result is "a: c".
std::string Breach::text() const {
    std::string s = file;
    if (!place.empty())
        s += ": " + place;
    return s + ": " + message;
}

namespace {

// -- The rules' numbers
constexpr std::int32_t kQuizLength = 10;
// Twice the quiz length of 10, so two quizzes of one position can be filled without sharing a
// question.
constexpr std::size_t kMinQuestions = 20;
// Both ends are allowed: lists of 4 and of 8 options pass, 3 and 9 are reported.
constexpr std::size_t kMinOptions = 4;
constexpr std::size_t kMaxOptions = 8;
// The limit itself passes: a size of 24 is accepted, 25 is reported.
constexpr std::size_t kMaxOptionLength = 24;
/// Longer than this and a scene holds the quiz up; it is surely a slip.
constexpr double kMaxSceneSeconds = 30;

// Collects breaches in the order they are found. It keeps a reference to the caller's vector, not
// a copy, so that vector must outlive the Report and every lambda that uses it.
class Report {
public:
    explicit Report(std::vector<Breach>& out) : out_(out) {}
    void Add(const std::string& file, const std::string& place, const std::string& message) {
        out_.push_back({file, place, message});
    }

private:
    std::vector<Breach>& out_;
};

/// Runs f with the log captured and reports every warning and error it logged.
template <class F> void Captured(Report& report, const std::string& file, F f) {
    // The capture must exist before f runs and stay alive past the catch, so that lines logged
    // before an exception are still there to report.
    engine::Log::Capture capture;
    try {
        f();
    } catch (const std::exception& e) {
        // An exception becomes one breach of the file and goes no further, so one unreadable file
        // does not end the run. Whatever f changed before it threw stays changed, and callers go
        // on with that state.
        report.Add(file, "", e.what());
    }
    // Info lines are dropped. The remaining lines come after the exception's breach, although they
    // were logged before it was caught.
    for (const auto& line : capture.lines())
        if (line.level != engine::LogLevel::Info)
            report.Add(file, "", line.text);
}

// Shortens a path for display: with root "/c", "/c/data/a.json" becomes "data/a.json". A path that
// leads out of the root, or one for which no relative form can be found, is returned as it was
// given.
std::string Relative(const std::string& path, const std::string& root) {
    std::error_code ec;
    const fs::path rel = fs::relative(path, root, ec);
    // A relative path that starts with ".." climbs out of the root, and would tell the reader less
    // than the path given.
    if (ec || rel.empty() || rel.native().rfind("..", 0) == 0)
        return path;
    return rel.generic_string();
}

// The error_code overload does not throw, so a path that cannot be examined counts as missing. A
// folder of that name does not count as a file.
bool Exists(const std::string& contentPath) {
    std::error_code ec;
    return fs::is_regular_file(engine::AssetStore::resolve(contentPath), ec);
}

std::string Where(QuizCategoryType type, const QuestionData& q, std::size_t position) {
    return Games::Pennantia::Data::QuestionPlace(type, q, position);
}

// Maps a category to the fielder its plays must be asked of. Miscellaneous belongs to no single
// fielder and yields None, as does a value outside the enum.
Plays::Fielder PlayerOf(QuizCategoryType c) {
    switch (c) {
    case QuizCategoryType::FirstBase:
        return Plays::Fielder::FirstBaseman;
    case QuizCategoryType::SecondBase:
        return Plays::Fielder::SecondBaseman;
    case QuizCategoryType::ThirdBase:
        return Plays::Fielder::ThirdBaseman;
    case QuizCategoryType::ShortStop:
        return Plays::Fielder::Shortstop;
    case QuizCategoryType::Miscellaneous:
        break;
    }
    return Plays::Fielder::None;
}

// Makes a string of a view so that it can be joined with + to the message text around it.
std::string Word(std::string_view word) {
    return std::string(word);
}

// -- Asset paths named by a component's fields

/// Collects every text field that names a content file and every asset reference.
class AssetPaths : public engine::FieldVisitor {
public:
    // One path found in a component. The flag is true when the asset is already in memory, in
    // which case CheckAssets does not look for a file.
    struct Named {
        std::string field;
        std::string path;
        bool loaded;
    };
    std::vector<Named> found;

    // The visitor reports that it is not reading and writes through none of the references it is
    // handed, so a walk leaves the component's fields as they were.
    bool reading() const override { return false; }
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, std::int32_t&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, double&) override {}
    void visit(std::string_view name, std::string& v) override {
        // A plain text field counts as a content path by its ending alone. The match is
        // case-sensitive and needs at least one character before the ending: "a.png" is taken,
        // ".png" is not.
        static const char* kinds[] = {".svg", ".png", ".wav", ".ttf", ".json"};
        for (const char* k : kinds) {
            const std::string kind(k);
            if (v.size() > kind.size() && v.compare(v.size() - kind.size(), kind.size(), kind) == 0)
                found.push_back({std::string(name), v, false});
        }
    }
    void visitEnum(std::string_view, std::int64_t&, const engine::EnumTable&) override {}
    void visitRef(std::string_view, engine::RefBase&) override {}
    void visitAsset(std::string_view name, engine::AssetRefBase& a) override {
        // A reference without a path is an unset field, not a missing file, and is passed over.
        if (!a.path().empty())
            found.push_back({std::string(name), a.path(), a.loaded()});
    }
    bool beginRecord(std::string_view) override { return true; }
    void endRecord() override {}
    bool beginArray(std::string_view, std::size_t&) override { return true; }
    void endArray() override {}
};

/// Missing files named anywhere in the tree below o.
void CheckAssets(Report& report, const std::string& file, const engine::Object& o) {
    // Goes through the object's own components first, then calls itself for each child, so
    // breaches come out parent before child.
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        engine::Component& c = o.componentAt(i);
        // A fresh collector for each component keeps the paths of one from being reported again
        // under the next.
        AssetPaths paths;
        c.visitFields(paths);
        for (const auto& named : paths.found)
            if (!named.loaded && !Exists(named.path))
                report.Add(file, "object '" + o.path() + "', " + c.typeName() + "." + named.field,
                           "names '" + named.path + "', which is not there");
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        CheckAssets(report, file, o.child(i));
}

/// A director's timeline: it ends, and what it animates and calls is there.
void CheckDirector(Report& report, const std::string& file, const std::string& what,
                   engine::PlayableDirector& director) {
    // Paths in tracks, events and arguments are resolved from the director's own object, so the
    // place names that object along with the role the director plays in the scene.
    const std::string place = what + " (object '" + director.object().path() + "')";
    if (director.wrapMode != engine::DirectorWrapMode::None)
        report.Add(file, place, "the director holds or loops, so the timeline never ends");
    if (!director.timeline) {
        report.Add(file, place, "the director has no timeline: nothing would be shown");
        // The checks below read the timeline, so there is nothing more to examine without one.
        return;
    }
    const engine::TimelineAsset& tl = director.timeline.get();
    // Written as a negated comparison so that a NaN duration is caught along with zero and
    // negative ones. An infinite duration fails the second test. Exactly 30 seconds passes, 30.5
    // does not.
    if (!(tl.duration > 0) || tl.duration > kMaxSceneSeconds)
        report.Add(file, place,
                   "the timeline lasts " + std::to_string(tl.duration) +
                       " s: a scene must end, within " +
                       std::to_string(static_cast<int>(kMaxSceneSeconds)) + " s");
    for (const auto& problem : tl.check())
        report.Add(file, place, "timeline '" + director.timeline.path() + "': " + problem);
    engine::Object& from = director.object();
    for (const auto& track : tl.tracks)
        if (!engine::resolveTimelinePath(from, track.target))
            report.Add(file, place, "a track animates '" + track.target + "', which is not there");
    for (const auto& event : tl.events) {
        // The operation is looked up only when the target was found, so a missing target gives one
        // breach, not two. The object arguments are checked in either case.
        engine::Object* target = engine::resolveTimelinePath(from, event.target);
        if (!target)
            report.Add(file, place,
                       event.describe() + " calls '" + event.target + "', which is not there");
        else if (!engine::TypeRegistry::findOperation(event.component, event.operation))
            report.Add(file, place,
                       event.describe() + " calls an operation that is not registered");
        for (const auto& argument : event.arguments)
            if (argument.kind == engine::TimelineArgumentKind::Object &&
                !engine::resolveTimelinePath(from, argument.path))
                report.Add(file, place,
                           event.describe() + " names '" + argument.path + "', which is not there");
    }
}

/// A question's scene template: its player, its timelines, its pictures.
void CheckScene(Report& report, const std::string& file, const engine::Template& t,
                std::size_t optionCount) {
    // optionCount comes from the category's option list, not from the scene, so a scene with too
    // few answer directors is noticed.
    const engine::Object& root = t.root();
    auto* player = root.getComponent<Games::Pennantia::QuestionVisualPlayer>();
    if (!player) {
        report.Add(file, "object '" + root.name() + "'", "the scene has no QuestionVisualPlayer");
        // The directors are reached through the player, so without it the rest of the scene is
        // left unchecked, its assets included.
        return;
    }
    if (auto* intro = player->initialPlayableDirector.tryGet())
        CheckDirector(report, file, "the introduction", *intro);
    else
        report.Add(file, "", "the scene has no introduction");
    for (std::size_t i = 0; i < optionCount; ++i) {
        // The index is tested before the list is read, so a list that is too short is treated like
        // an empty slot: with 6 options and 5 directors, i = 5 gives a null pointer and a breach
        // for option 5.
        auto* d = i < player->optionsPlayableDirector.size()
                      ? player->optionsPlayableDirector[i].tryGet()
                      : nullptr;
        if (d)
            CheckDirector(report, file, "answer scene " + std::to_string(i), *d);
        else
            report.Add(file, "", "there is no answer scene for option " + std::to_string(i));
    }
    CheckAssets(report, file, root);
}

// -- The bank's rules

void CheckOptionList(Report& report, const std::string& file, const std::string& where,
                     const std::vector<std::string>& options) {
    if (options.size() < kMinOptions || options.size() > kMaxOptions)
        report.Add(file, where,
                   std::to_string(options.size()) + " options; a category has " +
                       std::to_string(kMinOptions) + " to " + std::to_string(kMaxOptions));
    // Remembers the texts already met. insert returns false for a repeated one, so an option
    // listed three times is reported twice. An empty option listed twice is reported as empty both
    // times and once as a repeat.
    std::set<std::string> seen;
    for (const auto& option : options) {
        if (option.empty())
            report.Add(file, where, "an empty option");
        if (option.size() > kMaxOptionLength)
            report.Add(file, where,
                       "'" + option + "' is longer than the " + std::to_string(kMaxOptionLength) +
                           " characters a button holds");
        if (!seen.insert(option).second)
            report.Add(file, where, "'" + option + "' is listed twice");
    }
}

void CheckBank(Report& report, const std::string& file, const QuestionsData& bank) {
    if (bank.maxQuestionsPerCategory != kQuizLength)
        report.Add(file, "maxQuestionsPerCategory",
                   std::to_string(bank.maxQuestionsPerCategory) + "; a quiz is " +
                       std::to_string(kQuizLength) + " questions");
    CheckOptionList(report, file, "MiscellaneousOptions", bank.MiscellaneousOptions);

    // Explanations, text lengths, the fielder a text names, the spread of right answers and
    // situations seen twice.
    for (const auto& problem : CheckBankRules(bank))
        report.Add(file, problem.place, problem.message);

    // Both maps are filled across the whole loop over entries: entries counts how often a category
    // occurs, and texts finds a question repeated in a different category as well as in its own.
    std::map<QuizCategoryType, int> entries;
    std::map<std::string, std::string> texts;
    for (std::size_t e = 0; e < bank.categoriesQuestionData.size(); ++e) {
        const QuestionCategoryData& entry = bank.categoriesQuestionData[e];
        const std::string name = QuizCategoryName(entry.categoryType);
        ++entries[entry.categoryType];
        if (entry.categoryType == QuizCategoryType::Miscellaneous)
            report.Add(file, name,
                       "Miscellaneous draws from the other entries and holds no questions of "
                       "its own");
        if (entry.questions.size() < kMinQuestions)
            report.Add(file, name,
                       std::to_string(entry.questions.size()) +
                           " questions; a position has at "
                           "least " +
                           std::to_string(kMinQuestions) + " so that two quizzes differ");
        CheckOptionList(report, file, name + " options", entry.options);
        // The counts are matched to the entries by position, not by category. An entry beyond the
        // end of the list is not judged here.
        if (e < bank.categoryQuestionsCount.size() && bank.categoryQuestionsCount[e] < 1)
            report.Add(file, "categoryQuestionsCount",
                       name + " is left out of Miscellaneous quizzes (count " +
                           std::to_string(bank.categoryQuestionsCount[e]) + ")");

        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const QuestionData& q = entry.questions[p];
            const std::string where = Where(entry.categoryType, q, p);
            // Numbers start at 1 while positions start at 0, so the question at position 3 must
            // carry the number 4.
            if (q.questionIndex != static_cast<std::int32_t>(p + 1))
                report.Add(file, where,
                           "is numbered " + std::to_string(q.questionIndex) +
                               "; the questions of a category are numbered 1..n");
            if (q.questionText.empty())
                report.Add(file, where, "has no text");
            if (!q.options.empty() && q.options != entry.options)
                report.Add(file, where,
                           "has options of its own; leave them empty (a Miscellaneous draw "
                           "fills them)");
            // emplace leaves the first holder of a text in place, so a second and a third copy are
            // both reported as repeating that first question.
            auto [it, fresh] = texts.emplace(q.questionText, where);
            if (!fresh)
                report.Add(file, where, "repeats the text of " + it->second);
            if (q.play.player != PlayerOf(entry.categoryType))
                report.Add(file, where,
                           "the play is asked of '" + Word(NameOf(q.play.player)) + "', not the " +
                               name + " player (" + Word(NameOf(PlayerOf(entry.categoryType))) +
                               ")");
            for (const auto& c : Games::Pennantia::PlayRules::Contradictions(q.play))
                report.Add(file, where, "play: " + c);
            // An option means the same on every question: its action, and its base except
            // for a tag (where it happens) and a relay (where it goes), which follow the play.
            if (p > 0) {
                // The category's first question sets the meaning of each option, and later ones
                // are compared with it position by position, up to the shorter of the two lists.
                // Changing the first question's outcomes can therefore bring up breaches on all
                // the others.
                const auto& first = entry.questions.front().play.outcomes;
                for (std::size_t i = 0; i < q.play.outcomes.size() && i < first.size(); ++i) {
                    const auto& a = first[i];
                    const auto& b = q.play.outcomes[i];
                    // A different action is reported alone; the bases are compared only when the
                    // actions agree.
                    if (b.action != a.action)
                        report.Add(file, where,
                                   "option " + std::to_string(i) + " is a " +
                                       Word(NameOf(b.action)) + " here but a " +
                                       Word(NameOf(a.action)) + " in question " +
                                       std::to_string(entry.questions.front().questionIndex));
                    else if (b.action != Plays::Action::Relay && b.action != Plays::Action::Tag &&
                             b.base != a.base)
                        report.Add(file, where,
                                   "option " + std::to_string(i) + " goes to " +
                                       Word(NameOf(b.base)) + " here but to " +
                                       Word(NameOf(a.base)) + " in question " +
                                       std::to_string(entry.questions.front().questionIndex));
                }
            }
        }
    }
    // Miscellaneous is left out because an entry of that kind has already been reported above. A
    // category with no entry reads as 0 from the map and passes this test.
    for (auto c : {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase,
                   QuizCategoryType::ThirdBase, QuizCategoryType::ShortStop})
        if (entries[c] > 1)
            report.Add(file, QuizCategoryName(c),
                       "has " + std::to_string(entries[c]) +
                           " entries; only the first is ever drawn");
}

void CheckStats(Report& report, const std::string& file) {
    Games::Pennantia::Data::PlayerQuizStats stats;
    // A failed read is reported by Captured, and the checks below then run on whatever stats
    // holds, so one unreadable file may bring further breaches about its entries.
    Captured(report, file, [&] { engine::readJsonFile(engine::AssetStore::resolve(file), stats); });
    struct Expected {
        QuizCategoryType type;
        const char* name;
    };
    // The save file stores times by position in this list, so its order never changes.
    const Expected expected[] = {{QuizCategoryType::FirstBase, "First Base"},
                                 {QuizCategoryType::SecondBase, "Second Base"},
                                 {QuizCategoryType::ThirdBase, "Third Base"},
                                 {QuizCategoryType::ShortStop, "Short Stop"},
                                 {QuizCategoryType::Miscellaneous, "Miscellaneous"}};
    if (stats.categoryStats.size() != std::size(expected))
        report.Add(file, "categoryStats",
                   std::to_string(stats.categoryStats.size()) +
                       " entries; there is one per category, five in all");
    // Stops at the shorter of the two lists, so a wrong entry count is reported above and the
    // entries that do exist are still compared.
    for (std::size_t i = 0; i < std::size(expected) && i < stats.categoryStats.size(); ++i) {
        const auto& entry = stats.categoryStats[i];
        const std::string place = "categoryStats entry " + std::to_string(i);
        // Type and name must both match at the position. If the first two entries change places,
        // both are reported, since neither stands where its stored time is looked for.
        if (entry.categoryType != expected[i].type || entry.categoryName != expected[i].name)
            report.Add(file, place,
                       "is " + QuizCategoryName(entry.categoryType) + " '" + entry.categoryName +
                           "'; the order is fixed (" + expected[i].name +
                           " here): stored times are kept by position");
        if (entry.bestTiming != 0)
            report.Add(file, place, "ships with a best time; every category starts without one");
    }
}

// Lists the .json files of a folder and its subfolders as paths relative to root with forward
// slashes, such as "templates/a.json". A folder that does not exist gives an empty list, not a
// breach.
std::vector<std::string> JsonFilesUnder(const std::string& root, const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path dir = fs::path(root) / folder;
    if (!fs::is_directory(dir, ec))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory iteration has no set order, so sorting makes the files come in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<Breach> Check(const Options& options, Summary* summary) {
    std::vector<Breach> out;
    // The Report writes straight into out, which is why out is declared first and returned only
    // after the last check.
    Report report(out);
    Summary figures;
    engine::Application::setDataPath(options.contentDir);
    engine::AssetStore::clear();

    // The bank, read as the game reads it: exactly, every problem reported in the words the
    // game logs at load, then its scenes generated, then held to the limits of the draw.
    const std::string bankPath = engine::AssetStore::resolve(options.bankFile);
    const std::string bankFile = Games::Pennantia::Data::BankFileName(bankPath);
    // Starts as an empty bank so that, if the read throws, the checks below still have an object
    // to work on.
    auto bankRead = std::make_shared<QuestionsData>();
    Captured(report, bankFile, [&] {
        auto reading = Games::Pennantia::Data::ReadQuestionsData(bankPath);
        // The bank is taken over before its scenes are generated, so an exception during
        // generation still leaves the bank that was read for the later checks.
        bankRead = reading.bank;
        for (const auto& problem : reading.problems)
            report.Add(bankFile, problem.place, problem.message);
        // Generation has to come before CheckLimits and the scene loop, which both look at the
        // questions' scenes.
        bankRead->GenerateQuestionScenes();
    });
    QuestionsData& bank = *bankRead;
    for (const auto& problem : bank.CheckLimits())
        report.Add(bankFile, "", problem);
    CheckBank(report, bankFile, bank);

    // Every question's scene.
    std::set<const engine::Template*> seen;
    for (const auto& entry : bank.categoriesQuestionData)
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const QuestionData& q = entry.questions[p];
            ++figures.questions;
            if (!q.visualPlayerPrefab)
                continue; // CheckLimits has said so
            const engine::Template& t = q.visualPlayerPrefab.get();
            // Questions can share a template. It is checked and counted once, with the place and
            // the option count of the first question that uses it.
            if (!seen.insert(&t).second)
                continue;
            ++figures.scenes;
            CheckScene(report,
                       bankFile + " " + Where(entry.categoryType, q, p) + ", scene '" +
                           q.visualPlayerPrefab.path() + "'",
                       t, entry.options.size());
        }
    // A question that names a hand-made scene still has a play: the scene the generator would
    // draw from it must be sound too, ready for the day the template goes.
    for (const auto& entry : bank.categoriesQuestionData)
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const QuestionData& q = entry.questions[p];
            const std::string generated = QuestionsData::GeneratedScenePath(entry.categoryType, p);
            // Three cases are skipped: the question uses its generated scene, which the loop above
            // has covered; it has no outcomes to draw; or CheckPlay finds a problem in the play,
            // so no scene is built from it.
            if (q.visualPlayerPrefab.path() == generated || q.play.outcomes.empty() ||
                !Games::Pennantia::Plays::CheckPlay(
                     q.play, static_cast<int>(q.play.outcomes.size()), q.correctAnswerIndex)
                     .empty())
                continue;
            const std::string file = bankFile + " " + Where(entry.categoryType, q, p) +
                                     ", the scene drawn from its play";
            Captured(report, file, [&] {
                auto t = Games::Pennantia::Plays::SceneEmitter::Build(q.play, generated);
                // Counted after Build returns, so a scene whose building throws is reported but
                // not included in the figures.
                ++figures.scenes;
                CheckScene(report, file, *t, entry.options.size());
            });
        }
    // An empty statsFile turns this check off. Otherwise the path is resolved first and then
    // shortened, so breaches name the file relative to the content folder where it lies there.
    if (!options.statsFile.empty())
        CheckStats(report,
                   Relative(engine::AssetStore::resolve(options.statsFile), options.contentDir));

    if (options.checkContentFiles) {
        for (const auto& file : JsonFilesUnder(options.contentDir, "templates")) {
            ++figures.files;
            // The loaded template is a temporary that lives until the end of the full expression,
            // so its root stays valid for the whole CheckAssets call. Splitting this line would
            // need a variable to hold the template.
            Captured(report, file,
                     [&] { CheckAssets(report, file, engine::loadTemplate(file)->root()); });
        }
        for (const auto& file : JsonFilesUnder(options.contentDir, "scenes")) {
            ++figures.files;
            Captured(report, file, [&] {
                auto scene = engine::loadScene(file);
                // A scene can have several root objects, unlike a template, so each tree is walked
                // in turn.
                for (std::size_t i = 0; i < scene->rootCount(); ++i)
                    CheckAssets(report, file, scene->root(i));
            });
        }
        for (const auto& file : JsonFilesUnder(options.contentDir, "timelines")) {
            ++figures.files;
            // The loaded timeline is dropped at once. Loading it is the check: Captured turns what
            // it logs or throws into breaches.
            Captured(report, file, [&] { engine::AssetRef<engine::TimelineAsset>().load(file); });
        }
    }
    // Compares file names only. The stable sort keeps breaches of one file in the order they were
    // found, which an ordinary sort would not promise.
    std::stable_sort(out.begin(), out.end(),
                     [](const Breach& a, const Breach& b) { return a.file < b.file; });
    if (summary)
        *summary = figures;
    return out;
}

} // namespace contentcheck
