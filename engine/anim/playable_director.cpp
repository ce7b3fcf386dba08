/*
 * Plays a timeline on the scene: it writes track values to target objects and fires events and
 * sounds as their times are passed. play() takes shared hold of the asset, and bind() turns its
 * tracks into curves and its events and sounds into one cue list sorted by time. Each Animate
 * phase, advance() moves the time, has evaluate() write the pose and then fire() run the cues in
 * the step just covered. Hooks and cues may stop or restart the director in the middle of this, so
 * every play, stop and finish raises generation_, and running code compares it with a saved value
 * before going on.
 */
#include "engine/anim/playable_director.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"

namespace engine {
namespace {

/// Sets (or only looks for) the Color field named "color" among a component's fields. The
/// colour's four floats are visited in order inside its array; every other field is skipped.
class ColorFieldAccess : public FieldVisitor {
public:
    /// values: four channels, or one (the alpha) with alphaOnly; nullptr only looks.
    ColorFieldAccess(const float* values, bool alphaOnly)
        : values_(values), alphaOnly_(alphaOnly) {}

    bool found() const { return found_; }

    bool reading() const override { return true; }
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, std::int32_t&) override {}
    // Floats outside the colour array are ignored. Inside it, channel_ counts the floats visited:
    // in alpha-only mode the first three pass unchanged and the fourth takes values_[0].
    void visit(std::string_view, float& value) override {
        if (!inColor_)
            return;
        if (values_) {
            if (!alphaOnly_)
                value = values_[channel_];
            else if (channel_ == 3)
                value = values_[0];
        }
        ++channel_;
    }
    void visit(std::string_view, double&) override {}
    void visit(std::string_view, std::string&) override {}
    void visitEnum(std::string_view, std::int64_t&, const EnumTable&) override {}
    void visitRef(std::string_view, RefBase&) override {}
    void visitAsset(std::string_view, AssetRefBase&) override {}
    bool beginRecord(std::string_view) override { return false; }
    void endRecord() override {}
    bool beginArray(std::string_view name, std::size_t& size) override {
        // Requiring exactly four elements keeps channel_ within the four values supplied. Once a
        // colour has been found, a second array of that name is refused.
        if (found_ || name != "color" || size != 4)
            return false;
        inColor_ = true;
        channel_ = 0;
        return true;
    }
    void endArray() override {
        inColor_ = false;
        found_ = true;
    }

private:
    // Not owned; the caller's array must outlive the visit.
    const float* values_;
    bool alphaOnly_;
    bool inColor_ = false;
    bool found_ = false;
    std::size_t channel_ = 0;
};

Component* componentNamed(Object& o, const std::string& type) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        // Accepts either the registered type name or the component's own typeName(). The first
        // match in component order wins, and null means none matched.
        if (TypeRegistry::nameOf(c) == type || c.typeName() == type)
            return &c;
    }
    return nullptr;
}

// Works on a copy, so the shared asset keeps its authored order. The stable sort leaves keys at
// equal times in that order, which decides the direction of a jump there.
std::vector<TimelineKey> sortedKeys(const TimelineTrack& t) {
    std::vector<TimelineKey> keys = t.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
    return keys;
}

/// One channel of a track as an AnimationCurve: straight lines between keys (Linear: each
/// key's tangents are the slopes of its neighbouring intervals) or the authored tangents.
AnimationCurve channelCurve(const std::vector<TimelineKey>& keys, std::size_t c,
                            TimelineInterpolation mode) {
    std::vector<Keyframe> out;
    out.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        Keyframe f;
        f.time = keys[k].time;
        f.value = keys[k].value.at(c);
        if (mode == TimelineInterpolation::Linear) {
            // Expects keys sorted by time. For values 0, 4, 4 at times 0, 2, 3 the middle key gets
            // an in-tangent of 2 and an out-tangent of 0. Keys at equal times keep a tangent of 0,
            // which avoids a division by zero.
            if (k > 0 && keys[k].time > keys[k - 1].time)
                f.inTangent =
                    (keys[k].value[c] - keys[k - 1].value[c]) / (keys[k].time - keys[k - 1].time);
            if (k + 1 < keys.size() && keys[k + 1].time > keys[k].time)
                f.outTangent =
                    (keys[k + 1].value[c] - keys[k].value[c]) / (keys[k + 1].time - keys[k].time);
        } else {
            // An empty tangent list is allowed and means flat tangents.
            f.inTangent = keys[k].inTangent.empty() ? 0.0f : keys[k].inTangent.at(c);
            f.outTangent = keys[k].outTangent.empty() ? 0.0f : keys[k].outTangent.at(c);
        }
        out.push_back(f);
    }
    // The constructor throws for non-finite times or values and for NaN tangents; bind() catches
    // that and skips the track.
    return AnimationCurve(std::move(out));
}

double safeDuration(const TimelineAsset* t) {
    // A missing asset and a negative, infinite or NaN duration all count as 0, so the time
    // arithmetic in advance() works with a finite end.
    if (!t || !std::isfinite(t->duration) || t->duration < 0)
        return 0;
    return t->duration;
}

std::string propertyName(TimelineProperty p) {
    return std::string(enumTable<TimelineProperty>().nameOf(static_cast<std::int64_t>(p)));
}

} // namespace

PlayableDirector::~PlayableDirector() {
    // Normally onDisable has left the Animate phase already. A runtime tears its scene down
    // (onDisable) before it goes, so one still held here is alive.
    unregisterSystem();
}

void PlayableDirector::visitFields(FieldVisitor& v) {
    field(v, "timeline", timeline);
    field(v, "wrapMode", wrapMode);
    field(v, "playOnAwake", playOnAwake);
}

double PlayableDirector::duration() const {
    // The asset taken by play() comes before the field, so assigning another timeline during a
    // play does not move the end of the running one.
    if (playing_)
        return safeDuration(playing_.get());
    return timeline ? safeDuration(&timeline.get()) : 0;
}

void PlayableDirector::onEnable() {
    // Registration has to come first: play() may switch this object off through an Active track,
    // and the onDisable() that follows must find the registration in order to remove it.
    registerSystem();
    if (playOnAwake)
        play();
}

void PlayableDirector::onDisable() {
    // Stopping raises generation_, which ends an evaluate() or fire() loop that may have led here.
    stop();
    unregisterSystem();
}

void PlayableDirector::registerSystem() {
    if (runtime_ || !(runtime_ = runtime()))
        return;
    runtime_->addSystem(FramePhase::Animate, this);
}

void PlayableDirector::unregisterSystem() {
    if (!runtime_)
        return;
    runtime_->removeSystem(this);
    runtime_ = nullptr;
}

void PlayableDirector::runPhase(FramePhase phase) {
    if (phase == FramePhase::Animate)
        advance(Time::state().deltaTime);
}

// -- Playing

void PlayableDirector::play() {
    if (playing())
        return;
    // tracks_ and cues_ hold raw pointers into this asset, so it is held for as long as they may
    // be used.
    playing_ = timeline ? timeline.shared() : nullptr;
    bind();
    state_ = PlayState::Playing;
    time_ = 0;
    // advance() ignores the frame stored here, so the pose at time 0 lasts for the whole starting
    // frame.
    playFrame_ = Time::frameCount();
    ++plays_;
    const std::uint64_t generation = ++generation_;
    evaluate(0);
    if (generation != generation_)
        return;
    // The lower bound of fire() is exclusive. Starting from minus infinity lets cues at time 0
    // through, which a start of 0 would leave out.
    fire(-std::numeric_limits<double>::infinity(), 0);
    // A timeline without length ends here at once in mode None, after its cues at 0 have fired.
    if (generation == generation_ && wrapMode == DirectorWrapMode::None &&
        duration() <= kTimeTolerance)
        finish();
}

void PlayableDirector::stop() {
    // Only the director's own state is reset; the targets keep the values last written to them.
    state_ = PlayState::Stopped;
    time_ = 0;
    ++generation_;
}

void PlayableDirector::finish() {
    // Unlike stop(), this leaves time_ where playback ended.
    state_ = PlayState::Stopped;
    ++generation_;
}

void PlayableDirector::advance(double seconds) {
    // A director on its way out (destroyed this frame) fires nothing more.
    if (!playing() || playFrame_ == Time::frameCount() || destroyPending())
        return;
    // A negative or NaN step counts as no time passed.
    if (!(seconds > 0))
        seconds = 0;
    const double end = duration();
    const std::uint64_t generation = generation_;
    const double from = time_;
    const double to = from + seconds;
    // A step that lands within the tolerance of the end counts as reaching it, so rounding cannot
    // cost an extra frame.
    if (to < end - kTimeTolerance) {
        time_ = to;
        evaluate(to);
        if (generation == generation_)
            fire(from, to);
        return;
    }
    switch (wrapMode) {
    case DirectorWrapMode::None:
    case DirectorWrapMode::Hold:
        // Without this return, a held director would write the final pose again every frame.
        if (wrapMode == DirectorWrapMode::Hold && from >= end - kTimeTolerance)
            return; // already held at the end
        time_ = end;
        evaluate(end);
        if (generation != generation_)
            return;
        // The window closes at the end and not at the full step, so cues authored beyond the
        // duration do not fire.
        fire(from, end);
        if (generation == generation_ && wrapMode == DirectorWrapMode::None)
            finish();
        return;
    case DirectorWrapMode::Loop: {
        // Also keeps fmod below from dividing by a zero length.
        if (end <= kTimeTolerance) {
            // Nothing to loop over: stays at 0, what lies at 0 fired when it started.
            return;
        }
        // The rest of this pass, then whole passes skipped by a long step (at most a few
        // dozen, so a tiny loop cannot stall the frame), then the start of the new pass.
        fire(from, end);
        // With a length of 2, a start at 1.5 and a step of 5, the rest is 4.5. Two whole passes
        // fire and leave 0.5, which becomes the new time. Skipped passes only fire cues; the pose
        // is written once, at the final time.
        double rest = to - end;
        for (int passes = 0; rest >= end - kTimeTolerance && passes < 32; ++passes) {
            if (generation != generation_)
                return;
            fire(-std::numeric_limits<double>::infinity(), end);
            rest -= end;
        }
        if (generation != generation_)
            return;
        // The tolerance can leave the rest slightly below zero, hence the max. The fmod matters
        // when the limit of 32 passes stopped the loop with more than one length left.
        rest = std::fmod(std::max(rest, 0.0), end);
        time_ = rest;
        evaluate(rest);
        if (generation != generation_)
            return;
        fire(-std::numeric_limits<double>::infinity(), rest);
        return;
    }
    }
}

// -- Binding and evaluating

void PlayableDirector::bind() {
    tracks_.clear();
    cues_.clear();
    if (!playing_)
        return;
    const TimelineAsset& t = *playing_;
    Object& self = object();
    auto complain = [&](std::size_t index, const TimelineTrack& track, const std::string& why) {
        Log::error("PlayableDirector on '" + self.path() + "', timeline '" + timeline.path() +
                   "', track " + std::to_string(index) + " (" + propertyName(track.property) +
                   " of '" + track.target + "'): " + why + "; the track is skipped");
    };
    for (std::size_t i = 0; i < t.tracks.size(); ++i) {
        const TimelineTrack& track = t.tracks[i];
        // Paths are resolved once per play, relative to this director's object. A track that fails
        // any check is logged and left out while the others still play.
        Object* target = resolveTimelinePath(self, track.target);
        if (!target) {
            complain(i, track, "no object there");
            continue;
        }
        const std::size_t need = timelineValueCount(track.property);
        // evaluate() indexes channels and takes the front key without checking, so empty tracks
        // and keys with the wrong number of values have to be refused here.
        bool fits = !track.keys.empty();
        for (const TimelineKey& k : track.keys)
            fits = fits && k.value.size() == need &&
                   (k.inTangent.empty() || k.inTangent.size() == need) &&
                   (k.outTangent.empty() || k.outTangent.size() == need);
        if (!fits) {
            complain(i, track, "its keys do not hold " + std::to_string(need) + " values each");
            continue;
        }
        BoundTrack bound{&track, Ref<Object>(target), {}};
        if (track.property == TimelineProperty::Color ||
            track.property == TimelineProperty::Alpha) {
            Component* c = componentNamed(*target, track.component);
            // A null value pointer makes this visit a pure search. The component itself is not
            // kept, as evaluate() looks it up again by name.
            ColorFieldAccess probe(nullptr, false);
            if (c)
                c->visitFields(probe);
            if (!c || !probe.found()) {
                complain(i, track, "the object has no " + track.component + " with a colour");
                continue;
            }
        }
        // Active tracks get no curves; evaluate() reads their authored keys directly as on/off
        // switches.
        if (track.property != TimelineProperty::Active) {
            try {
                const auto keys = sortedKeys(track);
                for (std::size_t c = 0; c < need; ++c)
                    bound.channels.push_back(channelCurve(keys, c, track.interpolation));
            } catch (const std::exception& e) {
                complain(i, track, e.what());
                continue;
            }
        }
        tracks_.push_back(std::move(bound));
    }
    // Negative times are raised to 0, so such cues fire as soon as the play starts. Each cue sets
    // one of its two pointers, and fireCue() uses that to tell events from sounds.
    for (const TimelineEvent& e : t.events)
        cues_.push_back({std::max(0.0, static_cast<double>(e.time)), &e, nullptr});
    for (const TimelineSound& s : t.sounds)
        cues_.push_back({std::max(0.0, static_cast<double>(s.time)), nullptr, &s});
    // Events before sounds at equal times keeps the authored order within each list.
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const Cue& a, const Cue& b) { return a.time < b.time; });
}

void PlayableDirector::evaluate(double at) {
    const float t = static_cast<float>(at);
    const std::uint64_t generation = generation_;
    // An Active track may switch off this director's own object, which stops it: the rest of
    // the tracks are then left as they are (and a hook it runs may even start a new play).
    const std::shared_ptr<TimelineAsset> keep = playing_; // the tracks point into it
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        // Checked before tracks_ is touched again, because a restart would have rebuilt the list.
        if (generation != generation_)
            return;
        BoundTrack& b = tracks_[i];
        // A target that no longer resolves is passed over without an error, and the remaining
        // tracks still run.
        Object* target = b.target.tryGet();
        if (!target)
            continue;
        const TimelineTrack& track = *b.track;
        Transform& tf = target->transform();
        switch (track.property) {
        case TimelineProperty::Position:
            tf.localPosition = {b.channels[0].evaluate(t), b.channels[1].evaluate(t),
                                b.channels[2].evaluate(t)};
            break;
        case TimelineProperty::Rotation:
            // Only the z angle is written; x and y keep whatever the object has.
            tf.localEulerAngles.z = b.channels[0].evaluate(t);
            break;
        case TimelineProperty::Scale:
            tf.localScale = {b.channels[0].evaluate(t), b.channels[1].evaluate(t),
                             b.channels[2].evaluate(t)};
            break;
        case TimelineProperty::Color:
        case TimelineProperty::Alpha: {
            // A Color track fills the array in channel order. An Alpha track puts its value in the
            // first slot, which is where the alpha-only visitor reads it.
            float values[4] = {};
            for (std::size_t c = 0; c < b.channels.size(); ++c)
                values[c] = b.channels[c].evaluate(t);
            if (Component* c = componentNamed(*target, track.component)) {
                ColorFieldAccess set(values, track.property == TimelineProperty::Alpha);
                c->visitFields(set);
            }
            break;
        }
        case TimelineProperty::Active: {
            // The last key at or before t; before the first key, the first key.
            const TimelineKey* at = &track.keys.front();
            // With keys at 0 and 2, a time of 1.5 picks the first and a time of 2 the second. The
            // >= lets the later listed of two keys at the same time win.
            for (const TimelineKey& k : track.keys)
                if (k.time <= t + kTimeTolerance && k.time >= at->time)
                    at = &k;
            const bool on = at->value[0] >= 0.5f;
            // setActive() is called only on a real change, so a steady track does not repeat the
            // switch each frame.
            if (target->activeSelf() != on)
                target->setActive(on);
            break;
        }
        }
    }
}

void PlayableDirector::fire(double from, double to) {
    const std::uint64_t generation = generation_;
    const std::shared_ptr<TimelineAsset> keep = playing_; // the cues point into it
    // The cue list belongs to this play; a cue that restarts the director rebuilds it, so walk
    // by index and stop as soon as the play changed.
    for (std::size_t i = 0; i < cues_.size(); ++i) {
        // Taken by copy, since the call below may rebuild cues_ and would leave a reference
        // dangling.
        const Cue cue = cues_[i];
        // The list is sorted by time, so nothing after this cue can be due either.
        if (cue.time > to + kTimeTolerance)
            break;
        // Both bounds are shifted by the same tolerance, so consecutive windows meet without gap
        // or overlap. A cue at 0.5 fires in the step from 0.4 to 0.5 and is passed over in the
        // step from 0.5 to 0.6.
        if (cue.time <= from + kTimeTolerance)
            continue;
        fireCue(cue);
        if (generation != generation_)
            return;
    }
}

void PlayableDirector::fireCue(const Cue& cue) {
    Object& self = object();
    if (cue.event) {
        const TimelineEvent& e = *cue.event;
        // The target and arguments are looked up when the cue fires and not in bind(), so the
        // event acts on the scene as it is at that moment. Failures are thrown inside the guarded
        // call, whose label names the event.
        guarded(&self, "timeline event " + e.describe(), [&] {
            Object* target = resolveTimelinePath(self, e.target);
            if (!target)
                throw std::invalid_argument("no object at '" + e.target + "'");
            Arguments args;
            args.reserve(e.arguments.size());
            for (const TimelineArgument& a : e.arguments)
                args.push_back(makeArgument(a, self));
            TypeRegistry::invoke(*target, e.component, e.operation, args);
        });
    } else if (cue.sound) {
        const TimelineSound& s = *cue.sound;
        guarded(&self, "timeline sound at " + shortestFloat(s.time) + " s", [&] {
            Object* source = resolveTimelinePath(self, s.source);
            if (!source)
                throw std::invalid_argument("no object at '" + s.source + "'");
            // The source object has to carry an AudioSource itself; one that lacks it is reported
            // like a missing object.
            AudioSource* audio = source->getComponent<AudioSource>();
            if (!audio)
                throw std::invalid_argument("'" + source->path() + "' has no AudioSource");
            audio->playOneShot(s.clip, s.volume);
        });
    }
}

} // namespace engine
