#pragma once
// The audio mixer: a tree of groups, each with a volume in decibels, and named exposed
// parameters that game code writes to set one group's volume ("BGVolume" -> the Music group).
// A voice routed to a group is heard at the product of the gains of that group and every group
// above it. The layout is authored data, a JSON file under content/ (content/audio/mixer.json):
//
//   { "groups": [ { "name": "Master", "parent": "", "volume": 0 },
//                 { "name": "Music", "parent": "Master", "volume": 0 } ],
//     "exposedParameters": [ { "name": "BGVolume", "group": "Music" } ] }
//
// Levels: gain = 10^(dB / 20), so 0 dB is gain 1 and -6 dB is about 0.501; -80 dB and below
// are silence (gain 0). A mixer is a shared asset (AssetRef<AudioMixer>): every handle to the
// same file holds the same mixer, so a value written through one is heard on every source
// routed through it, for as long as the program runs. Volumes may be read by the audio
// device's thread while the main thread writes them; each is a single atomic value.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldVisitor;

/// The level at and below which a group is silent.
inline constexpr float kSilentDecibels = -80.0f;

/// 10^(dB / 20); 0 at kSilentDecibels and below (and for NaN).
float decibelsToGain(float decibels);
/// The inverse of decibelsToGain; kSilentDecibels for a gain at or below its gain.
float gainToDecibels(float gain);

// -- Authored layout

struct AudioMixerGroupData {
    std::string name;
    /// The group above this one; empty at the top.
    std::string parent;
    /// The level the mixer starts with, in dB.
    float volume = 0;
    void visitFields(FieldVisitor& v);
};

struct AudioMixerParameterData {
    /// The name game code uses ("BGVolume").
    std::string name;
    /// The group whose volume the parameter sets.
    std::string group;
    void visitFields(FieldVisitor& v);
};

struct AudioMixerLayout {
    std::vector<AudioMixerGroupData> groups;
    std::vector<AudioMixerParameterData> exposedParameters;
    void visitFields(FieldVisitor& v);
};

// -- The mixer

class AudioMixer {
public:
    /// Builds a mixer from its layout. Throws DataError naming source when there is no group,
    /// a group has no name or a name seen before, a parent is not a group of the layout,
    /// parents form a cycle, a volume is not finite, or a parameter has no name, a name seen
    /// before or an unknown group.
    explicit AudioMixer(const AudioMixerLayout& layout, std::string source = "audio mixer");
    /// Reads a layout file (full path) and builds its mixer; throws DataError naming the path
    /// when the file is missing, not JSON, or its layout is refused as above.
    static std::shared_ptr<AudioMixer> load(const std::string& fullPath);

    /// Where the layout came from (the file's path), for messages.
    const std::string& source() const { return source_; }

    // -- Exposed parameters
    /// Sets the volume of the group the parameter is bound to, in dB. Returns false, changing
    /// nothing, when no parameter has that name or the value is not finite. The value is kept
    /// as given (getFloat gives back exactly -80 after setFloat(-80)).
    bool setFloat(std::string_view name, float decibels);
    /// The bound group's volume in dB; false, leaving decibels as it was, for an unknown name.
    bool getFloat(std::string_view name, float& decibels) const;
    /// The same two operations under the names game code knows them by.
    bool SetFloat(std::string_view name, float decibels) { return setFloat(name, decibels); }
    bool GetFloat(std::string_view name, float& decibels) const { return getFloat(name, decibels); }
    bool hasParameter(std::string_view name) const;
    /// Parameter names in authored order.
    std::vector<std::string> parameterNames() const;

    // -- Groups (indices in authored order)
    int groupCount() const { return static_cast<int>(groups_.size()); }
    /// The index of the named group, or -1.
    int findGroup(std::string_view name) const;
    /// Each of these throws std::out_of_range for an index that is not a group's.
    const std::string& groupName(int group) const;
    /// The parent's index, or -1 at the top.
    int groupParent(int group) const;
    float groupVolume(int group) const;
    /// Sets a group's own volume in dB; throws std::invalid_argument when not finite.
    void setGroupVolume(int group, float decibels);
    /// The gain a voice routed to the group is heard at: its own gain times every parent's.
    float effectiveGain(int group) const;

private:
    struct Group {
        std::string name;
        int parent = -1;
    };
    struct Parameter {
        std::string name;
        int group = -1;
    };
    void checkGroup(int group) const;
    const Parameter* findParameter(std::string_view name) const;

    std::string source_;
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    std::unique_ptr<std::atomic<float>[]> volumes_;
};

} // namespace engine
