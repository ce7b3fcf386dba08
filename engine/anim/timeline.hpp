#pragma once
// Timeline assets: what a PlayableDirector plays. A timeline is a plain record, loaded from a
// JSON file under content/timelines/ (AssetRef<TimelineAsset>; registerAnimTypes installs the
// loader) and shared by every director that names the same file.
//
//   { "duration": 1.5,
//     "tracks": [
//       { "target": "../Bat", "property": "Rotation", "interpolation": "Linear",
//         "keys": [ { "time": 0, "value": [0] }, { "time": 0.4, "value": [-80] } ] },
//       { "target": "../Ball", "property": "Alpha", "component": "SpriteRenderer",
//         "interpolation": "Curve",
//         "keys": [ { "time": 0, "value": [0], "outTangent": [4] }, { "time": 0.5, "value": [1] } ]
//         },
//       { "target": "../Ball", "property": "Active",
//         "keys": [ { "time": 0, "value": [1] }, { "time": 1.4, "value": [0] } ] } ],
//     "events": [
//       { "time": 0, "target": "../Ball", "component": "Ball", "operation": "SetMoveTime",
//         "arguments": [ { "kind": "Number", "number": 0.8 } ] },
//       { "time": 0, "target": "../Ball", "component": "Ball", "operation": "MoveBall",
//         "arguments": [ { "kind": "Object", "path": "../ThrowCurve" } ] } ],
//     "sounds": [ { "time": 0.4, "clip": "sounds/bat.wav", "source": "", "volume": 1 } ] }
//
// Paths. Every path in a timeline (a track's or event's target, an object argument, a sound's
// source) names an object relative to the object of the director that plays it: names joined
// by '/', ".." for the parent, "." or "" for the director's object itself. So one timeline
// file serves every copy of a template.
//
// Tracks set one property of their target at every evaluated time:
//   Position  [x, y, z]      the local position
//   Rotation  [z]            the local z angle in degrees
//   Scale     [x, y, z]      the local scale
//   Color     [r, g, b, a]   the "color" field of the target's component of type `component`
//   Alpha     [a]            only the alpha of that colour
//   Active    [on]           the object's own active flag: on when the value is 0.5 or more
// Colours are reached through the component's field list (field_visitor.hpp), so any
// component with a Color field named "color" (a SpriteRenderer, a widget Image) can be faded.
//
// Interpolation between keys: Linear (straight lines; a key's tangents are ignored) or Curve
// (the AnimationCurve Hermite spline with the keys' tangents, missing tangents are 0). Before
// the first key a track holds the first key's value, after the last key the last one's. An
// Active track steps: the value of the last key at or before the time.
//
// Events call a registered component operation (TypeRegistry::invoke) on their target with
// their arguments; sounds play a clip once (AudioSource::playOneShot) on the AudioSource of
// their source object. Both happen once each time the director's time crosses their time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/type_registry.hpp"

namespace engine {

class FieldVisitor;

enum class TimelineProperty : std::int32_t { Position, Rotation, Scale, Color, Alpha, Active };
PENNANTIA_ENUM(TimelineProperty, Position, Rotation, Scale, Color, Alpha, Active)

enum class TimelineInterpolation : std::int32_t { Linear, Curve };
PENNANTIA_ENUM(TimelineInterpolation, Linear, Curve)

enum class TimelineArgumentKind : std::int32_t { None, Bool, Int, Number, Text, Object };
PENNANTIA_ENUM(TimelineArgumentKind, None, Bool, Int, Number, Text, Object)

/// The number of values a key of this property holds (Position 3, Rotation 1, ...).
std::size_t timelineValueCount(TimelineProperty property);

/// One key of a track. Tangents (slopes, value per second) are used by Curve tracks; an empty
/// tangent list counts as all 0.
struct TimelineKey {
    float time = 0;
    std::vector<float> value;
    std::vector<float> inTangent;
    std::vector<float> outTangent;

    void visitFields(FieldVisitor& v);
};

struct TimelineTrack {
    std::string target;
    TimelineProperty property = TimelineProperty::Position;
    TimelineInterpolation interpolation = TimelineInterpolation::Linear;
    /// For Color and Alpha: the registered type of the component whose colour is set.
    std::string component = "SpriteRenderer";
    std::vector<TimelineKey> keys;

    void visitFields(FieldVisitor& v);
};

/// One authored argument of an event; `kind` says which value field is meant.
struct TimelineArgument {
    TimelineArgumentKind kind = TimelineArgumentKind::None;
    bool flag = false;        ///< Bool
    std::int32_t integer = 0; ///< Int
    float number = 0;         ///< Number
    std::string text;         ///< Text
    std::string path;         ///< Object: relative to the director's object

    void visitFields(FieldVisitor& v);
};

struct TimelineEvent {
    float time = 0;
    std::string target;
    /// The registered component type on the target and the operation registered for it.
    std::string component;
    std::string operation;
    std::vector<TimelineArgument> arguments;

    void visitFields(FieldVisitor& v);
    /// "Ball.MoveBall at 0.2 s", for messages.
    std::string describe() const;
};

struct TimelineSound {
    float time = 0;
    /// The object whose AudioSource plays the clip.
    std::string source;
    AssetRef<AudioClip> clip;
    float volume = 1;

    void visitFields(FieldVisitor& v);
};

struct TimelineAsset {
    /// Seconds; the director's play ends (or holds, or loops) when its time reaches this.
    float duration = 0;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEvent> events;
    std::vector<TimelineSound> sounds;

    void visitFields(FieldVisitor& v);

    /// Every problem that keeps a part of the timeline from playing as authored, one line
    /// each ("track 2 (Position of '../Ball'): key 1 has 2 values, Position needs 3"). Empty
    /// when the timeline is sound. A director skips tracks with bad keys and never fires what
    /// lies past the end.
    std::vector<std::string> check() const;
};

/// Reads a timeline file (a full path) and logs each problem check() finds as an error line
/// naming the file. Throws DataError when the file is missing or not JSON.
std::shared_ptr<TimelineAsset> loadTimelineAsset(const std::string& fullPath);

/// Resolves a timeline path (see the top of this file) from `from`; nullptr when nothing is
/// there.
Object* resolveTimelinePath(Object& from, std::string_view path);

/// The engine argument of an authored one: object paths resolve from `from`. Throws
/// std::invalid_argument naming the path when it resolves to nothing.
Argument makeArgument(const TimelineArgument& authored, Object& from);

} // namespace engine
