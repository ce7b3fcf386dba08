#pragma once
// The question bank: every question of the game grouped by category, each category's answer
// options, and the random draw of one quiz. One authored data asset, loaded from
// content/data/questions.json (AssetRef<QuestionsData> "data/questions.json"; keys are the
// field names below, enumerations by name, templates by their path under content/).
//
// Ownership. The bank owns its records and never changes its own lists at run time. A draw
// returns a new list of pointers to the bank's own QuestionData records (the caller keeps the
// bank alive, as the quiz progress manager does through its AssetRef); the option lookup
// returns a fresh copy. The one thing a draw writes into the bank is the option list of each
// question a Miscellaneous draw takes, which it replaces with a copy of its entry's options.
//
// A draw never hangs: a category that cannot supply what is asked of it is refused up front
// with std::runtime_error, before anything is drawn or written (see each operation). Bank
// errors never reach play: a question failing its checks is left out of every draw, a category
// that then cannot fill a quiz is refused (CategoryRefusal, which the main menu asks before it
// offers the category) and a bank-wide value out of range refuses every category
// (BankRefusal). The game's load reads the questions themselves only when a draw takes them
// (LoadQuestionsData), so a broken one is found, left out and drawn again for then; a
// category left with too few is refused from that draw on.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "game/plays/play.hpp"
#include "game/quiz/bank_outline.hpp"
#include "game/quiz/quiz_category_type.hpp"

namespace engine {
class FieldVisitor;
}

namespace Games::Pennantia::Data {

/// One question.
struct QuestionData {
    /// The authored number, shown as "Que: " and the number; a label only.
    std::int32_t questionIndex = 0;
    std::string questionText;
    /// Position of the right answer in the option list the quiz shows for this question; it
    /// also picks the answer scene played for the right answer.
    std::int32_t correctAnswerIndex = 0;
    /// The question's animated scene: a template whose root carries a QuestionVisualPlayer.
    /// Left empty in the bank file, it is generated from `play` when the question is drawn
    /// for a quiz (QuestionsData::GenerateQuestionScene), not when the bank loads, so a
    /// bank's cost at start does not grow with its scenes; a path names a hand-made template
    /// instead.
    engine::AssetRef<engine::Template> visualPlayerPrefab;
    /// Authored text carried with the question; nothing reads it.
    std::string movementType;
    /// The question's own options; a Miscellaneous draw replaces them with its entry's.
    std::vector<std::string> options;
    /// Authored: why the right answer is right. Nothing in the quiz reads it.
    std::string explanation;
    /// Authored: the play the scene shows, read and checked when the bank loads.
    Plays::Play play;

    /// Not authored: every problem found in this question when the bank was read (an unknown
    /// key, word or type anywhere in it, a play that breaks its rules), each "field: what";
    /// empty for a sound question.
    std::vector<std::string> problems;
    /// A question with a problem is broken: what it says or shows cannot be trusted.
    bool broken() const { return !problems.empty(); }

    /// Not authored: the fields the bank file gave a value this record cannot take (each
    /// logged with its place as it was read, the field keeping its default).
    std::vector<std::string> misreadFields;
    /// Not authored: cleared when the question is found failing its checks
    /// (QuestionsData::LeaveOutUnfitQuestions, QuestionsData::ReadQuestion); no draw takes a
    /// question left out.
    bool drawable = true;
    /// Not authored: where the question lies in the bank file while it is still unread (the
    /// game's load reads each question when a draw first takes it); empty once read.
    std::optional<QuestionSpan> unread;

    void visitFields(engine::FieldVisitor& v);
};

/// One category entry.
struct QuestionCategoryData {
    QuizCategoryType categoryType = QuizCategoryType::FirstBase;
    /// The answer options shared by every question of the entry, in display order.
    std::vector<std::string> options;
    std::vector<QuestionData> questions;

    void visitFields(engine::FieldVisitor& v);
};

/// The bank.
struct QuestionsData {
    /// Questions in one quiz of any category; the length at which every quiz ends.
    std::int32_t maxQuestionsPerCategory = 10;
    /// The categories in authored order; a category is found by the first entry of its type.
    std::vector<QuestionCategoryData> categoriesQuestionData;
    /// Miscellaneous draw only: entry i says how many questions to take from entry i of
    /// categoriesQuestionData (matched by position).
    std::vector<std::int32_t> categoryQuestionsCount;
    /// The category option list of a Miscellaneous quiz.
    std::vector<std::string> MiscellaneousOptions;

    /// Not authored: the bank-wide fields the file gave a value the bank cannot take.
    std::vector<std::string> misreadFields;

    void visitFields(engine::FieldVisitor& v);

    /// A copy of MiscellaneousOptions for Miscellaneous, otherwise of the options of the first
    /// entry of that type. Throws std::runtime_error when the bank has no such entry.
    std::vector<std::string> GetCurrentCategoryOptions(QuizCategoryType quizCategoryType) const;

    /// The questions of one quiz in the order they are to be asked: for Miscellaneous the
    /// Miscellaneous draw, otherwise maxQuestionsPerCategory distinct drawable questions of the
    /// first entry of that type in random order. Each question taken is read first
    /// (ReadQuestion); a draw taking one that turns out unfit draws again without it. Throws
    /// std::runtime_error, drawing nothing, when the category is refused (CategoryRefusal),
    /// also when it is by the questions this draw read.
    std::vector<QuestionData*>
    GetRandomQuestionsFromCurrentCategory(QuizCategoryType quizCategoryType);

    /// The Miscellaneous draw: categoryQuestionsCount[k] distinct drawable questions of each
    /// entry k in list order, grouped by entry, each question's options replaced by a copy of
    /// its entry's. Throws std::runtime_error, drawing and writing nothing, when Miscellaneous
    /// is refused: an entry has no count or fewer drawable questions than its count, or the
    /// counts add up to fewer questions than a quiz asks (maxQuestionsPerCategory).
    std::vector<QuestionData*> GetRandomQuestionsFromCategories();

    /// Why no quiz at all can be played from this bank, naming the field, or empty: a
    /// maxQuestionsPerCategory below 1 or of the wrong type.
    std::string BankRefusal() const;
    /// Why a quiz of the category cannot start, or empty when it can: the bank's refusal, no
    /// entry for it, an entry without options, fewer drawable questions than a quiz asks, and
    /// for Miscellaneous its counts (as GetRandomQuestionsFromCategories).
    std::string CategoryRefusal(QuizCategoryType quizCategoryType) const;
    /// Leaves out of every draw each question that fails its checks (the question lines of
    /// CheckLimits: its right answer, its scene, its play, a field of the wrong type). Returns
    /// one line per question left out, naming its category entry, number and position.
    /// Questions not read yet are left to ReadQuestion.
    std::vector<std::string> LeaveOutUnfitQuestions();
    /// Reads a question the load left unread from the bank file and checks it as the load of
    /// a whole bank does: each problem logged as that load logs it, the question left out of
    /// the draw when it is broken or unfit. True when the question may be drawn (at once for
    /// one read already). A question that is not this bank's throws std::invalid_argument.
    bool ReadQuestion(QuestionData& question);

    /// Every breach of the limits the authored data must meet, one line each, naming the
    /// category entry, the question and what is wrong; empty for a sound bank. Checks: the
    /// quiz length; an entry for every single category, each holding enough questions for a
    /// quiz; a count per entry, each within its entry, adding up to a whole quiz; for every
    /// question a right answer among the options shown and a scene (a template whose root has
    /// a QuestionVisualPlayer with an introduction and an answer director per option, none
    /// holding or looping). A question's own problems (its play among them) are found when the
    /// bank is read (ReadQuestionsData), not here; a question not read yet is not looked at.
    std::vector<std::string> CheckLimits() const;

    /// Gives every question without a scene template the scene generated from its play
    /// (Plays::SceneEmitter, from the play's simulation), named "plays/<category>/<n>" with n its
    /// 1-based position in its entry, and provides it to the asset store under that path. A play
    /// that cannot be drawn is logged as an error naming the question and leaves the question
    /// without a scene. Returns how many scenes were made. For tools that look at every scene;
    /// the game makes each one when it is drawn (GenerateQuestionScene).
    int GenerateQuestionScenes();
    /// The same for one question of this bank, when it has no scene yet, checked as the load
    /// checks a template (CheckLimits): true when it has a sound one afterwards. A question
    /// left out of the draw gets none (false); one not read yet is read first (ReadQuestion). A
    /// scene that cannot be made or fails the checks is logged, and the question is left out of the
    /// draw from then on (drawable cleared). A question that is not this bank's throws
    /// std::invalid_argument.
    bool GenerateQuestionScene(QuestionData& question);
    /// Lets go of the generated scenes of these questions (the quiz that drew them is over):
    /// each is made again when its question is next drawn. Hand-made templates stay.
    void ReleaseQuestionScenes(const std::vector<QuestionData*>& questions);
    /// The path a generated scene of the question at position (0-based) of entry gets.
    static std::string GeneratedScenePath(QuizCategoryType categoryType, std::size_t position);

    /// The first entry of the category's type, or nullptr.
    const QuestionCategoryData* FindCategory(QuizCategoryType quizCategoryType) const;
    QuestionCategoryData* FindCategory(QuizCategoryType quizCategoryType);

    /// What is known of one scene template, gathered once.
    struct SceneFacts {
        std::vector<std::string> problems;
        int answerScenes = -1; // -1: no usable player
    };

private:
    friend std::shared_ptr<QuestionsData> LoadQuestionsData(const std::string& fullPath);

    /// A file's size and time of change, to tell whether it is still the file it was.
    struct FileStamp {
        std::uint64_t size = 0;
        std::int64_t modified = -1;
        static FileStamp Of(const std::string& path);
        bool operator==(const FileStamp&) const = default;
    };
    /// The bank file unread questions are read from, as it was when the bank was loaded.
    struct SourceFile {
        std::string path;
        FileStamp stamp;
    };
    SourceFile source_;

    /// The entry and position of one of this bank's questions; std::invalid_argument for one
    /// that is not this bank's.
    std::pair<std::size_t, std::size_t> Locate(const QuestionData& question) const;
    /// Reads the questions a draw took (ReadQuestion): true when every one may be drawn.
    bool ReadDrawn(const std::vector<QuestionData*>& drawn);
    /// When what a draw read leaves the category refused: reads the rest of its short
    /// entries, logs the refusal and throws it.
    void RefuseIfShort(QuizCategoryType quizCategoryType);

    /// The breaches of the question at position of entry (its checks, one line each);
    /// a template's own problems go with the first question using it when templateOnce.
    static std::vector<std::string>
    QuestionProblems(const QuestionCategoryData& entry, std::size_t entryIndex,
                     std::size_t position, std::map<const engine::Template*, SceneFacts>& scenes,
                     bool templateOnce);
};

/// One problem of a bank file found when it is read.
struct BankProblem {
    /// Where: the question and its field ("ShortStop question 18 (position 17):
    /// play.runners[0].statr"), or the bank's own field ("categoriesQuestionData[2].optons").
    std::string place;
    std::string message;
    /// The line that reports it, the same at the game's load and in the content check:
    /// "<file>: <place>: <message>".
    std::string Text(const std::string& file) const;
};

/// How a question is named in reports: "ShortStop question 18 (position 17)", its category,
/// its authored number and its position in the category's list.
std::string QuestionPlace(QuizCategoryType categoryType, const QuestionData& q,
                          std::size_t position);

/// A bank as read from its file, with every problem found in it.
struct QuestionsReading {
    std::shared_ptr<QuestionsData> bank;
    /// The bank's own problems first, then each question's, in bank order.
    std::vector<BankProblem> problems;
};

/// Reads a bank file (a full path) exactly: a key no field reads (a misspelt `questionTxt`,
/// `statr`), a word outside its list and a value of the wrong type are problems wherever they
/// are, and every question's play is held to Plays::CheckPlay against its category's options.
/// Each question's problems are also kept in its `problems`, which makes it broken. Reads no
/// scenes. Throws engine::DataError when the file is missing or not JSON.
QuestionsReading ReadQuestionsData(const std::string& fullPath);

/// The name a bank file is reported by: its path under the content folder when it lies
/// there ("data/questions.json"), otherwise the path as given.
std::string BankFileName(const std::string& fullPath);

/// Loads a bank file (a full path) for play. The bank's own fields and entries are read
/// exactly at once and its questions only when a draw takes them (QuestionsData::ReadQuestion),
/// so loading costs the same whatever the number of questions; a file whose questions cannot
/// be found without reading it (OutlineBank) is read whole with ReadQuestionsData. Logs every
/// problem found as an error line (BankProblem::Text, naming the file by BankFileName), every
/// CheckLimits breach the same way, leaves the unfit and the broken questions out of the draw
/// (LeaveOutUnfitQuestions) and logs the bank's or each category's refusal. A category whose
/// unread questions turn out broken is refused by the draw that finds too few left. No
/// question's scene is made here: each is made when a quiz draws it (GenerateQuestionScene).
/// Throws engine::DataError when the file is missing or not JSON.
/// RegisterQuizTypes installs it as the loader of AssetRef<QuestionsData>.
std::shared_ptr<QuestionsData> LoadQuestionsData(const std::string& fullPath);

} // namespace Games::Pennantia::Data
