/*
 * Supplies the fixed vocabularies and the table of field spots for a quiz play, hands each play
 * struct's members to a field visitor under quoted names, and checks a whole description for
 * consistency. Validate leans on everything else here: it looks words up in the lists, finds the
 * hit's spot in the table and takes each action's allowed targets from a rule table. It goes on
 * after a failed check, so one call gathers the problems of every section, and a bad word can
 * surface in more than one check. The lists and tables are function-local statics, built on first
 * use and then shared read-only.
 */
#include "game/quiz/play_description.hpp"

#include <algorithm>
#include <cstddef>

namespace Games::Pennantia::Data {

namespace PlayVocabulary {
// The list is built on the first call and returned by reference, so callers can hold on to it. Its
// views point at string literals, which live as long as the program; a view of a temporary string
// would dangle here.
const std::vector<std::string_view>& Fielders() {
    static const std::vector<std::string_view> list = {
        "Pitcher",   "Catcher",     "FirstBaseman",  "SecondBaseman", "ThirdBaseman",
        "Shortstop", "LeftFielder", "CenterFielder", "RightFielder"};
    return list;
}
const std::vector<std::string_view>& RunnerBases() {
    static const std::vector<std::string_view> list = {"First", "Second", "Third"};
    return list;
}
// The order carries meaning: BaseOrder below uses a word's index as its rank, so Home must stay
// last to count as ahead of every other base.
const std::vector<std::string_view>& Bases() {
    static const std::vector<std::string_view> list = {"First", "Second", "Third", "Home"};
    return list;
}
const std::vector<std::string_view>& Speeds() {
    static const std::vector<std::string_view> list = {"Slow", "Average", "Fast"};
    return list;
}
// Validate treats two of these specially: Holds needs no base to run to, and LeftEarly needs a
// ball caught in the air. Any other start just needs a base ahead of the runner.
const std::vector<std::string_view>& RunnerStarts() {
    static const std::vector<std::string_view> list = {
        "OnContact", "WithPitch", "TagUp", "Holds", "Delayed", "Caught", "LeftEarly"};
    return list;
}
// A kind added here counts as a ball in play on the ground until CaughtInTheAir and the area
// checks in Validate are taught about it.
const std::vector<std::string_view>& HitKinds() {
    static const std::vector<std::string_view> list = {
        "GroundBall", "LineDrive", "FlyBall", "PopUp", "InfieldFly", "Bunt", "NotInPlay"};
    return list;
}
const std::vector<std::string_view>& HitStrengths() {
    static const std::vector<std::string_view> list = {"Soft", "Routine", "Hard"};
    return list;
}
const std::vector<std::string_view>& InfieldAlignments() {
    static const std::vector<std::string_view> list = {"Normal", "DoublePlay", "In", "Bunt"};
    return list;
}
const std::vector<std::string_view>& InningHalves() {
    static const std::vector<std::string_view> list = {"Top", "Bottom"};
    return list;
}
// Every word here needs a row in FindActionRule. A listed action without a row would pass the word
// check, and Validate would then skip its target checks without reporting anything.
const std::vector<std::string_view>& Actions() {
    static const std::vector<std::string_view> list = {"Throw",  "Tag",    "StepOnBase", "Cover",
                                                       "BackUp", "CutOff", "Relay",      "Catch",
                                                       "LetGo",  "Hold"};
    return list;
}
// The names after Batter must be spelled as in RunnerBases, because Validate matches them directly
// against the runners' starting bases.
const std::vector<std::string_view>& RunnerNames() {
    static const std::vector<std::string_view> list = {"Batter", "First", "Second", "Third"};
    return list;
}
} // namespace PlayVocabulary

// Validate judges a hit by the area column alone, never by the distance. The angles matter to
// PlayRules, which counts a spot below 5 or above 85 degrees as the foul side, so ThirdBase at 2
// and FirstBase at 88 fall there; moving an angle across those limits changes how a ball left
// alone is resolved.
const std::vector<FieldSpot>& FieldSpots() {
    // Bases: first at (90, 90), second at (45, 127), third at (0, 90); the rubber at (45, 60.5).
    static const std::vector<FieldSpot> spots = {
        // Near the plate, where bunts and dribblers stop.
        {"InFrontOfPlate", 45, 15, "Bunt"},
        {"NearPlateThirdSide", 15, 40, "Bunt"},
        {"NearPlateFirstSide", 75, 40, "Bunt"},
        {"InFrontOfMound", 45, 42, "Bunt"},
        {"ThirdBaseLine", 1, 60, "Bunt"},
        {"FirstBaseLine", 89, 60, "Bunt"},
        // The infield at normal depth.
        {"PitchersMound", 45, 60, "Infield"},
        {"ThirdBase", 2, 88, "Infield"},
        {"ThirdBaseArea", 10, 110, "Infield"},
        {"HoleThirdShort", 20, 130, "Infield"},
        {"ShortstopArea", 30, 145, "Infield"},
        {"SecondBase", 45, 125, "Infield"},
        {"SecondBaseArea", 62, 145, "Infield"},
        {"HoleFirstSecond", 72, 130, "Infield"},
        {"FirstBaseArea", 82, 105, "Infield"},
        {"FirstBase", 88, 88, "Infield"},
        // The infield grass, where infielders playing in take the ball.
        {"ThirdBaseGrass", 8, 80, "Infield"},
        {"ShortstopGrass", 30, 110, "Infield"},
        {"SecondBaseGrass", 62, 110, "Infield"},
        {"FirstBaseGrass", 83, 80, "Infield"},
        // Foul ground beside the bases.
        {"ThirdBaseFoul", -12, 85, "Foul"},
        {"FirstBaseFoul", 102, 85, "Foul"},
        // The outfield.
        {"ShallowLeft", 20, 190, "Outfield"},
        {"ShallowCenter", 45, 200, "Outfield"},
        {"ShallowRight", 70, 190, "Outfield"},
        {"LeftField", 22, 270, "Outfield"},
        {"LeftCenter", 33, 300, "Outfield"},
        {"CenterField", 45, 300, "Outfield"},
        {"RightCenter", 57, 300, "Outfield"},
        {"RightField", 68, 270, "Outfield"},
        {"LeftFieldCorner", 2, 320, "Outfield"},
        {"DeepLeftCenter", 32, 375, "Outfield"},
        {"DeepCenter", 45, 395, "Outfield"},
        {"DeepRightCenter", 58, 375, "Outfield"},
        {"RightFieldCorner", 88, 320, "Outfield"},
    };
    return spots;
}

// Compares names exactly, case included, and returns a copy of the spot. No spot has an empty
// name, so an empty location finds nothing.
std::optional<FieldSpot> FindFieldSpot(std::string_view name) {
    for (const auto& spot : FieldSpots())
        if (spot.name == name)
            return spot;
    return std::nullopt;
}

// The quoted names reach the visitor separately from the members, so renaming a member leaves the
// name the visitor sees as it was. The same holds for the visitFields methods below.
void PlayRunner::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "base", base);
    engine::field(v, "speed", speed);
    engine::field(v, "start", start);
    engine::field(v, "runsTo", runsTo);
}

void PlayBatter::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "speed", speed);
    engine::field(v, "runsTo", runsTo);
}

void PlayHit::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "kind", kind);
    engine::field(v, "location", location);
    engine::field(v, "strength", strength);
    engine::field(v, "fielder", fielder);
}

void PlayGameState::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "inning", inning);
    engine::field(v, "half", half);
    engine::field(v, "fieldingRuns", fieldingRuns);
    engine::field(v, "battingRuns", battingRuns);
}

void PlayOutcome::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "action", action);
    engine::field(v, "base", base);
    engine::field(v, "fielder", fielder);
    engine::field(v, "runner", runner);
    engine::field(v, "correct", correct);
    engine::field(v, "outsMade", outsMade);
    engine::field(v, "runsScored", runsScored);
}

// The outcomes keep their order because Validate pairs each one with an answer option by index.
void PlayDescription::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "player", player);
    engine::field(v, "outs", outs);
    engine::field(v, "runners", runners);
    engine::field(v, "batter", batter);
    engine::field(v, "hit", hit);
    engine::field(v, "infield", infield);
    engine::field(v, "game", game);
    engine::field(v, "outcomes", outcomes);
}

namespace {

bool Contains(const std::vector<std::string_view>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Puts the separator before each word but the first, so Speeds gives "Slow, Average, Fast" and an
// empty list gives empty text.
std::string Joined(const std::vector<std::string_view>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += list[i];
    }
    return text;
}

/// Position of a base going round from first to home; -1 for a word that is not a base.
int BaseOrder(std::string_view base) {
    // Ranks count from zero here: First 0, Second 1, Third 2, Home 3. FieldGeometry::BaseOrder
    // starts at 1 for first base, so the two results must not be mixed.
    const auto& bases = PlayVocabulary::Bases();
    auto it = std::find(bases.begin(), bases.end(), base);
    return it == bases.end() ? -1 : static_cast<int>(it - bases.begin());
}

/// A ball a runner must tag up on: one caught before it touches the ground.
bool CaughtInTheAir(std::string_view kind) {
    // PlayRules::AirBall names the same four kinds, and the two must agree, or a play could pass
    // here and be resolved differently there. A bunt never counts as caught in the air.
    return kind == "LineDrive" || kind == "FlyBall" || kind == "PopUp" || kind == "InfieldFly";
}

/// Collects problems, each prefixed with the place it was found.
class Problems {
public:
    void Add(const std::string& place, const std::string& message) {
        list_.push_back(place.empty() ? message : place + ": " + message);
    }
    /// A word that must be one of the list (an empty word counts as missing).
    void Word(const std::string& place, const char* what, const std::string& word,
              const std::vector<std::string_view>& allowed) {
        // A missing word and a wrong one get different messages, and a single call adds at most
        // one problem.
        if (word.empty())
            Add(place, std::string("no ") + what + " (one of " + Joined(allowed) + ")");
        else if (!Contains(allowed, word))
            Add(place, std::string(what) + " '" + word + "' is not one of " + Joined(allowed));
    }
    // Moves the list out and leaves this object empty, so it belongs after the last check.
    std::vector<std::string> Take() { return std::move(list_); }

private:
    std::vector<std::string> list_;
};

/// Which targets an action takes.
enum class Use { Never, Optional, Required };
// One row per action; base, fielder and runner each say whether that target is refused, allowed or
// demanded.
struct ActionRule {
    std::string_view action;
    Use base;
    Use fielder;
    Use runner;
};

// The pointer leads into a static table and stays valid; it is null for an action without a row.
const ActionRule* FindActionRule(std::string_view action) {
    static const ActionRule rules[] = {
        // Throws go to a base and to the fielder who takes them there; a throw may name the
        // runner it is meant to put out.
        {"Throw", Use::Required, Use::Required, Use::Optional},
        {"Tag", Use::Optional, Use::Never, Use::Required},
        {"StepOnBase", Use::Required, Use::Never, Use::Never},
        {"Cover", Use::Required, Use::Never, Use::Never},
        // Backing up, cutting off and relaying name the base the throw is headed for and may
        // name the fielder who makes it.
        {"BackUp", Use::Required, Use::Optional, Use::Never},
        {"CutOff", Use::Required, Use::Optional, Use::Never},
        {"Relay", Use::Required, Use::Optional, Use::Never},
        {"Catch", Use::Never, Use::Never, Use::Never},
        // Leaving the ball may name the teammate who takes it instead (a pop-up he has priority
        // on).
        {"LetGo", Use::Never, Use::Optional, Use::Never},
        {"Hold", Use::Never, Use::Never, Use::Never},
    };
    for (const auto& rule : rules)
        if (rule.action == action)
            return &rule;
    return nullptr;
}

void CheckTarget(Problems& problems, const std::string& place, const char* what, Use use,
                 const std::string& value, const std::string& action,
                 const std::vector<std::string_view>& allowed) {
    // A refused target is reported whatever it holds, without a vocabulary check. A Tag with the
    // fielder Catcher in the first outcome gives "outcome 0: a Tag takes no fielder (has
    // 'Catcher')".
    if (use == Use::Never) {
        if (!value.empty())
            problems.Add(place, std::string("a ") + action + " takes no " + what + " (has '" +
                                    value + "')");
        return;
    }
    // An empty optional target passes silently; only a required one is reported as missing.
    if (value.empty()) {
        if (use == Use::Required)
            problems.Add(place, std::string("a ") + action + " needs a " + what + " (one of " +
                                    Joined(allowed) + ")");
        return;
    }
    if (!Contains(allowed, value))
        problems.Add(place,
                     std::string(what) + " '" + value + "' is not one of " + Joined(allowed));
}

} // namespace

std::vector<std::string> PlayDescription::Validate(int optionCount, int correctAnswerIndex) const {
    namespace V = PlayVocabulary;
    Problems problems;

    problems.Word("player", "fielder", player, V::Fielders());
    // A play starts with at most two out, since a third would have ended the half-inning.
    if (outs < 0 || outs > 2)
        problems.Add("outs", std::to_string(outs) + " is outside 0..2");

    // Runners: real bases, one runner a base, running forward or holding.
    for (std::size_t i = 0; i < runners.size(); ++i) {
        const auto& r = runners[i];
        const std::string place = "runner " + std::to_string(i + 1);
        problems.Word(place, "base", r.base, V::RunnerBases());
        problems.Word(place, "speed", r.speed, V::Speeds());
        problems.Word(place, "start", r.start, V::RunnerStarts());
        // Looks only at earlier runners, so a clash is reported once, at the later of the two.
        // With runners 1 and 3 both on First, the problem is put at runner 3 and names runner 1.
        // Empty bases are left out because they are already reported as missing.
        for (std::size_t j = 0; j < i; ++j)
            if (!r.base.empty() && runners[j].base == r.base)
                problems.Add(place, "a second runner on " + r.base + " (runner " +
                                        std::to_string(j + 1) + " is there)");
        // The hit's kind has not been checked yet at this point, so an unknown kind brings this
        // problem as well as the one for the word itself.
        if (r.start == "LeftEarly" && !CaughtInTheAir(hit.kind))
            problems.Add(place, "left early, but a " + hit.kind +
                                    " is not a ball caught in the air that he must tag up on");
        // A holding runner may leave runsTo empty or repeat his own base. The branches exclude one
        // another, so a runner gets at most one problem about where he runs.
        if (r.start == "Holds") {
            if (!r.runsTo.empty() && r.runsTo != r.base)
                problems.Add(place, "holds at " + r.base + " but runs to " + r.runsTo);
        } else if (r.runsTo.empty()) {
            // A missing or unknown start also ends up here, since only Holds excuses a runner from
            // naming a base.
            problems.Add(place, "runs (" + r.start + ") but names no base to run to");
        } else if (BaseOrder(r.runsTo) < 0) {
            problems.Add(place,
                         "runs to '" + r.runsTo + "', which is not one of " + Joined(V::Bases()));
        } else if (BaseOrder(r.base) >= 0 && BaseOrder(r.runsTo) <= BaseOrder(r.base)) {
            // Staying put counts as wrong too: a runner on Second (1) may not run to First (0) or
            // Second (1), but Third (2) and Home (3) are ahead of him.
            problems.Add(place, "runs from " + r.base + " to " + r.runsTo +
                                    ", which is not a base ahead of him");
        }
    }

    problems.Word("batter", "speed", batter.speed, V::Speeds());

    // Needed in three later places: the batter's base, the spot and runner checks, and the number
    // of outs left for the outcomes.
    const bool infieldFly = hit.kind == "InfieldFly";

    // The hit: its words, and a place that suits its kind. A pitch not put in play has no
    // place, and the batter stays at the plate.
    problems.Word("hit", "kind", hit.kind, V::HitKinds());
    // Required even for a pitch not in play, where it names whoever holds the ball after the
    // pitch.
    problems.Word("hit", "fielder", hit.fielder, V::Fielders());
    if (hit.kind == "NotInPlay") {
        // Strength is optional on a pitch not in play, but a word that is given must still be a
        // known one.
        if (!hit.strength.empty())
            problems.Word("hit", "strength", hit.strength, V::HitStrengths());
        if (!hit.location.empty())
            problems.Add("hit", "a pitch not in play has no location (has '" + hit.location + "')");
        // PlayBatter starts with runsTo set to First, so a description of a pitch not in play has
        // to clear it explicitly to pass.
        if (!batter.runsTo.empty())
            problems.Add("batter", "runs to " + batter.runsTo + " on a pitch not in play");
    } else {
        // A missing or unknown kind also takes this branch and is judged as a ball in play.
        problems.Word("hit", "strength", hit.strength, V::HitStrengths());
        // The batter is already out on an infield fly, so runsTo must be empty there; its default
        // of First has to be cleared for this kind as well.
        if (!infieldFly)
            problems.Word("batter", "base to run to", batter.runsTo, V::Bases());
        else if (!batter.runsTo.empty())
            problems.Add("batter", "is out on the infield fly but runs to " + batter.runsTo);
        // The lookup fails for both an empty and an unknown location, and the tests after it tell
        // the two apart, so just one of them is reported.
        const auto spot = FindFieldSpot(hit.location);
        if (hit.location.empty())
            problems.Add("hit", "no location (a field spot)");
        else if (!spot)
            problems.Add("hit", "location '" + hit.location + "' is not a field spot");
        if (spot) {
            // Copied into a string so that it can be joined into the messages with plus; a
            // string_view would not join that way.
            const std::string area(spot->area);
            if (hit.kind == "Bunt" && area != "Bunt")
                problems.Add("hit", "a bunt taken at " + hit.location + " (" + area +
                                        "), not near the plate");
            if ((hit.kind == "GroundBall" || hit.kind == "LineDrive") && area == "Foul")
                problems.Add("hit", "a " + hit.kind + " taken in foul ground makes no play");
            // Only a fly ball is refused next to the plate; a pop-up may come down there, and no
            // area is ruled out for it.
            if (hit.kind == "FlyBall" && area == "Bunt")
                problems.Add("hit", "a fly ball taken at " + hit.location + ", next to the plate");
            // The spots near the plate count as infield for this rule. InFrontOfMound passes,
            // while ShallowCenter and the foul spots are reported.
            if (infieldFly && area != "Infield" && area != "Bunt")
                problems.Add("hit", "an infield fly taken at " + hit.location + " (" + area +
                                        "), not in the infield");
        }
        // The rule applies only with first and second taken and fewer than two out.
        if (infieldFly) {
            // Matches the runner's starting base, not the base he runs for, because the rule looks
            // at the bases taken when the ball is hit.
            const auto on = [&](const char* base) {
                return std::any_of(runners.begin(), runners.end(),
                                   [&](const PlayRunner& r) { return r.base == base; });
            };
            if (!on("First") || !on("Second"))
                problems.Add("hit", "an infield fly needs runners on first and second");
            if (outs >= 2)
                problems.Add("hit", "an infield fly needs fewer than two out");
        }
    }

    problems.Word("infield", "alignment", infield, V::InfieldAlignments());

    // Game facts: an inning comes with its half, and the score is both teams' or neither's.
    if (game.inning < 0)
        problems.Add("game", "inning " + std::to_string(game.inning) + " is below 0");
    // A negative inning gets only the range problem above, since its half is checked neither here
    // nor in the next test.
    if (game.inning == 0 && !game.half.empty())
        problems.Add("game", "half '" + game.half + "' without an inning");
    if (game.inning > 0)
        problems.Word("game", "inning half", game.half, V::InningHalves());
    // The value -1 stands for a score not stated, so 0 remains a real score.
    const bool fieldingStated = game.fieldingRuns != -1;
    const bool battingStated = game.battingRuns != -1;
    if (fieldingStated != battingStated)
        problems.Add("game", "the score names only one team's runs");
    // Lets -1 through as the unstated mark. A pair of -2 and -1 is reported twice: as a one-sided
    // score and as runs below zero.
    if (game.fieldingRuns < -1 || game.battingRuns < -1)
        problems.Add("game", "runs below 0");

    // Outcomes: one per option, each a known action with the targets it takes.
    if (static_cast<int>(outcomes.size()) != optionCount)
        problems.Add("outcomes", std::to_string(outcomes.size()) + " outcomes for " +
                                     std::to_string(optionCount) + " options");
    if (correctAnswerIndex < 0 || correctAnswerIndex >= optionCount)
        problems.Add("outcomes", "the right answer " + std::to_string(correctAnswerIndex) +
                                     " is not an option (0.." + std::to_string(optionCount - 1) +
                                     ")");
    int correctCount = 0;
    // Everyone on base plus the batter can score, so two runners allow at most three runs.
    const int maxRuns = static_cast<int>(runners.size()) + 1;
    // The batter's out on an infield fly is the rule's, not any option's.
    const int outsLeft = 3 - outs - (infieldFly ? 1 : 0);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const auto& o = outcomes[i];
        // Outcomes are numbered from 0, unlike the runners above, so that the number matches
        // correctAnswerIndex.
        const std::string place = "outcome " + std::to_string(i);
        if (o.correct) {
            ++correctCount;
            // The mark is checked from both sides. If option 2 is right but outcome 0 carries the
            // mark, outcome 0 is reported here and outcome 2 in the branch below, although the
            // final count of one mark looks fine.
            if (static_cast<int>(i) != correctAnswerIndex)
                problems.Add(place, "marked right, but the right answer is option " +
                                        std::to_string(correctAnswerIndex));
        } else if (static_cast<int>(i) == correctAnswerIndex) {
            problems.Add(place, "is the right answer but is not marked right");
        }
        if (o.outsMade < 0 || o.outsMade > outsLeft)
            problems.Add(place, std::to_string(o.outsMade) + " outs made with " +
                                    std::to_string(outs) + " out already" +
                                    (infieldFly ? " and the batter out on the infield fly" : ""));
        // Only the bounds are checked; which runners are out and which score is worked out in
        // PlayRules::Resolve.
        if (o.runsScored < 0 || o.runsScored > maxRuns)
            problems.Add(place, std::to_string(o.runsScored) + " runs scored with " +
                                    std::to_string(runners.size()) + " on base");

        const ActionRule* rule = FindActionRule(o.action);
        if (!rule) {
            problems.Word(place, "action", o.action, V::Actions());
            // Without a rule there is no telling which targets belong, so the remaining checks of
            // this outcome are skipped.
            continue;
        }
        CheckTarget(problems, place, "base", rule->base, o.base, o.action, V::Bases());
        CheckTarget(problems, place, "fielder", rule->fielder, o.fielder, o.action, V::Fielders());
        CheckTarget(problems, place, "runner", rule->runner, o.runner, o.action, V::RunnerNames());
        // Applies whether or not the action takes a fielder, so a Hold that names the player
        // himself is reported twice.
        if (!o.fielder.empty() && o.fielder == player)
            problems.Add(place, "names the player himself (" + player + ") as the other fielder");
        // The batter is exempt because he starts on no base. An unknown name is skipped because
        // CheckTarget has already reported it, or refused it for an action that takes no runner.
        if (!o.runner.empty() && o.runner != "Batter" && Contains(V::RunnerNames(), o.runner)) {
            const bool onBase =
                std::any_of(runners.begin(), runners.end(),
                            [&](const PlayRunner& r) { return r.base == o.runner; });
            if (!onBase)
                problems.Add(place,
                             "names the runner from " + o.runner + ", but nobody starts there");
        }
    }
    // An empty outcome list is left to the count check above. Otherwise both no mark and several
    // marks are reported.
    if (correctCount != 1 && !outcomes.empty())
        problems.Add("outcomes", std::to_string(correctCount) +
                                     " outcomes are marked right; exactly one must be");
    // Problems come out in the order of the checks: player, outs, runners, batter, hit, infield,
    // game, outcomes, though some batter problems are found among the hit's.
    return problems.Take();
}

} // namespace Games::Pennantia::Data
