/*
 * Converts between play time and scene time through a list of linear pieces, each with its start
 * on both clocks and its rate. Make builds the list, and Of calls it again at a higher pace while
 * the scene is too long. ToScene and ToPlay search the same list, relying on both starts rising
 * along it.
 */
#include "game/plays/scene_warp.hpp"

#include <algorithm>

namespace Games::Pennantia::Plays {

TimeWarp TimeWarp::Make(float pace, const std::vector<float>& slowAt) {
    // The slow windows, merged where they overlap.
    std::vector<std::pair<float, float>> windows;
    std::vector<float> at = slowAt;
    // Merging looks only at the last window, so the times must rise: 1.0 and 1.3 give 0.85 to 1.2
    // and 1.15 to 1.5, joined as 0.85 to 1.5.
    std::sort(at.begin(), at.end());
    for (float t : at) {
        const float a = std::max(0.0f, t - kSlowBefore), b = t + kSlowAfter;
        if (!windows.empty() && a <= windows.back().second)
            windows.back().second = std::max(windows.back().second, b);
        else
            windows.emplace_back(a, b);
    }
    TimeWarp w;
    w.pace_ = pace;
    w.pieces_.push_back({0, 0, pace});
    const auto add = [&](float play, float rate) {
        const Piece& last = w.pieces_.back();
        const float scene = last.scene + (play - last.play) / last.rate;
        // A window starting at 0 changes the first piece's rate instead of adding a piece of no
        // length.
        if (play <= last.play + 1e-6f)
            w.pieces_.back().rate = rate;
        else
            w.pieces_.push_back({play, scene, rate});
    };
    for (auto [a, b] : windows) {
        add(a, kSlowPace);
        add(b, pace);
    }
    return w;
}

TimeWarp TimeWarp::Of(const PlayTimeline& timeline) {
    std::vector<float> slowAt;
    for (const KeyMoment& k : timeline.keyMoments)
        if (k.t >= 0 && k.t <= timeline.end)
            slowAt.push_back(k.t);
    float pace = kPace;
    TimeWarp w = Make(pace, slowAt);
    // Too long a scene runs faster as a whole; the slow-downs keep their share of it.
    for (int i = 0; i < 12 && w.ToScene(timeline.end) > kLongestScene; ++i) {
        // Only the pace between windows rises, to about 4.7 at most; the windows stay at
        // kSlowPace.
        pace *= 1.12f;
        w = Make(pace, slowAt);
    }
    return w;
}

float TimeWarp::ToScene(float playTime) const {
    // A time before 0 matches no piece and extends the first one backwards.
    const Piece* piece = &pieces_.front();
    for (const Piece& p : pieces_)
        if (p.play <= playTime)
            piece = &p;
    return piece->scene + (playTime - piece->play) / piece->rate;
}

float TimeWarp::ToPlay(float sceneTime) const {
    const Piece* piece = &pieces_.front();
    for (const Piece& p : pieces_)
        if (p.scene <= sceneTime)
            piece = &p;
    return piece->play + (sceneTime - piece->scene) * piece->rate;
}

std::vector<float> TimeWarp::BreaksWithin(float a, float b) const {
    std::vector<float> out;
    for (const Piece& p : pieces_)
        if (p.play > a + 1e-5f && p.play < b - 1e-5f)
            out.push_back(p.play);
    return out;
}

} // namespace Games::Pennantia::Plays
