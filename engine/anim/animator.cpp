/*
 * Keeps a playback clock for each authored layer and moves it on once per frame in the Animate
 * phase. The running data in runs_ pairs with layers by index. Every indexed access goes through
 * run(), which first calls syncLayers() so that layers added since the last call have an entry.
 * Playing and cross-fading copy the authored state into that entry and stamp it with the current
 * frame, and advance() skips entries stamped with the frame it runs in. The info readers turn an
 * entry into name, hash and normalized time.
 */
#include "engine/anim/animator.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/type_registry.hpp"

namespace engine {

void AnimatorState::visitFields(FieldVisitor& v) {
    field(v, "name", name);
    field(v, "length", length);
    field(v, "loop", loop);
}

void AnimatorLayer::visitFields(FieldVisitor& v) {
    field(v, "name", name);
    field(v, "defaultState", defaultState);
    field(v, "states", states);
}

// The multiplication relies on unsigned wrap-around. Each char is cast to an unsigned byte first,
// so that bytes above 127 are not sign-extended into the upper bits. An empty name returns the
// start value, which reads as -2128831035 once signed, and not the 0 that stands for no state.
std::int32_t Animator::stringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

Animator::~Animator() {
    // Normally onDisable has left the Animate phase already. A runtime tears its scene down
    // (onDisable) before it goes, so one still held here is alive.
    unregisterSystem();
}

void Animator::visitFields(FieldVisitor& v) {
    field(v, "layers", layers);
    field(v, "speed", speed);
}

// -- Layers and states

void Animator::syncLayers() const {
    // Surplus entries are dropped from the end, while the remaining ones keep their progress.
    if (runs_.size() > layers.size())
        runs_.resize(layers.size());
    while (runs_.size() < layers.size()) {
        runs_.emplace_back();
        // The entry has to be in runs_ before this call, because enterDefault() indexes into it.
        enterDefault(static_cast<int>(runs_.size()) - 1);
    }
    // A layer that had no states when it was entered takes its default once it has some.
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (!runs_[i].current.valid && !layers[i].states.empty())
            enterDefault(static_cast<int>(i));
}

Animator::LayerRun& Animator::run(int layer) const {
    // Syncing comes before the range check, so an index that passes is valid in both layers and
    // runs_. The returned reference lasts until runs_ is next resized.
    syncLayers();
    if (layer < 0 || layer >= layerCount())
        throw std::out_of_range("Animator on '" + object().path() + "': no layer " +
                                std::to_string(layer) + " (it has " +
                                std::to_string(layers.size()) + ")");
    return runs_[static_cast<std::size_t>(layer)];
}

void Animator::enterDefault(int layer) const {
    LayerRun& r = runs_[static_cast<std::size_t>(layer)];
    const AnimatorLayer& authored = layers[static_cast<std::size_t>(layer)];
    // Resetting the whole entry also drops a running transition. If the layer has no states,
    // current stays invalid and syncLayers() tries again later.
    r = LayerRun{};
    r.changedFrame = Time::frameCount();
    if (authored.states.empty())
        return;
    const AnimatorState* chosen = &authored.states.front();
    if (!authored.defaultState.empty()) {
        bool found = false;
        for (const AnimatorState& s : authored.states)
            if (s.name == authored.defaultState) {
                chosen = &s;
                found = true;
                break;
            }
        if (!found)
            Log::warning("Animator on '" + object().path() + "': layer '" + authored.name +
                         "' has no state '" + authored.defaultState + "'; starting in '" +
                         chosen->name + "'");
    }
    // The state is stored as a copy, so later edits to the authored state do not reach the one
    // being played.
    r.current = {*chosen, 0, true};
}

int Animator::resolveLayer(std::string_view stateName, int layer) const {
    // Only -1 starts a search. Other values pass through unchecked and are range-checked by run()
    // inside findState().
    if (layer != -1)
        return layer;
    for (int i = 0; i < layerCount(); ++i)
        for (const AnimatorState& s : layers[static_cast<std::size_t>(i)].states)
            if (s.name == stateName)
                return i;
    throw std::invalid_argument("Animator on '" + object().path() + "': no layer has a state '" +
                                std::string(stateName) + "'");
}

const AnimatorState& Animator::findState(int layer, std::string_view stateName) const {
    run(layer); // checks the index
    // The result refers into layers and is valid only until they change. When names repeat, the
    // first match wins.
    const AnimatorLayer& authored = layers[static_cast<std::size_t>(layer)];
    for (const AnimatorState& s : authored.states)
        if (s.name == stateName)
            return s;
    throw std::invalid_argument("Animator on '" + object().path() + "': layer " +
                                std::to_string(layer) + " has no state '" + std::string(stateName) +
                                "'");
}

// -- Playing

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    const int index = resolveLayer(stateName, layer);
    // Both lookups throw before the entry is touched, so a wrong name or index leaves the layer
    // playing as before.
    const AnimatorState& state = findState(index, stateName);
    LayerRun& r = run(index);
    double start = 0;
    // Turns a fraction into seconds: 0.25 of a 2 s state starts at 0.5 s. A non-finite fraction or
    // a state without length starts at 0.
    if (std::isfinite(normalizedTime) && state.length > 0)
        start = static_cast<double>(normalizedTime) * state.length;
    r = LayerRun{};
    r.current = {state, start, true};
    r.changedFrame = Time::frameCount();
}

void Animator::crossFade(std::string_view stateName, float seconds, int layer) {
    // Written as a negation so that NaN also takes this branch.
    if (!(seconds > 0)) {
        play(stateName, layer);
        return;
    }
    const int index = resolveLayer(stateName, layer);
    const AnimatorState& state = findState(index, stateName);
    LayerRun& r = run(index);
    if (!r.current.valid) {
        // Nothing to fade from (a layer without states cannot get here, as the state was
        // found on it); play it outright.
        play(stateName, index);
        return;
    }
    // Only next is replaced. A second cross-fade during a transition therefore still starts from
    // the original current state, and the earlier destination is lost.
    r.next = {state, 0, true};
    r.inTransition = true;
    r.transitionElapsed = 0;
    r.transitionDuration = seconds;
    r.changedFrame = Time::frameCount();
}

// -- Reading

AnimatorStateInfo Animator::infoOf(const Playing& p) {
    AnimatorStateInfo info;
    if (!p.valid)
        return info;
    info.name = p.state.name;
    info.nameHash = stringToHash(p.state.name);
    info.length = p.state.length;
    info.loop = p.state.loop;
    // With a length of 2 s, 3 s played gives 1.5. The else branch avoids dividing by zero.
    if (p.state.length > 0)
        info.normalizedTime = static_cast<float>(p.elapsed / p.state.length);
    else
        info.normalizedTime = p.elapsed > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    return infoOf(run(layer).current);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    const LayerRun& r = run(layer);
    return r.inTransition ? infoOf(r.next) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
    return run(layer).inTransition;
}

float Animator::transitionTimeLeft(int layer) const {
    const LayerRun& r = run(layer);
    if (!r.inTransition)
        return 0;
    return static_cast<float>(std::max(0.0, r.transitionDuration - r.transitionElapsed));
}

// -- Time

void Animator::advance(double seconds) {
    syncLayers();
    // A negative speed gives a step of 0, and the negated test below also turns away negative or
    // NaN steps.
    const double step = seconds * std::max(0.0f, speed);
    if (!(step > 0))
        return;
    const std::int64_t frame = Time::frameCount();
    for (LayerRun& r : runs_) {
        if (r.changedFrame == frame || !r.current.valid)
            continue;
        r.current.elapsed += step;
        if (!r.inTransition)
            continue;
        r.next.elapsed += step;
        r.transitionElapsed += step;
        // The destination has already received this step. With a 0.5 s fade and steps of 0.2 s,
        // the third step brings both counters to 0.6, and the state becomes current with 0.6 s
        // played.
        if (r.transitionElapsed + kTimeTolerance >= r.transitionDuration) {
            r.current = r.next;
            r.next = {};
            r.inTransition = false;
            r.transitionElapsed = r.transitionDuration = 0;
        }
    }
}

// -- Component and frame system

void Animator::onEnable() {
    // Clearing first makes syncLayers() enter the default state on every layer instead of resuming
    // old progress.
    runs_.clear();
    syncLayers();
    registerSystem();
}

void Animator::onDisable() {
    unregisterSystem();
}

void Animator::registerSystem() {
    // Does nothing when already registered. Without a runtime the pointer stays null, so a later
    // call can try again.
    if (runtime_ || !(runtime_ = runtime()))
        return;
    runtime_->addSystem(FramePhase::Animate, this);
}

void Animator::unregisterSystem() {
    // The null check lets both onDisable() and the destructor call this; the second call has no
    // effect.
    if (!runtime_)
        return;
    runtime_->removeSystem(this);
    runtime_ = nullptr;
}

void Animator::runPhase(FramePhase phase) {
    if (phase != FramePhase::Animate || destroyPending() || !lifetime()->alive)
        return;
    advance(Time::state().deltaTime);
}

void registerAnimatorTypes() {
    TypeRegistry::registerComponent<Animator>("Animator");
    // Both operations leave the layer at -1, so authored events reach the first layer that holds
    // the named state.
    TypeRegistry::registerOperation<Animator>(
        "Animator", "Play",
        [](Animator& a, const Arguments& args) { a.play(args.at(0).asString()); });
    TypeRegistry::registerOperation<Animator>(
        "Animator", "CrossFade", [](Animator& a, const Arguments& args) {
            a.crossFade(args.at(0).asString(), args.at(1).asFloat());
        });
}

} // namespace engine
