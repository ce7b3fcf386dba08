/*
 * Turns an authored group tree into an index-based form and computes gains from it. The
 * constructor resolves each parent and parameter name to an index and throws on a bad layout, so
 * later calls can follow indices without looking for cycles. Names, parents and parameters stay
 * fixed after construction; only the volumes change. They are atomics, so effectiveGain can run on
 * one thread while setFloat or setGroupVolume writes on another.
 */
#include "engine/audio/audio_mixer.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/errors.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"

namespace engine {

float decibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) // also NaN
        return 0.0f;
    // The divisor 20 is for amplitude: -20 dB gives 10^-1 = 0.1. Positive levels boost, so +6 dB
    // is about 1.995.
    return std::pow(10.0f, decibels / 20.0f);
}

float gainToDecibels(float gain) {
    // Zero, negative and NaN gains stop here, before log10 can give minus infinity or NaN.
    if (!(gain > 0.0f))
        return kSilentDecibels;
    const float db = 20.0f * std::log10(gain);
    // A small positive gain can still lie below the floor: 0.00001 is -100 dB and comes back as
    // -80.
    return db > kSilentDecibels ? db : kSilentDecibels;
}

void AudioMixerGroupData::visitFields(FieldVisitor& v) {
    field(v, "name", name);
    field(v, "parent", parent);
    field(v, "volume", volume);
}

void AudioMixerParameterData::visitFields(FieldVisitor& v) {
    field(v, "name", name);
    field(v, "group", group);
}

void AudioMixerLayout::visitFields(FieldVisitor& v) {
    field(v, "groups", groups);
    field(v, "exposedParameters", exposedParameters);
}

AudioMixer::AudioMixer(const AudioMixerLayout& layout, std::string source)
    : source_(std::move(source)) {
    // Uses the member source_, because the parameter source has already been moved from.
    auto fail = [&](const std::string& why) { throw DataError(source_ + ": " + why); };
    if (layout.groups.empty())
        fail("the mixer has no groups");

    for (const auto& g : layout.groups) {
        if (g.name.empty())
            fail("a group has no name");
        // Must run before the push_back below, or each group would find itself and count as a
        // duplicate.
        if (findGroup(g.name) >= 0)
            fail("group '" + g.name + "' is named twice");
        if (!std::isfinite(g.volume))
            fail("group '" + g.name + "' has a volume that is not a number");
        // The parent stays -1 until all names are in, since a group may name a parent listed after
        // it.
        groups_.push_back({g.name, -1});
    }
    for (std::size_t i = 0; i < layout.groups.size(); ++i) {
        const auto& g = layout.groups[i];
        if (g.parent.empty())
            continue;
        const int parent = findGroup(g.parent);
        if (parent < 0)
            fail("group '" + g.name + "' has parent '" + g.parent + "', which is not a group");
        groups_[i].parent = parent;
    }
    // Walking up from any group must reach the top within as many steps as there are groups;
    // a walk that goes on longer is going round a cycle, and where it is now is on it.
    for (int i = 0; i < groupCount(); ++i) {
        int at = i;
        for (int steps = 0; at >= 0; ++steps) {
            // With A under B and B under A, the walk from A visits A, B, A, B and fails at step 3,
            // as 3 > 2. A valid chain of n groups ends by step n - 1.
            if (steps > groupCount())
                fail("group '" + groups_[at].name + "' is its own ancestor");
            at = groups_[at].parent;
        }
    }

    for (const auto& p : layout.exposedParameters) {
        if (p.name.empty())
            fail("an exposed parameter has no name");
        if (findParameter(p.name))
            fail("exposed parameter '" + p.name + "' is named twice");
        const int group = findGroup(p.group);
        if (group < 0)
            fail("exposed parameter '" + p.name + "' names group '" + p.group +
                 "', which is not a group");
        parameters_.push_back({p.name, group});
    }

    // Atomics cannot be moved, so they sit in an array sized once; volumes_[i] belongs to
    // groups_[i].
    volumes_ = std::make_unique<std::atomic<float>[]>(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i)
        volumes_[i].store(layout.groups[i].volume, std::memory_order_relaxed);
}

std::shared_ptr<AudioMixer> AudioMixer::load(const std::string& fullPath) {
    AudioMixerLayout layout;
    readJsonFile(fullPath, layout);
    return std::make_shared<AudioMixer>(layout, fullPath);
}

bool AudioMixer::setFloat(std::string_view name, float decibels) {
    const Parameter* p = findParameter(name);
    // The constructor and setGroupVolume refuse non-finite values too, so a stored volume is
    // always finite.
    if (!p || !std::isfinite(decibels))
        return false;
    volumes_[p->group].store(decibels, std::memory_order_relaxed);
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
    const Parameter* p = findParameter(name);
    if (!p)
        return false;
    decibels = volumes_[p->group].load(std::memory_order_relaxed);
    return true;
}

bool AudioMixer::hasParameter(std::string_view name) const {
    return findParameter(name);
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> names;
    for (const auto& p : parameters_)
        names.push_back(p.name);
    return names;
}

int AudioMixer::findGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& AudioMixer::groupName(int group) const {
    checkGroup(group);
    return groups_[group].name;
}

int AudioMixer::groupParent(int group) const {
    checkGroup(group);
    return groups_[group].parent;
}

float AudioMixer::groupVolume(int group) const {
    checkGroup(group);
    return volumes_[group].load(std::memory_order_relaxed);
}

void AudioMixer::setGroupVolume(int group, float decibels) {
    checkGroup(group);
    if (!std::isfinite(decibels))
        throw std::invalid_argument("mixer group '" + groups_[group].name +
                                    "': a volume must be a finite number of dB");
    volumes_[group].store(decibels, std::memory_order_relaxed);
}

float AudioMixer::effectiveGain(int group) const {
    checkGroup(group);
    float gain = 1.0f;
    // Two nested groups at -6 dB give 0.501 * 0.501, about 0.251. Silence is judged per group, not
    // on the total: two at -50 dB give 0.00001, not 0. The levels are read one by one, so a change
    // made during the walk may count for only some of them.
    for (int at = group; at >= 0 && gain > 0.0f; at = groups_[at].parent)
        gain *= decibelsToGain(volumes_[at].load(std::memory_order_relaxed));
    return gain;
}

void AudioMixer::checkGroup(int group) const {
    if (group < 0 || group >= groupCount())
        throw std::out_of_range(source_ + ": no mixer group at index " + std::to_string(group));
}

const AudioMixer::Parameter* AudioMixer::findParameter(std::string_view name) const {
    // The returned pointer stays valid after construction because parameters_ no longer grows.
    for (const auto& p : parameters_)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace engine
