/*
 * Loads a question bank from JSON, decides which questions are fit to draw, draws random quizzes
 * from them and makes or releases their scenes. LoadQuestionsData first tries an outline that
 * leaves each question unread at its span in the file, and ReadQuestion fills such a question in
 * place when a draw takes it. Reading settles the drawable flag, the draws filter on it, and
 * CategoryRefusal judges from it whether a quiz can still be supplied. Draws hand out pointers
 * into the question vectors, and Locate turns them back into positions by address, so those
 * vectors must not be resized after loading.
 */
#include "game/quiz/questions_data.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/anim/playable_director.hpp"
#include "engine/core/application.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"
#include "game/plays/play_reader.hpp"
#include "game/plays/scene_emitter.hpp"
#include "game/plays/simulation.hpp"
#include "game/quiz/question_visual_player.hpp"

namespace Games::Pennantia::Data {

// -- Fields

namespace {
// Visits one field, noting its name in misread when the reader could not take its value.
template <class T>
void watched(engine::FieldVisitor& v, const char* name, T& value,
             std::vector<std::string>& misread) {
    // The problem count is compared before and after this one field, so a rise can only come from
    // this field. Nothing is noted when the visitor is not reading.
    const int before = v.problems();
    engine::field(v, name, value);
    if (v.reading() && v.problems() > before)
        misread.push_back(name);
}
} // namespace

// A name noted in misreadFields makes the question unfit later, because QuestionProblems turns
// each one into a problem.
void QuestionData::visitFields(engine::FieldVisitor& v) {
    watched(v, "questionIndex", questionIndex, misreadFields);
    watched(v, "questionText", questionText, misreadFields);
    watched(v, "correctAnswerIndex", correctAnswerIndex, misreadFields);
    watched(v, "visualPlayerPrefab", visualPlayerPrefab, misreadFields);
    watched(v, "movementType", movementType, misreadFields);
    watched(v, "options", options, misreadFields);
    watched(v, "explanation", explanation, misreadFields);
    watched(v, "play", play, misreadFields);
}

void QuestionCategoryData::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "categoryType", categoryType);
    engine::field(v, "options", options);
    engine::field(v, "questions", questions);
}

void QuestionsData::visitFields(engine::FieldVisitor& v) {
    watched(v, "maxQuestionsPerCategory", maxQuestionsPerCategory, misreadFields);
    // Visited without noting its name, so a refused value deep inside one question does not mark a
    // bank field as misread. Questions keep their own misreadFields.
    engine::field(v, "categoriesQuestionData", categoriesQuestionData);
    watched(v, "categoryQuestionsCount", categoryQuestionsCount, misreadFields);
    watched(v, "MiscellaneousOptions", MiscellaneousOptions, misreadFields);
}

// -- Lookups

const QuestionCategoryData* QuestionsData::FindCategory(QuizCategoryType quizCategoryType) const {
    // The first entry of a type wins. A later entry of the same type is not found this way, which
    // is why CheckLimits and RefuseIfShort compare addresses to learn whether an entry is the one
    // in use.
    for (const auto& entry : categoriesQuestionData)
        if (entry.categoryType == quizCategoryType)
            return &entry;
    return nullptr;
}

QuestionCategoryData* QuestionsData::FindCategory(QuizCategoryType quizCategoryType) {
    for (auto& entry : categoriesQuestionData)
        if (entry.categoryType == quizCategoryType)
            return &entry;
    return nullptr;
}

namespace {

std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string entryName(const QuestionCategoryData& entry, std::size_t index) {
    return "category " + QuizCategoryName(entry.categoryType) + " (entry " + std::to_string(index) +
           ")";
}

std::string questionName(const QuestionCategoryData& entry, std::size_t entryIndex,
                         const QuestionData& q, std::size_t position) {
    // The position shown here counts from 0, whereas GeneratedScenePath numbers the same question
    // from 1.
    return entryName(entry, entryIndex) + ", question " + std::to_string(q.questionIndex) +
           " (position " + std::to_string(position) + ")";
}

[[noreturn]] void refuse(const std::string& why) {
    throw std::runtime_error("the question bank cannot supply this quiz: " + why);
}

bool misread(const std::vector<std::string>& fields, const char* name) {
    return std::find(fields.begin(), fields.end(), name) != fields.end();
}

/// The positions of the entry's questions that a draw may take, in order.
std::vector<std::size_t> drawablePositions(const QuestionCategoryData& entry) {
    // The drawable flag is the only test, so a question still unread counts as long as its flag is
    // set. ReadQuestion may clear the flag afterwards, so this list must be built anew for each
    // round of a draw.
    std::vector<std::size_t> out;
    for (std::size_t p = 0; p < entry.questions.size(); ++p)
        if (entry.questions[p].drawable)
            out.push_back(p);
    return out;
}

/// "holds 9 questions", or "holds 21 questions, 6 of them fit to draw" when some are left out.
std::string holds(const QuestionCategoryData& entry, std::size_t drawable) {
    std::string text = "holds " + count(entry.questions.size(), "question", "questions");
    if (drawable < entry.questions.size())
        text += ", " + std::to_string(drawable) + " of them fit to draw";
    return text;
}

/// `wanted` distinct positions below `size`, in the order drawn.
std::vector<int> drawPositions(int wanted, std::size_t size) {
    // Ends only when size is at least wanted, which the draws establish through CategoryRefusal
    // before they come here. A wanted of 0 or less gives an empty list without drawing. For wanted
    // 3 and size 5, the numbers 4, 1, 4, 0 give {4, 1, 0}: the second 4 is thrown away.
    std::vector<int> drawn;
    for (int i = 0; i < wanted;) {
        const int r = engine::Random::range(0, static_cast<int>(size));
        if (std::find(drawn.begin(), drawn.end(), r) != drawn.end())
            continue; // already taken: draw again without advancing
        drawn.push_back(r);
        ++i;
    }
    return drawn;
}

} // namespace

std::vector<std::string>
QuestionsData::GetCurrentCategoryOptions(QuizCategoryType quizCategoryType) const {
    // The mixed quiz takes the bank's own list and needs no entry, so it is answered before the
    // lookup that can throw.
    if (quizCategoryType == QuizCategoryType::Miscellaneous)
        return MiscellaneousOptions;
    const QuestionCategoryData* entry = FindCategory(quizCategoryType);
    if (!entry)
        throw std::runtime_error("the question bank has no category " +
                                 QuizCategoryName(quizCategoryType));
    return entry->options;
}

// -- Draws

std::string QuestionsData::BankRefusal() const {
    // The misread test comes before the range test, so a value the reader could not take is
    // reported as such and not by whatever number the field holds.
    if (misread(misreadFields, "maxQuestionsPerCategory"))
        return "maxQuestionsPerCategory is not a whole number";
    if (maxQuestionsPerCategory < 1)
        return "maxQuestionsPerCategory is " + std::to_string(maxQuestionsPerCategory) +
               ": a quiz needs at least one question";
    // An empty string means that nothing is refused. CategoryRefusal keeps the same convention.
    return {};
}

std::string QuestionsData::CategoryRefusal(QuizCategoryType quizCategoryType) const {
    // The first reason found is returned, and the bank's own come first because they affect every
    // quiz. The method changes nothing, but it reads the current drawable flags, so its answer can
    // turn from empty to a reason between two calls once ReadQuestion has found questions unfit.
    if (std::string bank = BankRefusal(); !bank.empty())
        return bank;
    const auto quiz = " of a quiz";
    const std::string quizLength = std::to_string(maxQuestionsPerCategory);
    if (quizCategoryType != QuizCategoryType::Miscellaneous) {
        const QuestionCategoryData* entry = FindCategory(quizCategoryType);
        if (!entry)
            return "the question bank has no category " + QuizCategoryName(quizCategoryType);
        // FindCategory returns a pointer into this vector, so subtracting the start of its storage
        // gives the entry's index.
        const std::size_t index = static_cast<std::size_t>(entry - categoriesQuestionData.data());
        if (entry->options.empty())
            return entryName(*entry, index) + " has no answer options";
        const std::size_t drawable = drawablePositions(*entry).size();
        // With a quiz of 10, an entry of 12 questions with 9 drawable is refused and one with 10
        // drawable passes. BankRefusal has already ruled out a length below 1, so the cast keeps
        // the value.
        if (drawable < static_cast<std::size_t>(maxQuestionsPerCategory))
            return entryName(*entry, index) + " " + holds(*entry, drawable) + ", fewer than the " +
                   quizLength + quiz;
        return {};
    }
    if (misread(misreadFields, "categoryQuestionsCount"))
        return "categoryQuestionsCount is not a list of whole numbers";
    std::int64_t total = 0;
    for (std::size_t k = 0; k < categoriesQuestionData.size(); ++k) {
        const auto& entry = categoriesQuestionData[k];
        // Counts are matched to entries by index, so each entry needs one, even if it is 0.
        // Surplus counts at the end of the list are not looked at.
        if (k >= categoryQuestionsCount.size())
            return entryName(entry, k) + " has no count in categoryQuestionsCount (" +
                   count(categoryQuestionsCount.size(), "count", "counts") + " for " +
                   count(categoriesQuestionData.size(), "entry", "entries") + ")";
        const std::int32_t wanted = categoryQuestionsCount[k];
        // An entry that gives nothing to the mixed quiz may be short of questions or have no
        // options without refusing it. Past this point wanted is positive, as the cast below
        // needs.
        if (wanted <= 0)
            continue;
        const std::size_t drawable = drawablePositions(entry).size();
        if (drawable < static_cast<std::size_t>(wanted))
            return entryName(entry, k) + " " + holds(entry, drawable) + ", fewer than its count " +
                   std::to_string(wanted);
        if (entry.options.empty())
            return entryName(entry, k) + " has no answer options";
        total += wanted;
    }
    // The sum is kept in 64 bits, so adding 32-bit counts does not overflow. For a quiz of 10,
    // counts {3, 3, 2, 1} add up to 9 and are refused, while {3, 3, 2, 2} pass. A larger sum
    // passes too, and the draw then returns that many questions.
    if (total < maxQuestionsPerCategory)
        return "the counts of categoryQuestionsCount add up to " + std::to_string(total) +
               ", fewer than the " + quizLength + quiz;
    return {};
}

std::vector<QuestionData*>
QuestionsData::GetRandomQuestionsFromCurrentCategory(QuizCategoryType quizCategoryType) {
    if (quizCategoryType == QuizCategoryType::Miscellaneous)
        return GetRandomQuestionsFromCategories();
    // Everything is checked before the first draw, so a refused draw changes nothing.
    if (std::string why = CategoryRefusal(quizCategoryType); !why.empty())
        refuse(why);
    // Not null here: CategoryRefusal has just refused the case of a missing entry.
    QuestionCategoryData* entry = FindCategory(quizCategoryType);
    // Each round reads what it took; one found unfit is out of the next round, so this ends,
    // in a whole quiz or in a refusal.
    for (;;) {
        // The numbers drawn are places in this list, not positions in the entry. With fit {0, 2,
        // 5}, a drawn 1 takes the question at position 2.
        const std::vector<std::size_t> fit = drawablePositions(*entry);
        std::vector<QuestionData*> result;
        for (int r : drawPositions(maxQuestionsPerCategory, fit.size()))
            result.push_back(&entry->questions.at(fit.at(static_cast<std::size_t>(r))));
        // One unfit question discards the whole selection, and the next round draws all of it
        // again from those still drawable.
        if (ReadDrawn(result))
            return result;
        // Throws when too few questions are left. If it returns, the next drawPositions has enough
        // positions to come to an end.
        RefuseIfShort(quizCategoryType);
    }
}

std::vector<QuestionData*> QuestionsData::GetRandomQuestionsFromCategories() {
    for (;;) {
        // Asked at the head of each round, so the first draw is covered as well as the redraws,
        // and each count is known to exist and to be met by its entry.
        if (std::string why = CategoryRefusal(QuizCategoryType::Miscellaneous); !why.empty())
            refuse(why);
        std::vector<QuestionData*> result;
        // Questions are appended entry by entry and are not shuffled across entries. The pass that
        // hands out the options below relies on this order.
        for (std::size_t k = 0; k < categoriesQuestionData.size(); ++k) {
            auto& entry = categoriesQuestionData[k];
            const std::vector<std::size_t> fit = drawablePositions(entry);
            for (int r : drawPositions(categoryQuestionsCount[k], fit.size()))
                result.push_back(&entry.questions.at(fit.at(static_cast<std::size_t>(r))));
        }
        if (!ReadDrawn(result)) {
            // Called before the loop starts again because it reads the rest of a short entry
            // before giving its reason, which the check at the head of the loop does not do.
            RefuseIfShort(QuizCategoryType::Miscellaneous);
            continue;
        }
        // Follows the order in which result was filled. With counts {2, 0, 3}, result[0] and
        // result[1] get the options of entry 0, and result[2] to result[4] those of entry 2. A
        // negative count is taken as 0, just as drawPositions draws nothing for it. This must come
        // after ReadDrawn, since ReadQuestion replaces a question whole and would wipe options set
        // earlier. The options are written into the bank's own questions and stay there after the
        // draw.
        for (std::size_t k = 0, taken = 0; k < categoriesQuestionData.size(); ++k)
            for (std::int32_t n = 0; n < std::max<std::int32_t>(categoryQuestionsCount[k], 0); ++n)
                result[taken++]->options = categoriesQuestionData[k].options; // a list of its own
        return result;
    }
}

void QuestionsData::RefuseIfShort(QuizCategoryType quizCategoryType) {
    // Returns without reading anything when enough drawable questions remain, so the caller can
    // draw again.
    if (CategoryRefusal(quizCategoryType).empty())
        return;
    // Refused: the rest of each entry left short is read first, so that the reason counts
    // what is truly fit.
    for (std::size_t k = 0; k < categoriesQuestionData.size(); ++k) {
        auto& entry = categoriesQuestionData[k];
        // Stays 0 for an entry this quiz does not use. No size is below 0, so such an entry is not
        // read from the file.
        std::int64_t wanted = 0;
        if (quizCategoryType == QuizCategoryType::Miscellaneous)
            wanted = k < categoryQuestionsCount.size() ? categoryQuestionsCount[k] : 0;
        else if (&entry == FindCategory(quizCategoryType))
            wanted = maxQuestionsPerCategory;
        if (static_cast<std::int64_t>(drawablePositions(entry).size()) < wanted)
            for (auto& q : entry.questions)
                if (q.unread)
                    ReadQuestion(q); // fewer than a quiz of them
    }
    // Asked again because the reading above may have cleared more flags, which changes the numbers
    // in the text.
    const std::string why = CategoryRefusal(quizCategoryType);
    engine::Log::error(BankFileName(source_.path) + ": category " +
                       QuizCategoryName(quizCategoryType) + " is refused: " + why);
    refuse(why);
}

bool QuestionsData::ReadDrawn(const std::vector<QuestionData*>& drawn) {
    bool fit = true;
    // ReadQuestion stands to the left of &&, so it still runs once fit is false. The other way
    // round, the first unfit question would leave the later ones unread.
    for (QuestionData* q : drawn)
        fit = ReadQuestion(*q) && fit; // every one read, so a redraw meets no old surprise
    return fit;
}

// -- The limits of the authored data

namespace {

// Wrap mode None is the one accepted here: the quiz goes on through a callback that waits for the
// director to stop playing.
bool ends(const engine::PlayableDirector& d) {
    return d.wrapMode == engine::DirectorWrapMode::None;
}

using SceneFacts = QuestionsData::SceneFacts;

/// Problems of a scene template itself (once per template), and its number of answer scenes
/// (-1 when it has no usable player).
SceneFacts inspectScene(const engine::Template& t, const std::string& path) {
    SceneFacts f;
    const std::string name = "scene template '" + path + "'";
    // Only the root object is searched, so a player placed on a child does not count.
    auto* player = t.root().getComponent<QuestionVisualPlayer>();
    if (!player) {
        f.problems.push_back(name + ": its root '" + t.root().name() +
                             "' has no QuestionVisualPlayer");
        // Leaves answerScenes negative. QuestionProblems compares only counts of 0 or more, so a
        // scene without a player is not also reported as having too few answer scenes.
        return f;
    }
    if (auto* intro = player->initialPlayableDirector.tryGet()) {
        if (!ends(*intro))
            f.problems.push_back(name + ": the introduction director holds or loops, so the "
                                        "question would never go on");
    } else {
        f.problems.push_back(name + ": it has no introduction director");
    }
    // Counts the directors before the first gap: with 4 entries of which entry 2 is missing, it
    // ends at 2. A director that holds or loops is reported but still counts, so it does not also
    // make the scene look too short.
    int usable = 0;
    for (std::size_t i = 0; i < player->optionsPlayableDirector.size(); ++i) {
        auto* d = player->optionsPlayableDirector[i].tryGet();
        if (!d) {
            f.problems.push_back(name + ": answer director " + std::to_string(i) + " is missing");
            break; // the later ones cannot be reached past a gap either
        }
        if (!ends(*d))
            f.problems.push_back(name + ": answer director " + std::to_string(i) +
                                 " holds or loops, so the question would never go on");
        ++usable;
    }
    f.answerScenes = usable;
    return f;
}

} // namespace

std::vector<std::string> QuestionsData::CheckLimits() const {
    // Gathers problems for the log instead of stopping at the first, and changes no flag. Entries
    // are measured here by all their questions, unlike in CategoryRefusal, which counts only the
    // drawable ones; LoadQuestionsData calls this before any question is left out.
    std::vector<std::string> out;
    for (const auto& field : misreadFields)
        out.push_back(field + " could not be read");
    if (maxQuestionsPerCategory < 1)
        out.push_back("maxQuestionsPerCategory is " + std::to_string(maxQuestionsPerCategory) +
                      ": a quiz needs at least one question");

    // Every single category the menu offers needs an entry.
    for (auto type : {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase,
                      QuizCategoryType::ThirdBase, QuizCategoryType::ShortStop})
        if (!FindCategory(type))
            out.push_back("there is no entry for category " + QuizCategoryName(type) +
                          ": its quiz cannot start");

    // Limit 1: the entries a single-category quiz uses hold a whole quiz.
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        const auto& entry = categoriesQuestionData[i];
        // False for a second entry of the same type: FindCategory does not return it, so no
        // single-category quiz draws from it and it need not hold a whole quiz.
        const bool selectable = entry.categoryType != QuizCategoryType::Miscellaneous &&
                                FindCategory(entry.categoryType) == &entry;
        // The length is tested above 0 before the cast, since a negative one would become a huge
        // unsigned number and make each entry look short.
        if (selectable && maxQuestionsPerCategory > 0 &&
            entry.questions.size() < static_cast<std::size_t>(maxQuestionsPerCategory))
            out.push_back(entryName(entry, i) + " holds " +
                          count(entry.questions.size(), "question", "questions") +
                          ", fewer than the " + std::to_string(maxQuestionsPerCategory) +
                          " of a quiz: its quiz cannot start");
        if (entry.options.empty())
            out.push_back(entryName(entry, i) + " has no answer options");
    }

    // Limits 2 and 3: the Miscellaneous counts.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        const auto& entry = categoriesQuestionData[i];
        if (i >= categoryQuestionsCount.size()) {
            out.push_back(entryName(entry, i) +
                          " has no count in categoryQuestionsCount: the Miscellaneous quiz "
                          "cannot start");
            continue;
        }
        // A count of 0 or less asks for no questions, so the size of the entry is then left alone.
        const std::int32_t wanted = categoryQuestionsCount[i];
        if (wanted > 0 && entry.questions.size() < static_cast<std::size_t>(wanted))
            out.push_back(entryName(entry, i) + " holds " +
                          count(entry.questions.size(), "question", "questions") +
                          ", fewer than its Miscellaneous count " + std::to_string(wanted));
        // A negative count adds nothing instead of lowering the sum: {5, -2, 5} gives 10.
        total += std::max<std::int32_t>(wanted, 0);
    }
    if (total < maxQuestionsPerCategory)
        out.push_back("the counts of categoryQuestionsCount add up to " + std::to_string(total) +
                      ", fewer than the " + std::to_string(maxQuestionsPerCategory) +
                      " questions of a Miscellaneous quiz");

    // Limit 4 and the plays: every question.
    std::map<const engine::Template*, SceneFacts> scenes;
    // One map and templateOnce set to true span the whole loop, so a template shared by several
    // questions is inspected once and its own problems are listed only under the first of them.
    // Unread questions have no content to check yet; ReadQuestion checks them when they are taken.
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i)
        for (std::size_t p = 0; p < categoriesQuestionData[i].questions.size(); ++p)
            if (!categoriesQuestionData[i].questions[p].unread)
                for (auto& problem :
                     QuestionProblems(categoriesQuestionData[i], i, p, scenes, true))
                    out.push_back(std::move(problem));
    return out;
}

std::vector<std::string> QuestionsData::LeaveOutUnfitQuestions() {
    std::vector<std::string> out;
    // The map only saves inspecting a template twice. QuestionProblems is called below with
    // templateOnce false, because with true only the first question using a faulty template would
    // be left out and the others would stay in the draw.
    std::map<const engine::Template*, SceneFacts> scenes;
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        auto& entry = categoriesQuestionData[i];
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            QuestionData& q = entry.questions[p];
            // Keeps the flag it has. ReadQuestion applies the same rule once the question's text
            // is there.
            if (q.unread)
                continue;
            // A question the reading found broken (its play among it) is as unfit as one whose
            // answer or scene does not fit.
            q.drawable = !q.broken() && QuestionProblems(entry, i, p, scenes, false).empty();
            if (!q.drawable)
                out.push_back(questionName(entry, i, q, p) + ": left out of the draw");
        }
    }
    return out;
}

std::vector<std::string> QuestionsData::QuestionProblems(
    const QuestionCategoryData& entry, std::size_t entryIndex, std::size_t position,
    std::map<const engine::Template*, SceneFacts>& scenes, bool templateOnce) {
    std::vector<std::string> out;
    const QuestionData& q = entry.questions[position];
    const int optionCount = static_cast<int>(entry.options.size());
    const std::string name = questionName(entry, entryIndex, q, position);
    for (const auto& field : q.misreadFields)
        out.push_back(name + ": its " + field + " could not be read");
    // With 4 options, 0 to 3 pass. With no options no index passes, so each question checked in
    // such an entry is unfit.
    if (q.correctAnswerIndex < 0 || q.correctAnswerIndex >= optionCount)
        out.push_back(name + ": correctAnswerIndex " + std::to_string(q.correctAnswerIndex) +
                      " is not a position among the " +
                      count(entry.options.size(), "option", "options") + " shown");
    if (!q.visualPlayerPrefab) {
        // Without a template of its own, the scene is made from the play (checked below) when
        // a quiz draws the question, and checked then (GenerateQuestionScene).
        if (!q.visualPlayerPrefab.path().empty())
            out.push_back(name + ": it has no scene template (visualPlayerPrefab)");
    } else {
        const engine::Template& t = q.visualPlayerPrefab.get();
        // try_emplace leaves an existing entry as it is, and fresh tells whether one was added.
        // The template is therefore inspected once for each map the caller passes in.
        auto [it, fresh] = scenes.try_emplace(&t);
        if (fresh)
            it->second = inspectScene(t, q.visualPlayerPrefab.path());
        // With templateOnce, the template's problems go only to the question that brought it into
        // the map. Without it, they are repeated for each question that uses the template, which
        // the callers that decide fitness need.
        if (fresh || !templateOnce)
            for (const auto& problem : it->second.problems)
                out.push_back(name + ": " + problem);
        const int scenesHere = it->second.answerScenes;
        // 3 answer scenes for 4 options is a problem, since the last option would have nothing to
        // play. More scenes than options is accepted, and a negative count was already explained
        // by the template's own problems.
        if (scenesHere >= 0 && scenesHere < optionCount)
            out.push_back(
                name + ": its scene '" + q.visualPlayerPrefab.path() + "' has " +
                count(static_cast<std::size_t>(scenesHere), "answer scene", "answer scenes") +
                " for " + count(entry.options.size(), "option", "options"));
    }
    return out;
}

std::string QuestionsData::GeneratedScenePath(QuizCategoryType categoryType, std::size_t position) {
    // Position 0 gives a path ending in "/1". The path also serves as the mark by which
    // generated() knows a scene made here, so a question must keep its position between making its
    // scene and releasing it.
    return "plays/" + QuizCategoryName(categoryType) + "/" + std::to_string(position + 1);
}

namespace {
// The scene of the question at position p of entry i, made from its play and provided under
// its generated path; false (logged) when the play cannot be drawn.
bool makeScene(const QuestionCategoryData& entry, std::size_t i, QuestionData& q, std::size_t p) {
    const std::string path = QuestionsData::GeneratedScenePath(entry.categoryType, p);
    // A play broken in itself is not played (its problems are told already); one that is
    // sound but has too few outcomes for its options is drawn, and the checks say its scene
    // falls short.
    if (!Plays::CheckPlay(q.play, static_cast<int>(q.play.outcomes.size()), q.correctAnswerIndex)
             .empty()) {
        engine::Log::error(questionName(entry, i, q, p) +
                           ": its scene cannot be made: its play breaks its rules");
        return false;
    }
    // A failure in building or providing the scene is logged and returned as false, so one bad
    // play does not stop GenerateQuestionScenes from going on to the next question.
    try {
        auto scene = Plays::SceneEmitter::Build(q.play, path);
        // The store and the reference get the same path, which lets ReleaseQuestionScenes forget
        // the scene later by the path in the reference.
        engine::AssetStore::provide(path, scene);
        q.visualPlayerPrefab = engine::AssetRef<engine::Template>(scene, path);
        return true;
    } catch (const std::exception& e) {
        engine::Log::error(questionName(entry, i, q, p) +
                           ": its scene cannot be made: " + e.what());
        return false;
    }
}

bool generated(const QuestionData& q, const QuestionCategoryData& entry, std::size_t p) {
    // The path alone decides, so a template the author named under another path is not taken for a
    // generated one.
    return q.visualPlayerPrefab.path() == QuestionsData::GeneratedScenePath(entry.categoryType, p);
}
} // namespace

int QuestionsData::GenerateQuestionScenes() {
    int made = 0;
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        auto& entry = categoriesQuestionData[i];
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            // Must come before the path is looked at, because an unread question does not have its
            // fields yet. A question that already names a template, its own or a generated one, is
            // passed over, so a second call does not make its scene again.
            ReadQuestion(entry.questions[p]); // one the load left in the file
            if (entry.questions[p].visualPlayerPrefab.path().empty() &&
                makeScene(entry, i, entry.questions[p], p))
                ++made;
        }
    }
    return made;
}

std::pair<std::size_t, std::size_t> QuestionsData::Locate(const QuestionData& question) const {
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        const auto& entry = categoriesQuestionData[i];
        // The search goes by address and not by questionIndex, so a copy of a question is not
        // found and ends in the exception. The distance from the start of the storage is the
        // position: the third question gives 2.
        if (!entry.questions.empty() && &question >= entry.questions.data() &&
            &question < entry.questions.data() + entry.questions.size())
            return {i, static_cast<std::size_t>(&question - entry.questions.data())};
    }
    throw std::invalid_argument("question " + std::to_string(question.questionIndex) +
                                " is not one of this bank's");
}

bool QuestionsData::GenerateQuestionScene(QuestionData& question) {
    // The position stays right after the reading below, because ReadQuestion replaces the content
    // of the question and not its place in the vector.
    const auto [i, p] = Locate(question);
    auto& entry = categoriesQuestionData[i];
    if (!ReadQuestion(question))
        return false; // left out: no quiz shows it
    // Covers a template of the author's as well as a scene made by an earlier call, so repeated
    // calls build nothing.
    if (question.visualPlayerPrefab)
        return true;
    if (!question.visualPlayerPrefab.path().empty())
        return false; // a template of its own that did not load: left out at load
    // A scene that cannot be made, or that fails the checks a bank's scenes must pass,
    // leaves the question out of this draw and every later one, as the load would have.
    bool fit = makeScene(entry, i, question, p);
    if (fit) {
        // An empty map makes the new scene be inspected now, together with its number of answer
        // scenes against the entry's options. This is where a play with 3 outcomes for 4 options
        // is turned down, although makeScene accepted it.
        std::map<const engine::Template*, SceneFacts> scenes;
        const auto problems = QuestionProblems(entry, i, p, scenes, false);
        for (const auto& problem : problems)
            engine::Log::error(problem);
        fit = problems.empty();
        // The scene was already provided to the store, so it is taken out again, and the question
        // no longer refers to it.
        if (!fit)
            ReleaseQuestionScenes({&question});
    }
    if (!fit) {
        question.drawable = false;
        engine::Log::error(questionName(entry, i, question, p) + ": left out of the draw");
    }
    return fit;
}

void QuestionsData::ReleaseQuestionScenes(const std::vector<QuestionData*>& questions) {
    for (auto& entry : categoriesQuestionData) {
        if (entry.questions.empty())
            continue;
        // Each pointer is tested against the storage of each entry. Null pointers and pointers to
        // questions outside this bank match none and are passed over without an error, unlike in
        // Locate.
        for (QuestionData* q : questions) {
            if (!q || q < entry.questions.data() ||
                q >= entry.questions.data() + entry.questions.size())
                continue;
            const auto p = static_cast<std::size_t>(q - entry.questions.data());
            // Templates the author named are left in the store and in the question.
            if (!generated(*q, entry, p))
                continue;
            // The path is read from the reference, so the store must forget the scene before the
            // reference is reset.
            engine::AssetStore::forget<engine::Template>(q->visualPlayerPrefab.path());
            q->visualPlayerPrefab.reset();
        }
    }
}

// -- Reading a bank file

std::string BankProblem::Text(const std::string& file) const {
    // A problem of the bank as a whole may have an empty place, and then the text is just the file
    // and the message, without a doubled colon.
    return file + ": " + (place.empty() ? "" : place + ": ") + message;
}

std::string QuestionPlace(QuizCategoryType categoryType, const QuestionData& q,
                          std::size_t position) {
    return QuizCategoryName(categoryType) + " question " + std::to_string(q.questionIndex) +
           " (position " + std::to_string(position) + ")";
}

std::string BankFileName(const std::string& fullPath) {
    const std::string folder = engine::Application::dataPath() + "/";
    // With the data path "/game/data", "/game/data/quiz/bank.json" becomes "quiz/bank.json". The
    // added slash keeps "/game/database/bank.json" from matching. An empty data path gives a
    // folder of just "/", which the first test rules out so that full paths are not cut.
    if (folder.size() > 1 && fullPath.size() > folder.size() &&
        fullPath.compare(0, folder.size(), folder) == 0)
        return fullPath.substr(folder.size());
    return fullPath;
}

namespace {

/// The entry and question a reader's place lies in ("categoriesQuestionData[1].questions[4]
/// .play.outs"), and the rest of the place ("play.outs"); none for a place outside a question.
struct QuestionField {
    std::size_t entry = 0;
    std::size_t position = 0;
    std::string field;
};

std::optional<QuestionField> InQuestion(const std::string& place) {
    static const std::string kEntries = "categoriesQuestionData[";
    static const std::string kQuestions = "].questions[";
    if (place.compare(0, kEntries.size(), kEntries) != 0)
        return std::nullopt;
    // A place such as "categoriesQuestionData[1].options" has no question part and gives nullopt,
    // so ReadQuestionsData files it as a problem of the bank itself.
    const std::size_t entryEnd = place.find(kQuestions, kEntries.size());
    if (entryEnd == std::string::npos)
        return std::nullopt;
    const std::size_t positionStart = entryEnd + kQuestions.size();
    const std::size_t positionEnd = place.find(']', positionStart);
    if (positionEnd == std::string::npos)
        return std::nullopt;
    QuestionField at;
    at.entry = std::stoul(place.substr(kEntries.size(), entryEnd - kEntries.size()));
    at.position = std::stoul(place.substr(positionStart, positionEnd - positionStart));
    // Steps over the closing bracket and, if one follows, the dot. A place that ends at the
    // bracket means the question itself: field stays empty, and AddReadingProblem then writes the
    // message alone.
    if (positionEnd + 1 < place.size())
        at.field = place.substr(positionEnd + (place[positionEnd + 1] == '.' ? 2 : 1));
    return at;
}

/// A question's problems beyond its reading: its play held to its rules against the options
/// it is shown with and, when sound, played out: an outcome the simulation does not derive is
/// the author's to mend, in the text or the play. `refusedInPlay` are the play's fields the
/// reader could not take.
void CheckQuestionPlay(QuestionData& q, int optionCount,
                       const std::vector<std::string>& refusedInPlay) {
    auto playProblems = Plays::CheckPlay(q.play, optionCount, q.correctAnswerIndex, refusedInPlay);
    // refusedInPlay is tested as well, so a field the reader could not take keeps the play from
    // being simulated even when CheckPlay reports nothing.
    if (playProblems.empty() && refusedInPlay.empty())
        playProblems = Plays::OutcomeDisagreements(q.play, Plays::SimulatePlay(q.play));
    for (const auto& problem : playProblems)
        q.problems.push_back("play" + (problem.field.empty() ? "" : "." + problem.field) + ": " +
                             problem.message);
}

/// Files a reader's problem found in a question (`field` its place within the question).
void AddReadingProblem(QuestionData& q, const std::string& field, const std::string& message,
                       std::vector<std::string>& refusedInPlay) {
    static const std::string kPlay = "play.";
    // The problem is recorded with its full place, such as "play.outs". Only the part after
    // "play." goes into refusedInPlay, since CheckPlay is given names relative to the play.
    q.problems.push_back(field.empty() ? message : field + ": " + message);
    if (field.compare(0, kPlay.size(), kPlay) == 0)
        refusedInPlay.push_back(field.substr(kPlay.size()));
}

} // namespace

QuestionsData::FileStamp QuestionsData::FileStamp::Of(const std::string& path) {
    // The error_code forms do not throw for a missing file. Such a file gives size 0 and time -1,
    // which can be compared like any other stamp. The time is a raw tick count that serves only to
    // tell whether two stamps are equal.
    std::error_code sizeError, timeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    const auto time = std::filesystem::last_write_time(path, timeError);
    return {sizeError ? 0 : static_cast<std::uint64_t>(size),
            timeError ? -1 : static_cast<std::int64_t>(time.time_since_epoch().count())};
}

bool QuestionsData::ReadQuestion(QuestionData& question) {
    // Comes first, so a question from outside this bank throws even if it has been read already.
    const auto [i, p] = Locate(question);
    // A question already read keeps its earlier verdict, so calling this again costs no file
    // access.
    if (!question.unread)
        return question.drawable;
    // A copy, because the assignment to question below also replaces its unread span.
    const QuestionSpan span = *question.unread;
    const QuestionCategoryData& entry = categoriesQuestionData[i];

    QuestionData read;
    std::vector<std::string> refusedInPlay;
    std::string text(span.length, '\0');
    std::ifstream in(source_.path, std::ios::binary);
    // The offset and length hold only for the file as it was outlined. After a change they could
    // cut the text anywhere, so the stamp is compared at each read and a mismatch reads nothing.
    if (FileStamp::Of(source_.path) != source_.stamp) {
        read.problems.push_back("the bank file has changed since the game loaded it, so this "
                                "question cannot be read");
    } else if (!in.seekg(static_cast<std::streamoff>(span.offset)) ||
               !in.read(text.data(), static_cast<std::streamsize>(span.length))) {
        read.problems.push_back("its text cannot be read from the bank file");
    } else {
        std::vector<engine::JsonProblem> found;
        try {
            // Fields the reader cannot take are gathered in found and the rest is still filled in.
            // Text that cannot be read as JSON throws DataError, which becomes one problem of this
            // question and does not end the draw.
            engine::readJson(text, read, {.source = source_.path, .problems = &found});
            for (const auto& problem : found)
                AddReadingProblem(read, problem.place, problem.message, refusedInPlay);
            CheckQuestionPlay(read, static_cast<int>(entry.options.size()), refusedInPlay);
        } catch (const engine::DataError& e) {
            read.problems.push_back(e.what());
        }
    }
    // Replaces the question whether or not the reading worked. The new value has no unread span,
    // so a failed question is not tried again. The object stays at its address, so pointers held
    // by a running draw still point to it.
    question = std::move(read);

    const std::string file = BankFileName(source_.path);
    const std::string name = QuestionPlace(entry.categoryType, question, p);
    for (const auto& problem : question.problems)
        engine::Log::error(BankProblem{name, problem}.Text(file));
    std::map<const engine::Template*, SceneFacts> scenes;
    const auto unfit = QuestionProblems(entry, i, p, scenes, false);
    for (const auto& problem : unfit)
        engine::Log::error(file + ": " + problem);
    // The same rule as in LeaveOutUnfitQuestions, so a question is judged alike whether it was
    // read at load or at a draw.
    question.drawable = !question.broken() && unfit.empty();
    if (!question.drawable)
        engine::Log::error(file + ": " + questionName(entry, i, question, p) +
                           ": left out of the draw");
    return question.drawable;
}

QuestionsReading ReadQuestionsData(const std::string& fullPath) {
    QuestionsReading reading;
    reading.bank = std::make_shared<QuestionsData>();
    QuestionsData& bank = *reading.bank;
    std::vector<engine::JsonProblem> found;
    // Reads all questions at once. An exception thrown here is not caught and reaches the caller
    // of LoadQuestionsData.
    engine::readJsonFile(fullPath, bank, {.source = fullPath, .problems = &found});

    // The reader's problems go to their questions; the rest are the bank's own.
    std::map<const QuestionData*, std::vector<std::string>> refusedInPlay;
    for (const auto& p : found) {
        const auto at = InQuestion(p.place);
        // The place is only text from the reader, so both indexes are checked against what was
        // really stored. One that points past the end is kept as a problem of the bank.
        if (at && at->entry < bank.categoriesQuestionData.size() &&
            at->position < bank.categoriesQuestionData[at->entry].questions.size()) {
            // The address serves as the key in refusedInPlay, which works because the vectors are
            // not resized between here and the loop below.
            QuestionData& q = bank.categoriesQuestionData[at->entry].questions[at->position];
            AddReadingProblem(q, at->field, p.message, refusedInPlay[&q]);
        } else {
            reading.problems.push_back({p.place, p.message});
        }
    }
    // Then every play held to its rules, against the options its question is shown with.
    for (auto& entry : bank.categoriesQuestionData) {
        const int optionCount = static_cast<int>(entry.options.size());
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            QuestionData& q = entry.questions[p];
            // A question without refused fields gets an empty list from operator[], so
            // CheckQuestionPlay treats it like the others.
            CheckQuestionPlay(q, optionCount, refusedInPlay[&q]);
            const std::string name = QuestionPlace(entry.categoryType, q, p);
            for (const auto& problem : q.problems)
                reading.problems.push_back({name, problem});
        }
    }
    return reading;
}

namespace {
/// The bank of an outlined file: its own fields and entries read exactly from the skeleton,
/// each question unread at its span; nullopt when the skeleton does not read to the entries
/// the outline found (then the whole file is read instead).
std::optional<QuestionsReading> ReadOutline(const BankOutline& outline,
                                            const std::string& fullPath) {
    QuestionsReading reading;
    reading.bank = std::make_shared<QuestionsData>();
    QuestionsData& bank = *reading.bank;
    std::vector<engine::JsonProblem> found;
    try {
        engine::readJson(outline.skeleton, bank, {.source = fullPath, .problems = &found});
    } catch (const engine::DataError&) {
        return std::nullopt; // the whole file's reader says where it is not JSON
    }
    // Spans are matched to entries by index, so a different number of entries would give questions
    // to the wrong category.
    if (bank.categoriesQuestionData.size() != outline.questions.size())
        return std::nullopt;
    for (std::size_t e = 0; e < outline.questions.size(); ++e) {
        auto& questions = bank.categoriesQuestionData[e].questions;
        // The skeleton is expected to hold no questions. If the reader finds some, it and the
        // outline disagree, and the whole file is read instead.
        if (!questions.empty())
            return std::nullopt;
        // Makes one empty question per span, so positions and the number of questions are right
        // before any text is read.
        questions.resize(outline.questions[e].size());
        for (std::size_t p = 0; p < questions.size(); ++p)
            questions[p].unread = outline.questions[e][p];
    }
    for (const auto& p : found)
        reading.problems.push_back({p.place, p.message});
    return reading;
}
} // namespace

std::shared_ptr<QuestionsData> LoadQuestionsData(const std::string& fullPath) {
    // The file's time and size are taken before it is outlined: a change after that is seen
    // when a question is read.
    const auto stamp = QuestionsData::FileStamp::Of(fullPath);
    std::optional<QuestionsReading> outlined;
    // A file that does not open leaves outlined empty, as does one without a usable outline. Both
    // then go through ReadQuestionsData.
    if (std::ifstream in(fullPath, std::ios::binary); in) {
        if (auto outline = OutlineBank(in))
            outlined = ReadOutline(*outline, fullPath);
    }
    QuestionsReading reading = outlined ? std::move(*outlined) : ReadQuestionsData(fullPath);
    // Must be set before any question is read, since ReadQuestion opens this path and compares
    // this stamp.
    reading.bank->source_ = {fullPath, stamp};
    const std::string file = BankFileName(fullPath);
    for (const auto& problem : reading.problems)
        engine::Log::error(problem.Text(file));
    auto bank = reading.bank;
    for (const auto& problem : bank->CheckLimits())
        engine::Log::error(file + ": " + problem);
    // Clears the flags of unfit questions, so it must run before CategoryRefusal below, which
    // counts by them.
    for (const auto& leftOut : bank->LeaveOutUnfitQuestions())
        engine::Log::error(file + ": " + leftOut);
    if (const std::string refused = bank->BankRefusal(); !refused.empty()) {
        engine::Log::error(file + ": the question bank is refused: " + refused);
        // A refused bank is still returned, and a draw from it throws. Going on would only repeat
        // the same reason for each category.
        return bank;
    }
    // Only logs; nothing is stored, and the draws ask again. With an outlined file the questions
    // are still unread at this point, so a category that passes here can be refused later when
    // reading shows too many of them to be unfit.
    for (auto type :
         {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase, QuizCategoryType::ThirdBase,
          QuizCategoryType::ShortStop, QuizCategoryType::Miscellaneous})
        if (const std::string refused = bank->CategoryRefusal(type); !refused.empty())
            engine::Log::error(file + ": category " + QuizCategoryName(type) +
                               " is refused: " + refused);
    return bank;
}

} // namespace Games::Pennantia::Data
