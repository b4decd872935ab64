/*
 * Builds and checks the state machine that animators play. Parameters, states and transitions
 * refer to each other by index into vectors that only grow, so an index once handed out stays
 * valid; two maps lead from a name's hash to its index. Parameters and states must be added before
 * the transitions that name them. Adding a state also merges its clip's curves into one
 * controller-wide channel list. Each std::invalid_argument is thrown before the first change, so a
 * rejected call leaves the controller as it was.
 */
#include "platform/animation/animator_controller.h"

#include <cmath>
#include <stdexcept>

namespace np {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

int AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type, bool defaultValue) {
    if (parameterName.empty()) throw std::invalid_argument("a parameter needs a name");
    const int id = StringToHash(parameterName);
    // Two different names can hash to the same 32-bit id, and a lookup by id could then reach only
    // one of them, so a clash is refused here. The two messages tell a repeated name from a clash.
    if (auto it = parameterById_.find(id); it != parameterById_.end()) {
        const std::string& other = parameters_[static_cast<size_t>(it->second)].name;
        if (other == parameterName) throw std::invalid_argument("parameter " + Quoted(parameterName) + " is declared twice");
        throw std::invalid_argument("parameters " + Quoted(other) + " and " + Quoted(parameterName) +
                                    " have the same id; rename one");
    }
    const int index = static_cast<int>(parameters_.size());
    // A trigger's default is forced to false, whatever the caller passed.
    parameters_.push_back({std::move(parameterName), id, type, type == AnimatorParameterType::Bool && defaultValue});
    parameterById_[id] = index;
    return index;
}

int AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float speed) {
    // "*" is reserved because AddTransition reads it as the any-state source.
    if (stateName.empty() || stateName == "*") throw std::invalid_argument("a state needs a name other than \"*\"");
    // Written as !(speed >= 0) so that NaN, which fails every comparison, is rejected too;
    // infinity needs the second test. 0 is accepted.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        throw std::invalid_argument("state " + Quoted(stateName) + ": speed must be 0 or more");
    }
    const int id = StringToHash(stateName);
    if (auto it = stateById_.find(id); it != stateById_.end()) {
        const std::string& other = states_[static_cast<size_t>(it->second)].name;
        if (other == stateName) throw std::invalid_argument("state " + Quoted(stateName) + " is declared twice");
        throw std::invalid_argument("states " + Quoted(other) + " and " + Quoted(stateName) +
                                    " have the same id; rename one");
    }
    AnimatorState state{std::move(stateName), id, std::move(clip), speed, {}};
    // channelOfCurve runs parallel to the clip's curves. If a first clip drives A and a second
    // drives B then A, the channels are A = 0 and B = 1, and the second state stores {1, 0}.
    // Without a clip the list stays empty.
    if (state.clip) {
        for (const ClipCurve& curve : state.clip->curves()) state.channelOfCurve.push_back(ChannelFor(curve));
    }
    const int index = static_cast<int>(states_.size());
    states_.push_back(std::move(state));
    stateById_[id] = index;
    // Keeps transitions_ the same length as states_, since AddTransition indexes it by the source
    // state.
    transitions_.emplace_back();
    if (defaultState_ < 0) defaultState_ = index;
    return index;
}

// Returns the existing channel for the same path, property and blend shape, or appends a new one,
// so states that drive the same thing share a channel. The blend shape name is part of the key,
// which keeps two shapes on one object apart.
int AnimatorController::ChannelFor(const ClipCurve& curve) {
    int target = -1;
    for (size_t i = 0; i < targetPaths_.size(); ++i) {
        if (targetPaths_[i] == curve.path) target = static_cast<int>(i);
    }
    if (target < 0) {
        target = static_cast<int>(targetPaths_.size());
        targetPaths_.push_back(curve.path);
    }
    for (size_t i = 0; i < channels_.size(); ++i) {
        const AnimatorChannel& c = channels_[i];
        if (c.target == target && c.property == curve.property && c.blendShape == curve.blendShape) {
            return static_cast<int>(i);
        }
    }
    channels_.push_back({target, curve.property, curve.blendShape});
    return static_cast<int>(channels_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view stateName) {
    defaultState_ = RequireState(stateName, "default state");
}

int AnimatorController::RequireState(std::string_view stateName, const char* role) const {
    const int index = FindState(stateName);
    // FindState compares only hashes, so the name is compared as well; otherwise an unknown name
    // that happens to share an id would silently resolve to the wrong state.
    if (index < 0 || states_[static_cast<size_t>(index)].name != stateName) {
        throw std::invalid_argument(std::string(role) + ": unknown state " + Quoted(stateName));
    }
    return index;
}

// Resolves names to indices, then hands over to the index overload, which does the remaining
// checks and stores the result.
void AnimatorController::AddTransition(const TransitionSpec& transitionSpec) {
    AnimatorTransition t;
    t.from = transitionSpec.from == "*" ? AnimatorTransition::kAnyState : RequireState(transitionSpec.from, "transition source");
    t.to = RequireState(transitionSpec.to, "transition target");
    for (const std::string& item : transitionSpec.when) {
        // "!sit" becomes {index of "sit", expected false}. An empty item ends up as an unknown
        // parameter, because AddParameter accepts no empty name.
        const bool negated = !item.empty() && item.front() == '!';
        const std::string_view parameterName = negated ? std::string_view(item).substr(1) : std::string_view(item);
        const int index = FindParameter(parameterName);
        if (index < 0 || parameters_[static_cast<size_t>(index)].name != parameterName) {
            throw std::invalid_argument("condition " + Quoted(item) + ": unknown parameter " + Quoted(parameterName));
        }
        if (negated && parameters_[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger) {
            throw std::invalid_argument("condition " + Quoted(item) + ": a trigger can only be tested for being set");
        }
        t.conditions.push_back({index, !negated});
    }
    t.exitTime = transitionSpec.exitTime;
    t.duration = transitionSpec.duration;
    t.canTransitionToSelf = transitionSpec.canTransitionToSelf;
    AddTransition(std::move(t));
}

// Indices are checked here because callers can also come in directly, without the name lookup.
void AnimatorController::AddTransition(AnimatorTransition t) {
    const int stateCount = static_cast<int>(states_.size());
    if (t.to < 0 || t.to >= stateCount) throw std::invalid_argument("transition target out of range");
    if (t.from != AnimatorTransition::kAnyState && (t.from < 0 || t.from >= stateCount)) {
        throw std::invalid_argument("transition source out of range");
    }
    // Must follow the range checks, since it indexes states_ with both ends.
    const std::string label = "transition " + (t.from == AnimatorTransition::kAnyState
                                                   ? std::string("*")
                                                   : states_[static_cast<size_t>(t.from)].name) +
                              " -> " + states_[static_cast<size_t>(t.to)].name;
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters_.size())) {
            throw std::invalid_argument(label + ": condition parameter out of range");
        }
    }
    if (t.conditions.empty() && !t.exitTime) {
        throw std::invalid_argument(label + ": needs a condition or an exit time, or it would fire every frame");
    }
    if (!(t.duration >= 0.0f) || !std::isfinite(t.duration)) {
        throw std::invalid_argument(label + ": duration must be 0 or more seconds");
    }
    if (t.exitTime && (!(*t.exitTime >= 0.0f) || !std::isfinite(*t.exitTime))) {
        throw std::invalid_argument(label + ": exit time must be 0 or more");
    }
    // Appending keeps the authored order, which is the order in which transitions are tried.
    if (t.from == AnimatorTransition::kAnyState) {
        anyState_.push_back(std::move(t));
    } else {
        transitions_[static_cast<size_t>(t.from)].push_back(std::move(t));
    }
}

// An out-of-range state, such as the -1 of an animator not yet evaluated, gets a shared empty
// list, static so that the returned reference outlives the call. Do not hold the reference across
// AddState, which may reallocate transitions_.
const std::vector<AnimatorTransition>& AnimatorController::TransitionsFrom(int state) const {
    static const std::vector<AnimatorTransition> kNone;
    if (state < 0 || state >= static_cast<int>(transitions_.size())) return kNone;
    return transitions_[static_cast<size_t>(state)];
}

int AnimatorController::FindParameter(int id) const {
    auto it = parameterById_.find(id);
    return it == parameterById_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int id) const {
    auto it = stateById_.find(id);
    return it == stateById_.end() ? -1 : it->second;
}

}  // namespace np
