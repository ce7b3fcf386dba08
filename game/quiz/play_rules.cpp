#include "game/quiz/play_rules.hpp"

#include <algorithm>

#include "game/plays/field_geometry.hpp"

namespace Games::Pennantia::PlayRules {

using FieldGeometry::BaseOrder;
using Plays::Action;
using Plays::HitKind;
using Plays::Play;
using Plays::PlayOutcome;
using Plays::PlayRunner;
using Plays::RunnerStart;
using Plays::SpotArea;

bool InPlay(const Play& play) {
    return play.hit.kind != HitKind::NotInPlay;
}

bool AirBall(const Play& play) {
    return play.AirBall();
}

bool InfieldFly(const Play& play) {
    return play.hit.kind == HitKind::InfieldFly;
}

const PlayRunner* RunnerAt(const Play& play, int base) {
    for (const auto& r : play.runners)
        if (BaseOrder(r.base) == base)
            return &r;
    return nullptr;
}

bool RunnerOn(const Play& play, int base) {
    return RunnerAt(play, base) != nullptr;
}

int Target(const Play& play, Start who) {
    if (who == 0)
        return std::max(BaseOrder(play.batter.runsTo), 0);
    const PlayRunner* r = RunnerAt(play, who);
    if (!r)
        return 0;
    if (r->start == RunnerStart::Holds)
        return who;
    if (r->runsTo == Plays::Base::None)
        return r->start == RunnerStart::Caught ? who + 1 : who;
    return std::max(BaseOrder(r->runsTo), who);
}

int ForcedTo(const Play& play, Start who) {
    if (!InPlay(play) || InfieldFly(play))
        return 0;
    if (who == 0)
        return 1;
    if (!RunnerOn(play, who))
        return 0;
    for (int behind = 1; behind < who; ++behind)
        if (!RunnerOn(play, behind))
            return 0;
    return who + 1;
}

bool OffBase(const Play& play, int base) {
    const PlayRunner* r = RunnerAt(play, base);
    return r && (r->start == RunnerStart::OnContact || r->start == RunnerStart::WithPitch ||
                 r->start == RunnerStart::LeftEarly || r->start == RunnerStart::Caught);
}

bool Resolution::IsOut(Start who) const {
    return std::any_of(outs.begin(), outs.end(), [&](const Out& o) { return o.who == who; });
}

bool Resolution::Scores(Start who) const {
    return std::find(scorers.begin(), scorers.end(), who) != scorers.end();
}

namespace {

bool LeavesBall(Action action) {
    return action == Action::Cover || action == Action::BackUp || action == Action::CutOff ||
           action == Action::Relay || action == Action::LetGo;
}

/// Everyone who can be put out or score: the batter once he bats the ball (not when the
/// infield-fly rule has put him out), and the runners.
std::vector<Start> Participants(const Play& play) {
    std::vector<Start> all;
    if ((InPlay(play) && !InfieldFly(play)) || play.batter.runsTo != Plays::Base::None)
        all.push_back(0);
    for (int base = 1; base <= 3; ++base)
        if (RunnerOn(play, base))
            all.push_back(base);
    return all;
}

bool LeftBase(const Play& play, Start who) {
    return OffBase(play, who);
}

/// True when the ball is left in foul ground: a foul spot, or a spot on a line.
bool FoulSide(const Play& play) {
    if (play.hit.location == Plays::Spot::None)
        return false;
    const Plays::SpotPlace& spot = Plays::PlaceOf(play.hit.location);
    return spot.area == SpotArea::Foul || spot.angle < 5 || spot.angle > 85;
}

} // namespace

Resolution Resolve(const Play& play, const PlayOutcome& o) {
    Resolution res;
    const bool inPlay = InPlay(play);
    const bool air = AirBall(play);
    const bool playerHasBall = play.hit.fielder == play.player;
    res.ballLeft = playerHasBall && LeavesBall(o.action);
    if (res.ballLeft && o.action == Action::LetGo && o.fielder != Plays::Fielder::None &&
        o.fielder != play.player)
        res.takenBy = o.fielder;
    res.batterOutByRule = InfieldFly(play);
    const bool someoneTakesIt = !res.ballLeft || res.takenBy != Plays::Fielder::None;
    // An air ball is caught when somebody takes it, the outcome has the out it makes (an
    // infield fly's batter is out anyway) and the play says it is a catch: the player catches
    // it, it is a pop-up, a runner tags up on it, or an infielder takes it. A drive to the
    // outfield that runners run on is a hit.
    bool catchable =
        o.action == Action::Catch || play.hit.kind == HitKind::PopUp || InfieldFly(play);
    for (const auto& r : play.runners)
        catchable = catchable || r.start == RunnerStart::TagUp || r.start == RunnerStart::LeftEarly;
    if (play.hit.location != Plays::Spot::None)
        catchable = catchable || Plays::PlaceOf(play.hit.location).area != SpotArea::Outfield;
    res.caught = air && someoneTakesIt && catchable && (o.outsMade >= 1 || res.batterOutByRule);
    res.foul = inPlay && res.ballLeft && res.takenBy == Plays::Fielder::None &&
               o.action == Action::LetGo && FoulSide(play) && o.outsMade == 0 && o.runsScored == 0;
    const std::vector<Start> everyone = Participants(play);
    const int base = BaseOrder(o.base);

    std::vector<Out> candidates;
    auto add = [&](Out out) {
        const bool taken = std::any_of(candidates.begin(), candidates.end(),
                                       [&](const Out& c) { return c.who == out.who; });
        if (!taken && std::find(everyone.begin(), everyone.end(), out.who) != everyone.end())
            candidates.push_back(out);
    };
    // Forces hold only while the ball is on the ground.
    auto forcedTo = [&](Start who) { return res.caught ? 0 : ForcedTo(play, who); };

    // The batter is out first when the ball is caught.
    if (res.caught)
        add({0, 0, false, true});

    // The out the player's action aims at.
    if (base > 0) {
        const int named = FieldGeometry::RunnerStart(o.runner);
        if (named >= 0) {
            const bool forced = forcedTo(named) == base && o.action != Action::Tag;
            add({named, base, forced, false});
        } else if (o.action == Action::Tag) {
            // A tag at a base without a named runner: whoever heads there.
        }
        if (named < 0) {
            for (Start who : everyone)
                if (forcedTo(who) == base && o.action != Action::Tag)
                    add({who, base, true, false});
            for (Start who : everyone)
                if (who < base && Target(play, who) >= base && !(who == 0 && res.caught))
                    add({who, base, false, false});
            if (air && base <= 3 && LeftBase(play, base))
                add({base, base, false, false}); // doubled off his base
        }
    } else if (o.action == Action::Tag) {
        const int named = FieldGeometry::RunnerStart(o.runner);
        if (named >= 0)
            add({named, 0, false, false});
    }
    // Then the batter at first (the back end of a double play), unless the ball went to the
    // outfield and he runs on past first: on a hit he has first long before any throw ...
    const bool batterPastFirst = play.hit.location != Plays::Spot::None &&
                                 Plays::PlaceOf(play.hit.location).area == SpotArea::Outfield &&
                                 !res.caught && Target(play, 0) >= 2;
    if (!res.caught && inPlay && Target(play, 0) >= 1 && !batterPastFirst)
        add({0, 1, true, false});
    // ... runners doubled off after a catch ...
    if (res.caught)
        for (int b = 3; b >= 1; --b)
            if (LeftBase(play, b))
                add({b, b, false, false});
    // ... other forced runners, lead first, then anyone else where he heads.
    for (auto it = everyone.rbegin(); it != everyone.rend(); ++it)
        if (forcedTo(*it) > 0 && !(*it == 0 && batterPastFirst))
            add({*it, forcedTo(*it), true, false});
    // ... a runner caught off the base the throw goes to, then anyone else where he heads.
    if (!air && base > 0 && base <= 3 && RunnerOn(play, base))
        add({base, base, false, false});
    for (auto it = everyone.rbegin(); it != everyone.rend(); ++it)
        add({*it, std::max(Target(play, *it), 1), false, false});

    const std::size_t wanted = static_cast<std::size_t>(std::max(o.outsMade, 0));
    const std::size_t runs = static_cast<std::size_t>(std::max(o.runsScored, 0));
    const auto headsHome = [&](Start who) { return Target(play, who) == 4; };
    // The outs in the order above, then the runs: the lead runners who are not out, those
    // running home first. Sparing the runners who head home (when they are not forced) leaves
    // them to make the outcome's runs.
    const auto choose = [&](bool spareHomeBound) {
        res.outs.clear();
        res.scorers.clear();
        for (std::size_t i = 0; i < candidates.size() && res.outs.size() < wanted; ++i) {
            Out out = candidates[i];
            if (spareHomeBound && headsHome(out.who) && !out.force)
                continue;
            // Putting out a runner behind him (the batter first of all) takes his force away:
            // he is out only by a tag.
            for (const Out& earlier : res.outs)
                if (earlier.who < out.who)
                    out.force = false;
            res.outs.push_back(out);
        }
        res.missingOuts = static_cast<int>(wanted - res.outs.size());
        std::vector<Start> scorers;
        for (int pass = 0; pass < 2; ++pass)
            for (auto it = everyone.rbegin(); it != everyone.rend(); ++it) {
                const Start who = *it;
                if (res.IsOut(who) ||
                    std::find(scorers.begin(), scorers.end(), who) != scorers.end())
                    continue;
                if ((pass == 0) == headsHome(who))
                    scorers.push_back(who);
            }
        for (std::size_t i = 0; i < scorers.size() && res.scorers.size() < runs; ++i)
            res.scorers.push_back(scorers[i]);
        res.missingRuns = static_cast<int>(runs - res.scorers.size());
    };
    choose(false);
    // A run made by a runner who was not heading home while one who was is put out reads the
    // outcome backwards (the cut-off that lets the lead run score to get the trailing runner):
    // put out the others instead when they can make the outs.
    const bool runByTrailer = std::any_of(res.scorers.begin(), res.scorers.end(),
                                          [&](Start who) { return !headsHome(who); });
    const bool leadOut = std::any_of(res.outs.begin(), res.outs.end(),
                                     [&](const Out& out) { return headsHome(out.who); });
    if (runByTrailer && leadOut) {
        const Resolution before = res;
        choose(true);
        if (res.missingOuts > before.missingOuts || res.missingRuns > before.missingRuns)
            res = before;
    }
    return res;
}

std::vector<std::string> Contradictions(const Play& play) {
    std::vector<std::string> out;
    const bool air = AirBall(play);
    int baseline = play.outcomes.empty() ? 0 : 3;
    for (const auto& o : play.outcomes)
        baseline = std::min(baseline, o.outsMade);
    for (std::size_t i = 0; i < play.outcomes.size(); ++i) {
        const PlayOutcome& o = play.outcomes[i];
        const std::string place =
            "outcome " + std::to_string(i) + " (" + std::string(Plays::NameOf(o.action)) +
            (o.base == Plays::Base::None ? "" : " " + std::string(Plays::NameOf(o.base))) + ")";
        const Resolution res = Resolve(play, o);
        const int base = BaseOrder(o.base);

        const int before = play.outs + (res.batterOutByRule ? 1 : 0);
        if (before + o.outsMade > 3)
            out.push_back(place + ": makes " + std::to_string(o.outsMade) + " outs with " +
                          std::to_string(before) + " out already, beyond three");
        if (res.missingOuts > 0)
            out.push_back(place + ": makes " + std::to_string(o.outsMade) + " outs, but only " +
                          std::to_string(res.outs.size()) +
                          " of the batter and runners can be put out");
        if (res.missingRuns > 0)
            out.push_back(place + ": scores " + std::to_string(o.runsScored) + " runs, but only " +
                          std::to_string(res.scorers.size()) +
                          " of the batter and runners are left to score");

        // A touch of the base is an out only where a force is on, or where a runner who left
        // on a caught ball has to go back; a throw that makes an out needs a runner there.
        // Both rules judge the player's own play with the ball (a batted ball he takes, or the
        // throw he takes on a pitch not in play): when another fielder has a batted ball, the
        // outs of the play may be his. A caught ball's out is the batter's.
        // Outs that every option makes come from the rest of the play (a teammate's tag, say),
        // not from this choice.
        const bool ownBall = play.hit.fielder == play.player || !InPlay(play);
        const int beyondCatch = o.outsMade - std::max(res.caught ? 1 : 0, baseline);
        if (o.action == Action::StepOnBase && ownBall && beyondCatch >= 1 && base > 0) {
            bool force = false;
            if (InPlay(play) && !res.caught)
                for (Start who = 0; who <= 3; ++who)
                    force = force || ForcedTo(play, who) == base;
            const bool doubleOff = air && base <= 3 && LeftBase(play, base) && res.caught;
            if (!force && !doubleOff)
                out.push_back(place + ": steps on " + std::string(Plays::NameOf(o.base)) +
                              " for an out, but no runner is forced there" +
                              (air ? " and none is off that base after a catch" : ""));
        }
        if (o.action == Action::Throw && ownBall && base > 0 && beyondCatch >= 1) {
            bool someone = RunnerOn(play, base <= 3 ? base : 0) && base <= 3;
            for (Start who = 0; who <= 3 && !someone; ++who)
                someone =
                    (who == 0 || RunnerOn(play, who)) && who < base && Target(play, who) >= base;
            if (!someone)
                out.push_back(place + ": throws to " + std::string(Plays::NameOf(o.base)) +
                              " for an out, but no runner is on, forced to or heading for it");
        }
        // No run counts when the third out is a force out or the batter's.
        if (before + o.outsMade == 3 && o.runsScored > 0 && !res.outs.empty()) {
            const Out& last = res.outs.back();
            if (last.who == 0 || last.force)
                out.push_back(
                    place + ": scores " + std::to_string(o.runsScored) +
                    (o.runsScored == 1 ? " run" : " runs") + ", but the third out is " +
                    (last.who == 0 ? std::string("the batter's") : std::string("a force out")) +
                    ", so no run counts");
        }
    }
    return out;
}

} // namespace Games::Pennantia::PlayRules
