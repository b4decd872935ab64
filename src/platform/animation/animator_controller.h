#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/string_hash.h"

namespace np {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // bools only
};

// One test of a transition: a bool that must be true (or false), or a trigger that must be set.
struct AnimatorCondition {
    int parameter = 0;     // index into the controller's parameters
    bool expected = true;  // triggers: always true
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Normalised time of the source state (1 = one full pass of its clip) from which on the
    // transition may be taken; none = at any time.
    std::optional<float> exitTime;
    float duration = 0.25f;  // seconds of cross-fade; 0 cuts
    // Any-state transitions only: may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int id = 0;  // StringToHash(name)
    std::shared_ptr<const AnimationClip> clip;  // may be null: the rest pose
    float speed = 1.0f;
    std::vector<int> channelOfCurve;  // per curve of the clip: its channel in the controller
};

// A channel that some clip of the controller drives: one property of the object at a path.
struct AnimatorChannel {
    int target = 0;  // index into targetPaths()
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    std::string blendShape;
};

// Transitions written the way authors think of them: state names, "*" for any state, and
// conditions as parameter names ("sit" = true or set, "!sit" = false).
struct TransitionSpec {
    std::string from;  // a state name or "*"
    std::string to;
    std::vector<std::string> when;
    std::optional<float> exitTime;
    float duration = 0.25f;
    bool canTransitionToSelf = false;
};

// A state machine of clips driven by bool and trigger parameters, shared read-only by every
// Animator that plays it (one controller for all customers). The first state added is the
// default state unless SetDefaultState names another.
//
// Building throws std::invalid_argument with a sentence naming what is wrong (a duplicate or
// unknown name, two names with the same id, a trigger tested for false, a transition that could
// fire every frame); the animation loader turns those into errors naming file and JSON path.
class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName = "Controller") : name(std::move(controllerName)) {}

    std::string name;

    int AddParameter(std::string parameterName, AnimatorParameterType type, bool defaultValue = false);
    int AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void SetDefaultState(std::string_view stateName);
    void AddTransition(const TransitionSpec& transitionSpec);
    // The same with resolved indices; conditions name parameters by index.
    void AddTransition(AnimatorTransition transition);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    // Transitions out of a state, in the order they are tried.
    const std::vector<AnimatorTransition>& TransitionsFrom(int state) const;

    // Index of the parameter / state with this id or name; -1 when there is none.
    int FindParameter(int id) const;
    int FindParameter(std::string_view parameterName) const { return FindParameter(StringToHash(parameterName)); }
    int FindState(int id) const;
    int FindState(std::string_view stateName) const { return FindState(StringToHash(stateName)); }

    // Every object path and channel that some state's clip drives. Animators bind these once.
    const std::vector<std::string>& targetPaths() const { return targetPaths_; }
    const std::vector<AnimatorChannel>& channels() const { return channels_; }

private:
    int ChannelFor(const ClipCurve& curve);
    int RequireState(std::string_view stateName, const char* role) const;

    std::vector<AnimatorParameter> parameters_;
    std::unordered_map<int, int> parameterById_;
    std::vector<AnimatorState> states_;
    std::unordered_map<int, int> stateById_;
    std::vector<std::vector<AnimatorTransition>> transitions_;  // per state
    std::vector<AnimatorTransition> anyState_;
    std::vector<std::string> targetPaths_;
    std::vector<AnimatorChannel> channels_;
    int defaultState_ = -1;
};

}  // namespace np
