/*
 * Turns timeline JSON into checked records and supplies the lookups needed to play them. Loading
 * fills a TimelineAsset through the visitFields methods, then check() walks tracks, events and
 * sounds and returns its findings as text, which the loader logs without rejecting the asset.
 * Paths stay plain strings in the asset, because one timeline can serve many directors;
 * resolveTimelinePath and makeArgument turn them into objects later, starting from an object the
 * caller passes in.
 */
#include "engine/anim/timeline.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"

namespace engine {

// check() holds the value list and any non-empty tangent list of every key to this count. The
// switch has no default, and a number outside the enum falls through to 0, so a new property needs
// its own case here.
std::size_t timelineValueCount(TimelineProperty property) {
    switch (property) {
    case TimelineProperty::Position:
    case TimelineProperty::Scale:
        return 3;
    case TimelineProperty::Color:
        return 4;
    case TimelineProperty::Rotation:
    case TimelineProperty::Alpha:
    case TimelineProperty::Active:
        return 1;
    }
    return 0;
}

// -- Fields

void TimelineKey::visitFields(FieldVisitor& v) {
    // The quoted names are the keys used in timeline files, so renaming one breaks files already
    // written, while renaming the C++ member alone does not.
    field(v, "time", time);
    field(v, "value", value);
    field(v, "inTangent", inTangent);
    field(v, "outTangent", outTangent);
}

void TimelineTrack::visitFields(FieldVisitor& v) {
    field(v, "target", target);
    field(v, "property", property);
    field(v, "interpolation", interpolation);
    field(v, "component", component);
    field(v, "keys", keys);
}

// All value fields are visited whatever the kind is; makeArgument later reads just the one that
// kind selects.
void TimelineArgument::visitFields(FieldVisitor& v) {
    field(v, "kind", kind);
    field(v, "flag", flag);
    field(v, "integer", integer);
    field(v, "number", number);
    field(v, "text", text);
    field(v, "path", path);
}

void TimelineEvent::visitFields(FieldVisitor& v) {
    field(v, "time", time);
    field(v, "target", target);
    field(v, "component", component);
    field(v, "operation", operation);
    field(v, "arguments", arguments);
}

std::string TimelineEvent::describe() const {
    return component + "." + operation + " at " + shortestFloat(time) + " s";
}

void TimelineSound::visitFields(FieldVisitor& v) {
    field(v, "time", time);
    field(v, "source", source);
    field(v, "clip", clip);
    field(v, "volume", volume);
}

void TimelineAsset::visitFields(FieldVisitor& v) {
    field(v, "duration", duration);
    field(v, "tracks", tracks);
    field(v, "events", events);
    field(v, "sounds", sounds);
}

// -- Checking

namespace {
bool finite(float f) {
    return std::isfinite(f);
}

std::string trackName(std::size_t index, const TimelineTrack& t) {
    return "track " + std::to_string(index) + " (" +
           std::string(
               enumTable<TimelineProperty>().nameOf(static_cast<std::int64_t>(t.property))) +
           " of '" + t.target + "')";
}

// Adds at most one line per time. A time equal to the duration is accepted: with a duration of
// 1.5, 1.5 passes and 1.6 is reported. When the duration itself is not finite the end test is
// skipped, since check() already reports the duration.
void checkTime(std::vector<std::string>& out, const std::string& what, float time, float duration) {
    if (!finite(time))
        out.push_back(what + ": its time is not a number");
    else if (time < 0)
        out.push_back(what + ": its time " + shortestFloat(time) + " is before the start");
    else if (finite(duration) && time > duration)
        out.push_back(what + ": its time " + shortestFloat(time) + " is past the end (" +
                      shortestFloat(duration) + " s), so it never happens");
}
} // namespace

// Collects problems instead of stopping at the first, so one load shows them all. Targets and
// sound sources are not looked up here, because what they name depends on the object the timeline
// is played from.
std::vector<std::string> TimelineAsset::check() const {
    std::vector<std::string> out;
    if (!finite(duration) || duration < 0)
        out.push_back("the duration " + shortestFloat(duration) +
                      " is not a number of seconds of 0 or more");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TimelineTrack& t = tracks[i];
        const std::string name = trackName(i, t);
        const std::size_t need = timelineValueCount(t.property);
        if (t.keys.empty())
            out.push_back(name + ": it has no keys");
        // The component defaults to SpriteRenderer, so this catches a file that sets it to an
        // empty string, not one that leaves it out.
        if ((t.property == TimelineProperty::Color || t.property == TimelineProperty::Alpha) &&
            t.component.empty())
            out.push_back(name + ": it names no component to colour");
        float previous = 0;
        for (std::size_t k = 0; k < t.keys.size(); ++k) {
            const TimelineKey& key = t.keys[k];
            const std::string keyName = name + ": key " + std::to_string(k);
            if (!finite(key.time))
                out.push_back(keyName + ": its time is not a number");
            else if (k > 0 && key.time < previous)
                out.push_back(keyName + ": its time " + shortestFloat(key.time) +
                              " comes before the key ahead of it");
            // Each key is compared with its direct neighbour. Equal times pass: 0, 0.4, 0.4 gives
            // no line, while 0, 0.4, 0.3 reports key 2.
            previous = key.time;
            if (key.value.size() != need)
                out.push_back(keyName + " has " + std::to_string(key.value.size()) + " values, " +
                              std::string(enumTable<TimelineProperty>().nameOf(
                                  static_cast<std::int64_t>(t.property))) +
                              " needs " + std::to_string(need));
            for (float f : key.value)
                if (!finite(f)) {
                    out.push_back(keyName + ": a value is not a number");
                    // One line per key is enough, however many of its values are bad.
                    break;
                }
            // An empty tangent list is valid and counts as zeros, so only a partly filled or
            // overlong one is reported, such as 2 tangents on a Position key that needs 3.
            for (const auto* tangents : {&key.inTangent, &key.outTangent})
                if (!tangents->empty() && tangents->size() != need)
                    out.push_back(keyName + ": it has " + std::to_string(tangents->size()) +
                                  " tangents for " + std::to_string(need) + " values");
        }
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TimelineEvent& e = events[i];
        const std::string name = "event " + std::to_string(i) + " (" + e.describe() + ")";
        checkTime(out, name, e.time, duration);
        // The registry is asked only when both names are present. Operations must therefore be
        // registered before a timeline loads, or its events are reported as unknown.
        if (e.component.empty() || e.operation.empty())
            out.push_back(name + ": it needs a component type and an operation");
        else if (!TypeRegistry::findOperation(e.component, e.operation))
            out.push_back(name + ": no operation " + e.component + "." + e.operation +
                          " is registered");
        // Only Object arguments need a path. To pass the starting object itself, the path "."
        // resolves to it without being reported.
        for (std::size_t a = 0; a < e.arguments.size(); ++a)
            if (e.arguments[a].kind == TimelineArgumentKind::Object && e.arguments[a].path.empty())
                out.push_back(name + ": argument " + std::to_string(a) +
                              " is an object reference without a path");
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const TimelineSound& s = sounds[i];
        const std::string name = "sound " + std::to_string(i);
        checkTime(out, name, s.time, duration);
        if (!s.clip)
            out.push_back(name + ": it has no clip");
        if (!finite(s.volume) || s.volume < 0)
            out.push_back(name + ": its volume is not a number of 0 or more");
    }
    return out;
}

// Problems are logged but the asset is still returned, so a timeline with one bad track can still
// be used. Exceptions from reading the file pass through to the caller.
std::shared_ptr<TimelineAsset> loadTimelineAsset(const std::string& fullPath) {
    auto asset = std::make_shared<TimelineAsset>();
    readJsonFile(fullPath, *asset);
    for (const std::string& problem : asset->check())
        Log::error(fullPath + ": " + problem);
    return asset;
}

// -- Paths and arguments

Object* resolveTimelinePath(Object& from, std::string_view path) {
    Object* at = &from;
    std::size_t pos = 0;
    // Handles one part per turn and stops as soon as a step finds no object. The <= lets an empty
    // path make one turn with an empty part, which leaves the starting object as the result. For
    // "../Bat", the first turn goes to the parent and the second looks for its child "Bat".
    while (at && pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(pos, slash - pos);
        if (part == "..")
            at = at->parent();
        else if (!part.empty() && part != ".")
            at = at->findChild(part);
        // Stepping past the slash also ends the loop: after the last part, slash equals the path's
        // size, so pos becomes one more than that. Empty parts from doubled or trailing slashes
        // change nothing.
        pos = slash + 1;
    }
    return at;
}

// Reads only the field that matches kind. An Object argument is resolved at the time of the call,
// so it reflects the object tree as it is then, and a path that leads nowhere throws instead of
// passing an empty reference.
Argument makeArgument(const TimelineArgument& authored, Object& from) {
    switch (authored.kind) {
    case TimelineArgumentKind::None:
        return Argument();
    case TimelineArgumentKind::Bool:
        return Argument(authored.flag);
    case TimelineArgumentKind::Int:
        return Argument(authored.integer);
    case TimelineArgumentKind::Number:
        return Argument(authored.number);
    case TimelineArgumentKind::Text:
        return Argument(authored.text);
    case TimelineArgumentKind::Object: {
        Object* target = resolveTimelinePath(from, authored.path);
        if (!target)
            throw std::invalid_argument("no object at '" + authored.path + "' from '" +
                                        from.path() + "'");
        return Argument(Ref<Object>(target));
    }
    }
    // Reached only when kind holds a number outside the enum.
    throw std::invalid_argument("an argument of an unknown kind");
}

} // namespace engine
