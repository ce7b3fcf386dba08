/*
 * Draws a play as one PNG by running its scenes offscreen on a manual clock and keeping the render
 * system's draw list at chosen moments. MomentsOf turns a timeline into those moments; Write plays
 * the introduction and then the answers in one instantiated copy, collects a list per moment, and
 * lays the lists out on a second, larger backend. Frames are kept as drawing commands, so pixels
 * are made only once, for the finished sheet. The runtime, renderer and audio built by the
 * constructor serve every Write call, which is why Write destroys its copy before it returns.
 */
#include "tools/playrender/contact_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <variant>

#include "engine/audio/sdl/audio_output.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "game/plays/scene_warp.hpp"
#include "game/quiz/question_visual_player.hpp"

namespace Games::Pennantia::Plays {

namespace {

// Seconds per step of the manual clock. Write adds the same amount to its own scene time after
// each step, so the two agree only while both use this constant.
constexpr float kStep = 0.02f;
constexpr int kGap = 8;
constexpr int kStripLabel = 34;
constexpr int kCaption = 22;
constexpr int kTitle = 44;
const engine::Color kNavy{0.106f, 0.165f, 0.290f, 1};
const engine::Color kChalk{0.980f, 0.980f, 0.969f, 1};
const engine::Color kGold{0.949f, 0.698f, 0.200f, 1};

// The switch has no default, so a compiler can warn when a new kind lacks a caption. The empty
// string after it serves values outside the enumeration.
const char* Caption(PlayEventKind kind) {
    switch (kind) {
    case PlayEventKind::Pitch:
        return "pitch";
    case PlayEventKind::Contact:
        return "contact";
    case PlayEventKind::Bounce:
        return "bounce";
    case PlayEventKind::Catch:
        return "catch";
    case PlayEventKind::Field:
        return "fielded";
    case PlayEventKind::Release:
        return "throw";
    case PlayEventKind::Receive:
        return "taken";
    case PlayEventKind::Force:
        return "force";
    case PlayEventKind::Tag:
        return "tag";
    case PlayEventKind::Appeal:
        return "appeal";
    case PlayEventKind::Safe:
        return "safe";
    case PlayEventKind::Scores:
        return "scores";
    case PlayEventKind::NoRun:
        return "no run";
    case PlayEventKind::Foul:
        return "foul";
    case PlayEventKind::InfieldFly:
        return "infield fly";
    case PlayEventKind::Overthrow:
        return "overthrow";
    }
    return "";
}

/// Moves every command of a frame's list by (dx, dy) into the sheet's list.
void Append(engine::DrawList& sheet, const engine::DrawList& frame, float dx, float dy) {
    // Only the corner moves; width and height stay, so frames are placed at their drawn size.
    const auto shift = [&](engine::Rect r) {
        return engine::Rect{r.x + dx, r.y + dy, r.width, r.height};
    };
    // A pivot is held in the same coordinates as the rectangle and has to move with it, or a
    // rotated item would turn about a point in the wrong cell. A command without a pivot stays
    // without one.
    const auto shiftPivot = [&](std::optional<engine::Vec2>& p) {
        if (p)
            *p = {p->x + dx, p->y + dy};
    };
    for (const engine::DrawCommand& command : frame.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // The visited command is const, so each branch shifts a copy and adds that to the
                // sheet.
                if constexpr (std::is_same_v<T, engine::RectCommand>) {
                    T m = c;
                    m.rect = shift(m.rect);
                    shiftPivot(m.pivot);
                    sheet.add(std::move(m));
                } else if constexpr (std::is_same_v<T, engine::SpriteCommand>) {
                    T m = c;
                    m.rect = shift(m.rect);
                    shiftPivot(m.pivot);
                    sheet.add(std::move(m));
                } else if constexpr (std::is_same_v<T, engine::TextCommand>) {
                    T m = c;
                    m.box = shift(m.box);
                    shiftPivot(m.pivot);
                    sheet.add(std::move(m));
                } else if constexpr (std::is_same_v<T, engine::PushClipCommand>) {
                    // Clip rectangles need the same shift; left in place they would cut away
                    // everything drawn in any cell but the one they happen to cover.
                    sheet.pushClip(shift(c.rect));
                } else {
                    // Whatever the branches above do not name is taken for the end of a clip, so a
                    // further command type needs a branch of its own before this one.
                    sheet.popClip();
                }
            },
            command);
    }
}

// Text is set on one line without wrapping, and the clip cuts what runs past the box, so a long
// question cannot spill into the neighbouring cell.
void Label(engine::DrawList& list, const std::string& text, engine::Rect box, int size,
           engine::Color colour, bool bold = false) {
    engine::TextStyle style;
    style.fontSize = size;
    style.fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    style.verticalAlign = engine::VerticalAlign::Middle;
    style.wrap = false;
    list.pushClip(box);
    list.text(text, box, style, colour);
    list.popClip();
}

} // namespace

ContactSheet::ContactSheet() {
    runtime_ = std::make_unique<engine::Runtime>(std::make_shared<engine::ManualClock>(kStep));
    frames_ =
        std::make_unique<engine::OffscreenBackend>(engine::PixelSize{kFrameWidth, kFrameHeight});
    render_ = std::make_unique<engine::RenderSystem>(*runtime_, *frames_);
    render_->setDrawEveryFrame(false);
    audio_ = std::make_unique<engine::AudioOutput>(*runtime_, engine::AudioOutput::Device::Null);
    engine::Object& cameraObject = runtime_->scene().createObject("Camera");
    cameraObject.transform().localPosition = {0, 0, -10};
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = 3;
    camera.backgroundColor = {0.180f, 0.490f, 0.196f, 1};
}

// Defined here because the header only forward-declares the engine types, and unique_ptr needs
// them complete to delete them. Members go in reverse order of declaration, so the runtime
// outlives the renderer and audio that were built on it.
ContactSheet::~ContactSheet() = default;

// Gathers candidate moments, sorts them, drops those too close together and then caps their
// number. All times are scene seconds, after TimeWarp has mapped the timeline's own seconds.
std::vector<ContactSheet::Moment> ContactSheet::MomentsOf(const PlayTimeline& tl, bool intro) {
    const TimeWarp warp = TimeWarp::Of(tl);
    const float end = warp.ToScene(tl.end);
    std::vector<Moment> all{{0, intro ? "before the pitch" : "the decision"}};
    for (const PlayEvent& e : tl.events) {
        // Seconds by which the frame trails the event. The delay is added after the warp, so it
        // counts in scene time whatever the warp does around the event.
        float after = 0.05f;
        switch (e.kind) {
        case PlayEventKind::Pitch:
        case PlayEventKind::Bounce:
        case PlayEventKind::Receive:
            continue;
        case PlayEventKind::Contact:
            after = 0.25f;
            break;
        case PlayEventKind::Force:
        case PlayEventKind::Tag:
        case PlayEventKind::Appeal:
        case PlayEventKind::Safe:
        case PlayEventKind::Scores:
        case PlayEventKind::NoRun:
        case PlayEventKind::Foul:
            after = 0.3f;
            break;
        default:
            break;
        }
        // The delay may not carry a frame past the scene's end: an event at 4.9 with 0.3 added and
        // an end at 5.0 is taken at 5.0.
        all.push_back({std::min(warp.ToScene(e.t) + after, end), Caption(e.kind)});
    }
    // The top of every batted ball's flight.
    for (const BallLeg& leg : tl.ball)
        if (leg.kind == BallLegKind::Batted && leg.peak > 12) {
            // The highest point is found by sampling 21 evenly spaced times, both ends included; a
            // leg of 4.6 s is looked at every 0.23 s. Equal heights keep the earlier time. Legs
            // that peak at 12 or lower get no frame.
            float top = leg.t0, best = -1;
            for (int k = 0; k <= 20; ++k) {
                const float t = leg.t0 + (leg.t1 - leg.t0) * static_cast<float>(k) / 20;
                if (leg.HeightAt(t) > best) {
                    best = leg.HeightAt(t);
                    top = t;
                }
            }
            all.push_back({warp.ToScene(top), "in the air"});
        }
    // An answer's last frame lies 1.2 s beyond its timeline; an introduction's lies exactly on its
    // end.
    const float last = intro ? end : end + 1.2f;
    all.push_back({last, intro ? "the decision" : "the end"});
    // A stable sort keeps equal times in the order they were added, so an event clamped to an
    // introduction's end stays in front of the closing entry, which was added last.
    std::stable_sort(all.begin(), all.end(),
                     [](const Moment& a, const Moment& b) { return a.sceneTime < b.sceneTime; });
    std::vector<Moment> kept;
    for (const Moment& m : all) {
        // The distance is measured from the last moment kept, not the last one seen: of 1.0, 1.1
        // and 1.25 the second is dropped and the third stays. The closing moment is never lost;
        // when it is too close it replaces the one before it.
        if (!kept.empty() && m.sceneTime < kept.back().sceneTime + 0.2f) {
            if (&m == &all.back())
                kept.back() = m;
            continue;
        }
        kept.push_back(m);
    }
    // Picks evenly spaced indexes with the first and last included. Ten moments cut to seven give
    // 0, 1.5, 3, 4.5, 6, 7.5 and 9, rounded to 0, 2, 3, 5, 6, 8 and 9. With more moments than
    // frames the spacing exceeds one, so no index comes up twice.
    if (static_cast<int>(kept.size()) > kMostFrames) {
        std::vector<Moment> fewer;
        for (int i = 0; i < kMostFrames; ++i)
            fewer.push_back(kept[static_cast<std::size_t>(
                std::lround(static_cast<double>(i) * static_cast<double>(kept.size() - 1) /
                            (kMostFrames - 1)))]);
        kept = std::move(fewer);
    }
    return kept;
}

// The scene's root object must carry a QuestionVisualPlayer, and the scene should come from the
// same simulated play, because the moments are worked out from the play while the pictures come
// from the scene.
bool ContactSheet::Write(const std::string& title, const engine::Template& scene,
                         const SimulatedPlay& simulated, const std::vector<std::string>& labels,
                         const std::string& file) {
    // moments and frames run in parallel: frames[i] is the picture taken for moments[i], and the
    // layout relies on that to pair captions with pictures.
    struct Strip {
        std::string label;
        std::vector<Moment> moments;
        std::vector<engine::DrawList> frames;
    };
    std::vector<Strip> strips;
    strips.push_back(
        {labels.empty() ? "Introduction" : labels[0], MomentsOf(simulated.intro, true), {}});
    // labels[0] belongs to the introduction, so answer i reads labels[i + 1]. An answer without a
    // label is named by its index, counted from 0.
    for (std::size_t i = 0; i < simulated.answers.size(); ++i)
        strips.push_back({i + 1 < labels.size() ? labels[i + 1] : "Answer " + std::to_string(i),
                          MomentsOf(simulated.answers[i], false),
                          {}});

    // Play the scenes one after another in one copy, taking the frames.
    engine::Object& copy = engine::instantiate(scene, engine::Vec3{0, 0, 0});
    auto* player = copy.getComponent<QuestionVisualPlayer>();
    runtime_->steps(1);
    for (std::size_t s = 0; s < strips.size(); ++s) {
        // The callback shares ownership of the flag, so the flag still exists if the player calls
        // back after this loop has moved on or given up.
        auto done = std::make_shared<bool>(false);
        if (s == 0)
            player->ShowInitialVisualTimeline([done] { *done = true; });
        else
            player->ShowAnswerVisualTimeline(static_cast<std::int32_t>(s - 1),
                                             [done] { *done = true; });
        float now = 0;
        std::size_t next = 0;
        Strip& strip = strips[s];
        // The frame of the start is the one drawn in the frame the scene starts.
        for (int frame = 0; frame < 2000 && next < strip.moments.size(); ++frame) {
            runtime_->steps(1);
            // Half a step of tolerance picks the nearest step: a moment at 0.305 is taken when now
            // is 0.30. Several moments may share one frame, and once the scene has reported its
            // end all that remain take the current one, so a scene shorter than its last moment
            // still fills its strip.
            while (next < strip.moments.size() &&
                   (strip.moments[next].sceneTime <= now + kStep / 2 || *done)) {
                strip.frames.push_back(render_->drawList());
                ++next;
            }
            now += kStep;
        }
        // Runs the scene out to its callback, so the next one starts from a finished state. The
        // limit of 2000 steps, 40 s of scene time, keeps a scene that never reports its end from
        // hanging the tool.
        for (int frame = 0; frame < 2000 && !*done; ++frame)
            runtime_->steps(1);
        if (!*done) {
            std::fprintf(stderr, "playrender: %s: scene %zu never ends\n", title.c_str(), s);
            // Both ways out destroy the copy and step once, so that the next Write does not play
            // beside a leftover scene.
            copy.destroy();
            runtime_->steps(1);
            return false;
        }
    }
    copy.destroy();
    runtime_->steps(1);

    // Lay the sheet out.
    const int cell = kFrameWidth + kGap;
    // The width always allows for the full number of frames: 8 + 7 * 440 = 3088 pixels. A row
    // takes 34 + 328 + 22 + 8 = 392, so a sheet with four strips is 44 + 4 * 392 + 8 = 1620 high.
    const int width = kGap + kMostFrames * cell;
    const int rowHeight = kStripLabel + kFrameHeight + kCaption + kGap;
    const int height = kTitle + static_cast<int>(strips.size()) * rowHeight + kGap;
    engine::OffscreenBackend sheetBackend({width, height});
    engine::DrawList sheet;
    sheet.rect({0, 0, static_cast<float>(width), static_cast<float>(height)}, kNavy);
    Label(sheet, title, {12, 4, static_cast<float>(width - 24), kTitle - 8}, 24, kChalk, true);
    for (std::size_t s = 0; s < strips.size(); ++s) {
        const Strip& strip = strips[s];
        const float top = static_cast<float>(kTitle + static_cast<int>(s) * rowHeight);
        // The marker is plain text in the label, written by the caller; changing its spelling
        // there loses the gold colour here.
        Label(sheet, strip.label, {12, top, static_cast<float>(width - 24), kStripLabel}, 22,
              strip.label.find("(right)") != std::string::npos ? kGold : kChalk, true);
        for (std::size_t f = 0; f < strip.frames.size(); ++f) {
            const float x = static_cast<float>(kGap + static_cast<int>(f) * cell);
            const float y = top + kStripLabel;
            Append(sheet, strip.frames[f], x, y);
            // snprintf cuts a caption that does not fit and still terminates it.
            char caption[96];
            std::snprintf(caption, sizeof caption, "%.1f s  %s", strip.moments[f].sceneTime,
                          strip.moments[f].caption.c_str());
            Label(sheet, caption, {x + 4, y + kFrameHeight, kFrameWidth - 8, kCaption}, 16, kChalk);
        }
    }
    sheetBackend.beginFrame(kNavy);
    sheetBackend.draw(sheet);
    // The result is held until after present, so a failed save still closes the frame that was
    // begun.
    const bool saved = sheetBackend.saveScreenshot(file);
    sheetBackend.present();
    if (!saved)
        std::fprintf(stderr, "playrender: could not write %s\n", file.c_str());
    return saved;
}

} // namespace Games::Pennantia::Plays
