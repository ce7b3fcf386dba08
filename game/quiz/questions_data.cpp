#include "game/quiz/questions_data.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/anim/playable_director.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"
#include "game/quiz/play_scene_builder.hpp"
#include "game/quiz/question_visual_player.hpp"

namespace Games::Pennantia::Data {

// -- Fields

void QuestionData::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "questionIndex", questionIndex);
    engine::field(v, "questionText", questionText);
    engine::field(v, "correctAnswerIndex", correctAnswerIndex);
    engine::field(v, "visualPlayerPrefab", visualPlayerPrefab);
    engine::field(v, "movementType", movementType);
    engine::field(v, "options", options);
    engine::field(v, "explanation", explanation);
    engine::field(v, "play", play);
}

void QuestionCategoryData::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "categoryType", categoryType);
    engine::field(v, "options", options);
    engine::field(v, "questions", questions);
}

void QuestionsData::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "maxQuestionsPerCategory", maxQuestionsPerCategory);
    engine::field(v, "categoriesQuestionData", categoriesQuestionData);
    engine::field(v, "categoryQuestionsCount", categoryQuestionsCount);
    engine::field(v, "MiscellaneousOptions", MiscellaneousOptions);
}

// -- Lookups

const QuestionCategoryData* QuestionsData::FindCategory(QuizCategoryType quizCategoryType) const {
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
    return entryName(entry, entryIndex) + ", question " + std::to_string(q.questionIndex) +
           " (position " + std::to_string(position) + ")";
}

[[noreturn]] void refuse(const std::string& why) {
    throw std::runtime_error("the question bank cannot supply this quiz: " + why);
}

/// `wanted` distinct positions below `size`, in the order drawn.
std::vector<int> drawPositions(int wanted, std::size_t size) {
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
    if (quizCategoryType == QuizCategoryType::Miscellaneous)
        return MiscellaneousOptions;
    const QuestionCategoryData* entry = FindCategory(quizCategoryType);
    if (!entry)
        throw std::runtime_error("the question bank has no category " +
                                 QuizCategoryName(quizCategoryType));
    return entry->options;
}

// -- Draws

std::vector<QuestionData*>
QuestionsData::GetRandomQuestionsFromCurrentCategory(QuizCategoryType quizCategoryType) {
    if (quizCategoryType == QuizCategoryType::Miscellaneous)
        return GetRandomQuestionsFromCategories();
    QuestionCategoryData* entry = FindCategory(quizCategoryType);
    if (!entry)
        throw std::runtime_error("the question bank has no category " +
                                 QuizCategoryName(quizCategoryType));
    if (maxQuestionsPerCategory > 0 &&
        entry->questions.size() < static_cast<std::size_t>(maxQuestionsPerCategory))
        refuse(entryName(*entry, static_cast<std::size_t>(entry - categoriesQuestionData.data())) +
               " holds " + count(entry->questions.size(), "question", "questions") +
               ", fewer than the " + std::to_string(maxQuestionsPerCategory) + " of a quiz");
    std::vector<QuestionData*> result;
    for (int r : drawPositions(maxQuestionsPerCategory, entry->questions.size()))
        result.push_back(&entry->questions.at(static_cast<std::size_t>(r)));
    return result;
}

std::vector<QuestionData*> QuestionsData::GetRandomQuestionsFromCategories() {
    // Everything is checked before the first draw, so a refused draw changes nothing.
    std::int64_t total = 0;
    for (std::size_t k = 0; k < categoriesQuestionData.size(); ++k) {
        const auto& entry = categoriesQuestionData[k];
        if (k >= categoryQuestionsCount.size())
            refuse(entryName(entry, k) + " has no count in categoryQuestionsCount (" +
                   count(categoryQuestionsCount.size(), "count", "counts") + " for " +
                   count(categoriesQuestionData.size(), "entry", "entries") + ")");
        const std::int32_t wanted = categoryQuestionsCount[k];
        if (wanted > 0 && entry.questions.size() < static_cast<std::size_t>(wanted))
            refuse(entryName(entry, k) + " holds " +
                   count(entry.questions.size(), "question", "questions") +
                   ", fewer than its count " + std::to_string(wanted));
        total += std::max<std::int32_t>(wanted, 0);
    }
    if (total < maxQuestionsPerCategory)
        refuse("the counts of categoryQuestionsCount add up to " + std::to_string(total) +
               ", fewer than the " + std::to_string(maxQuestionsPerCategory) + " of a quiz");

    std::vector<QuestionData*> result;
    for (std::size_t k = 0; k < categoriesQuestionData.size(); ++k) {
        auto& entry = categoriesQuestionData[k];
        for (int r : drawPositions(categoryQuestionsCount[k], entry.questions.size())) {
            QuestionData& q = entry.questions.at(static_cast<std::size_t>(r));
            q.options = entry.options; // a list of its own, not the entry's
            result.push_back(&q);
        }
    }
    return result;
}

// -- The limits of the authored data

namespace {

bool ends(const engine::PlayableDirector& d) {
    return d.wrapMode == engine::DirectorWrapMode::None;
}

/// Problems of a scene template itself (once per template), and its number of answer scenes
/// (-1 when it has no usable player).
struct SceneFacts {
    std::vector<std::string> problems;
    int answerScenes = -1;
};

SceneFacts inspectScene(const engine::Template& t, const std::string& path) {
    SceneFacts f;
    const std::string name = "scene template '" + path + "'";
    auto* player = t.root().getComponent<QuestionVisualPlayer>();
    if (!player) {
        f.problems.push_back(name + ": its root '" + t.root().name() +
                             "' has no QuestionVisualPlayer");
        return f;
    }
    if (auto* intro = player->initialPlayableDirector.tryGet()) {
        if (!ends(*intro))
            f.problems.push_back(name + ": the introduction director holds or loops, so the "
                                        "question would never go on");
    } else {
        f.problems.push_back(name + ": it has no introduction director");
    }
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
    std::vector<std::string> out;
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
        const bool selectable = entry.categoryType != QuizCategoryType::Miscellaneous &&
                                FindCategory(entry.categoryType) == &entry;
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
        const std::int32_t wanted = categoryQuestionsCount[i];
        if (wanted > 0 && entry.questions.size() < static_cast<std::size_t>(wanted))
            out.push_back(entryName(entry, i) + " holds " +
                          count(entry.questions.size(), "question", "questions") +
                          ", fewer than its Miscellaneous count " + std::to_string(wanted));
        total += std::max<std::int32_t>(wanted, 0);
    }
    if (total < maxQuestionsPerCategory)
        out.push_back("the counts of categoryQuestionsCount add up to " + std::to_string(total) +
                      ", fewer than the " + std::to_string(maxQuestionsPerCategory) +
                      " questions of a Miscellaneous quiz");

    // Limit 4 and the plays: every question.
    std::map<const engine::Template*, SceneFacts> scenes;
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        const auto& entry = categoriesQuestionData[i];
        const int optionCount = static_cast<int>(entry.options.size());
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const QuestionData& q = entry.questions[p];
            const std::string name = questionName(entry, i, q, p);
            if (q.correctAnswerIndex < 0 || q.correctAnswerIndex >= optionCount)
                out.push_back(name + ": correctAnswerIndex " +
                              std::to_string(q.correctAnswerIndex) +
                              " is not a position among the " +
                              count(entry.options.size(), "option", "options") + " shown");
            if (!q.visualPlayerPrefab) {
                // Without a template of its own, the scene is made from the play (checked
                // below) when the question is drawn.
                if (!q.visualPlayerPrefab.path().empty())
                    out.push_back(name + ": it has no scene template (visualPlayerPrefab)");
            } else {
                const engine::Template& t = q.visualPlayerPrefab.get();
                auto [it, fresh] = scenes.try_emplace(&t);
                if (fresh) {
                    it->second = inspectScene(t, q.visualPlayerPrefab.path());
                    for (const auto& problem : it->second.problems)
                        out.push_back(name + ": " + problem);
                }
                const int scenesHere = it->second.answerScenes;
                if (scenesHere >= 0 && scenesHere < optionCount)
                    out.push_back(name + ": its scene '" + q.visualPlayerPrefab.path() + "' has " +
                                  count(static_cast<std::size_t>(scenesHere), "answer scene",
                                        "answer scenes") +
                                  " for " + count(entry.options.size(), "option", "options"));
            }
            for (const auto& problem : q.play.Validate(optionCount, q.correctAnswerIndex))
                out.push_back(name + ": play: " + problem);
        }
    }
    return out;
}

std::string QuestionsData::GeneratedScenePath(QuizCategoryType categoryType, std::size_t position) {
    return "plays/" + QuizCategoryName(categoryType) + "/" + std::to_string(position + 1);
}

namespace {
// The scene of the question at position p of entry i, made from its play and provided under
// its generated path; false (logged) when the play cannot be drawn.
bool makeScene(const QuestionCategoryData& entry, std::size_t i, QuestionData& q, std::size_t p) {
    const std::string path = QuestionsData::GeneratedScenePath(entry.categoryType, p);
    try {
        auto scene = PlaySceneBuilder::Build(q.play, path);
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
    return q.visualPlayerPrefab.path() == QuestionsData::GeneratedScenePath(entry.categoryType, p);
}
} // namespace

int QuestionsData::GenerateQuestionScenes() {
    int made = 0;
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        auto& entry = categoriesQuestionData[i];
        for (std::size_t p = 0; p < entry.questions.size(); ++p)
            if (entry.questions[p].visualPlayerPrefab.path().empty() &&
                makeScene(entry, i, entry.questions[p], p))
                ++made;
    }
    return made;
}

bool QuestionsData::GenerateQuestionScene(QuestionData& question) {
    for (std::size_t i = 0; i < categoriesQuestionData.size(); ++i) {
        auto& entry = categoriesQuestionData[i];
        if (entry.questions.empty() || &question < entry.questions.data() ||
            &question >= entry.questions.data() + entry.questions.size())
            continue;
        const auto p = static_cast<std::size_t>(&question - entry.questions.data());
        if (question.visualPlayerPrefab)
            return true;
        return question.visualPlayerPrefab.path().empty() && makeScene(entry, i, question, p);
    }
    throw std::invalid_argument("question " + std::to_string(question.questionIndex) +
                                " is not one of this bank's");
}

void QuestionsData::ReleaseQuestionScenes(const std::vector<QuestionData*>& questions) {
    for (auto& entry : categoriesQuestionData) {
        if (entry.questions.empty())
            continue;
        for (QuestionData* q : questions) {
            if (!q || q < entry.questions.data() ||
                q >= entry.questions.data() + entry.questions.size())
                continue;
            const auto p = static_cast<std::size_t>(q - entry.questions.data());
            if (!generated(*q, entry, p))
                continue;
            engine::AssetStore::forget<engine::Template>(q->visualPlayerPrefab.path());
            q->visualPlayerPrefab.reset();
        }
    }
}

std::shared_ptr<QuestionsData> LoadQuestionsData(const std::string& fullPath) {
    auto bank = std::make_shared<QuestionsData>();
    engine::readJsonFile(fullPath, *bank);
    for (const auto& problem : bank->CheckLimits())
        engine::Log::error(fullPath + ": " + problem);
    return bank;
}

} // namespace Games::Pennantia::Data
