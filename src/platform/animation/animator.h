#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {

class MeshRenderer;

// Plays an AnimatorController on its object's hierarchy.
//
// When it runs: the AnimationSystem evaluates every active, enabled animator once per frame
// after Update, the timed sequences, delayed calls and tweens, and before LateUpdate. So
// parameters set anywhere in Update or in a sequence act in the same frame, and LateUpdate
// (tool positioning, cameras) sees this frame's pose.
//
// One evaluation, in this order:
//   1. The playing state (and the state being faded out) advance by frame time x animator
//      speed x state speed; the frame events they pass are collected.
//   2. At most one transition is taken: first the any-state transitions, then the playing
//      state's own, each list in authored order; the first whose conditions all hold and whose
//      exit time (if any) has been reached wins. An any-state transition does not restart the
//      state already playing unless it allows that. During a cross-fade the target state counts
//      as the playing state, so a new trigger can interrupt: the pose shown at that moment is
//      frozen and faded out under the new state.
//   3. The pose is sampled (cross-fades blend positions and scales linearly, rotations by
//      slerp, shape weights linearly) and written to the hierarchy.
//   4. Triggers: a transition that uses a trigger consumes it; every trigger still set after
//      step 2 is cleared. A trigger is therefore seen by exactly one evaluation — the next one
//      after SetTrigger — and never lingers to fire a transition later by surprise.
//   5. The collected frame events call their operations (after the pose is written, so the
//      handlers see it; parameters they set act in the next evaluation).
//
// Frame events fire exactly once per pass over their time: also when one frame jumps over it,
// once per loop of a looping clip (several times if one frame spans several loops), and an
// event at time 0 fires when the state is entered. Each calls the named operation on every
// component of this object that offers it; when none does, a warning is logged.
//
// Disabled (or on an inactive object) the animator is not evaluated: the hierarchy keeps the
// last pose, the state and its time stay where they were and playback resumes from there when
// it is enabled again. Bools keep their values; triggers set meanwhile wait for the next
// evaluation.
//
// Every channel any clip of the controller drives is written on every evaluation; a channel
// that the playing state's clip leaves alone goes back to the rest pose, captured from the
// hierarchy on the first evaluation (see AnimatedProperty for what the curves mean).
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    static int StringToHash(std::string_view name) { return np::StringToHash(name); }

    // Replaces the controller: parameters go back to their defaults, the default state plays
    // from its start at the next evaluation and the rest pose is captured again.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters, by name or by id. Unknown names are reported once per animator and ignored.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    bool HasParameter(int id) const;

    // Jumps to a state and plays it from its start, without a cross-fade (restarting a
    // screen's show animation). The state's time-0 events fire in the next evaluation.
    void Play(std::string_view stateName) { Play(StringToHash(stateName)); }
    void Play(int stateId);
    // Fades from the current pose into a state, started from its beginning.
    void CrossFade(std::string_view stateName, float seconds);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
    // Factor on every position offset of the clips: clips authored in metres play on a model
    // built in other units (a model 10 units per metre uses 10).
    float positionScale() const { return positionScale_; }
    void SetPositionScale(float scale) { positionScale_ = scale; }
    // Runs on real time, unaffected by the game's time scale (screens shown while paused).
    bool useUnscaledTime = false;

    // The playing state (the target of a running cross-fade); -1 before the first evaluation.
    int currentState() const { return current_.state; }
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Time in the playing state in passes of its clip (1.5 = one and a half passes).
    float normalizedTime() const;
    bool isInTransition() const { return fade_.active; }

    // Resolves the clip paths again after the hierarchy changed. Objects already bound keep the
    // rest pose captured for them; new ones are captured as they are now.
    void Rebind();

    // One evaluation of `seconds` of frame time (before the animator's speed). The animation
    // system calls it; tests and tools may call it directly.
    void Evaluate(float seconds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0;  // seconds of clip time since the state was entered
        bool fresh = true;  // not advanced yet: its time-0 events are still due
    };
    struct Fade {
        bool active = false;
        bool fromSnapshot = false;
        Playback source;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };
    struct Pose {
        std::vector<float> values;          // per controller channel
        std::vector<glm::quat> rotations;   // per target: the rotation after the rest rotation
    };
    struct Target {
        Ref<GameObject> object;
        bool everBound = false;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        int position[3] = {-1, -1, -1};  // channel per axis, -1 = not driven
        int euler[3] = {-1, -1, -1};
        int scale[3] = {-1, -1, -1};
    };
    struct ChannelBinding {
        float rest = 0.0f;
        Ref<MeshRenderer> renderer;  // shape weights
        int shape = -1;
    };
    struct PendingEvent {
        double at = 0.0;
        std::string operation;
        std::string clip;
    };

    void Bind();
    void Enter(int state);
    void Advance(Playback& playback, double seconds);
    void CollectEvents(const AnimationClip& clip, double from, double to, bool fresh);
    bool TryTransition();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void SampleState(const Playback& playback, Pose& out) const;
    void SampleNow(Pose& out);
    void Write(const Pose& pose);
    void FireEvents();
    float NormalizedTimeOf(const Playback& playback) const;
    int ParameterIndex(int id, const char* operation) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> values_;  // per parameter: bool value or trigger set
    Playback current_;
    Fade fade_;
    std::vector<Target> targets_;
    std::vector<ChannelBinding> channelBindings_;
    Pose pose_, sourcePose_, targetPose_, snapshot_;
    std::vector<PendingEvent> pending_;
    mutable std::vector<int> warnedParameters_;
    float speed_ = 1.0f;
    float positionScale_ = 1.0f;
    bool bound_ = false;
    bool registered_ = false;
};

}  // namespace np
