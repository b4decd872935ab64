/*
 * Plays a controller's states on a hierarchy of game objects. Evaluate binds channels to objects
 * on first use, advances the current state and any state fading out, takes at most one transition,
 * samples a pose, writes it to transforms, blend shapes and active flags, and last of all fires
 * the clip events that were passed. Parameters are kept as numbers in controller order, and a
 * trigger lasts until a transition uses it or the evaluation ends. Transform curves are applied on
 * top of a rest pose captured at binding, so binding has to come before sampling.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/blend_shape_lookup.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace np {

namespace {

// A frame that spans more passes than this over a very short looping clip is a stall, not a
// performance; firing thousands of events for it helps nobody.
constexpr long kMaxPassesPerEvaluation = 64;

// These helpers depend on the order of the AnimatedProperty enum: positions come first, and the X,
// Y, Z of each group are adjacent and start at a multiple of three. AxisOf then turns a value of 4
// into axis 1. Inserting or reordering enumerators would break them.
bool IsPosition(AnimatedProperty p) { return p <= AnimatedProperty::LocalPositionZ; }
bool IsEuler(AnimatedProperty p) { return p >= AnimatedProperty::LocalEulerX && p <= AnimatedProperty::LocalEulerZ; }
bool IsScale(AnimatedProperty p) { return p >= AnimatedProperty::LocalScaleX && p <= AnimatedProperty::LocalScaleZ; }
int AxisOf(AnimatedProperty p) { return static_cast<int>(p) % 3; }

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::~Animator() {
    // Covers a component destroyed without OnDestroy having run; OnDestroy clears registered_, so
    // the removal is not repeated.
    if (registered_) AnimationSystem::Remove(*this);
}

void Animator::Awake() {
    AnimationSystem::Add(*this);
    registered_ = true;
    if (!AnimationSystem::Find(engine())) {
        Log::Warning("Animator on \"" + name() +
                     "\": no AnimationSystem runs for this engine, so nothing evaluates it; make an "
                     "np::AnimationSystem(engine) at start-up");
    }
}

void Animator::OnDestroy() {
    if (registered_) AnimationSystem::Remove(*this);
    registered_ = false;
}

// Drops everything tied to the old controller, since state, channel and parameter indices mean
// nothing in another one. values_ is refilled in the order of parameters(), so one index serves
// both. With bound_ false, the next Evaluate binds again and takes the rest pose from the
// transforms as they stand then.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    if (controller_) {
        for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue ? 1 : 0);
    }
    current_ = Playback{};
    fade_ = Fade{};
    targets_.clear();
    channelBindings_.clear();
    bound_ = false;
    warnedParameters_.clear();
}

// --- Parameters ------------------------------------------------------------------------------

int Animator::ParameterIndex(int id, const char* operation) const {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    // Each unknown id is reported once until SetController empties the list; a setter called every
    // frame would otherwise flood the log. Callers get -1 and must check it before indexing
    // values_.
    if (index < 0 && std::find(warnedParameters_.begin(), warnedParameters_.end(), id) == warnedParameters_.end()) {
        warnedParameters_.push_back(id);
        Log::Warning(std::string("Animator on \"") + (IsAlive() ? name() : std::string("?")) + "\": " + operation +
                     ": controller \"" + (controller_ ? controller_->name : std::string("(none)")) +
                     "\" has no parameter with id " + std::to_string(id));
    }
    return index;
}

void Animator::SetBool(int id, bool value) {
    const int i = ParameterIndex(id, "SetBool");
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(int id) const {
    const int i = ParameterIndex(id, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(int id) {
    const int i = ParameterIndex(id, "SetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(int id) {
    const int i = ParameterIndex(id, "ResetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

// Looks the id up directly instead of through ParameterIndex, so an unknown id gives false without
// a warning. So does a parameter that is not a trigger, even when it is set.
bool Animator::IsTriggerSet(int id) const {
    const int i = controller_ ? controller_->FindParameter(id) : -1;
    return i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger &&
           values_[static_cast<size_t>(i)] != 0;
}

bool Animator::HasParameter(int id) const { return controller_ && controller_->FindParameter(id) >= 0; }

// --- State queries and direct control --------------------------------------------------------

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    if (!controller_ || current_.state < 0) return kNone;
    return controller_->states()[static_cast<size_t>(current_.state)].name;
}

// During a fade this already answers for the state being faded in, because Enter replaces current_
// as soon as the transition is taken.
bool Animator::IsInState(std::string_view stateName) const {
    return current_.state >= 0 && currentStateName() == stateName;
}

// Counts passes rather than wrapping: a clip of length 2 at time 3 gives 1.5, so a looping state
// goes on past 1. A state with no clip or no length has nothing to divide by and jumps from 0 to 1
// once it has been advanced, which lets an exit time of up to 1 be met.
float Animator::NormalizedTimeOf(const Playback& p) const {
    if (!controller_ || p.state < 0) return 0.0f;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
    const float length = s.clip ? s.clip->length : 0.0f;
    if (length <= 0.0f) return p.fresh ? 0.0f : 1.0f;
    return static_cast<float>(p.time / length);
}

float Animator::normalizedTime() const { return NormalizedTimeOf(current_); }

// Cuts to the state at once, dropping any fade, and restarts it from time zero even if it is
// already playing. An unknown id leaves the playback untouched.
void Animator::Play(int stateId) {
    const int state = controller_ ? controller_->FindState(stateId) : -1;
    if (state < 0) {
        Log::Warning("Animator on \"" + name() + "\": Play: no state with id " + std::to_string(stateId));
        return;
    }
    fade_ = Fade{};
    Enter(state);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    const int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator on \"" + name() + "\": CrossFade: no state \"" + std::string(stateName) + "\"");
        return;
    }
    AnimatorTransition t;
    t.to = state;
    t.duration = seconds;
    // Before the first state there is nothing to fade from, so the target is simply entered.
    if (current_.state < 0) {
        Enter(state);
        return;
    }
    Take(t);
}

// The fresh mark lets the first Advance include events at time 0, which would otherwise count as
// already passed.
void Animator::Enter(int state) { current_ = Playback{state, 0.0, true}; }

// --- Binding ---------------------------------------------------------------------------------

void Animator::Rebind() {
    if (!bound_) return;  // the first evaluation binds anyway
    Bind();
}

// Resolves the controller's paths and channels to live objects and captures the rest values.
// Targets and channels keep the controller's indices even where an object is missing; such a
// target has a null object and Write skips it.
void Animator::Bind() {
    const AnimatorController& c = *controller_;
    std::vector<Target> previous = std::move(targets_);
    targets_.assign(c.targetPaths().size(), Target{});
    std::vector<bool> kept(targets_.size(), false);
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        Transform* found = FindByPath(transform(), c.targetPaths()[i]);
        if (!found) {
            Log::Warning("Animator on \"" + name() + "\": controller \"" + c.name + "\" animates \"" +
                         c.targetPaths()[i] + "\", which is not in the hierarchy");
            continue;
        }
        t.object = &found->gameObject();
        // The same object keeps its first rest pose, because its transform now holds an animated
        // one. With a rest x of 1 and an offset of 0.5 it stands at 1.5; taking that as the new
        // rest would put it at 2.0 on the next write.
        if (i < previous.size() && previous[i].everBound && previous[i].object.get() == &found->gameObject()) {
            t.restPosition = previous[i].restPosition;
            t.restRotation = previous[i].restRotation;
            t.restScale = previous[i].restScale;
            kept[i] = true;
        } else {
            t.restPosition = found->localPosition();
            t.restRotation = found->localRotation();
            t.restScale = found->localScale();
        }
        t.everBound = true;
    }
    std::vector<ChannelBinding> previousChannels = std::move(channelBindings_);
    channelBindings_.assign(c.channels().size(), ChannelBinding{});
    for (size_t i = 0; i < c.channels().size(); ++i) {
        const AnimatorChannel& ch = c.channels()[i];
        ChannelBinding& b = channelBindings_[i];
        Target& t = targets_[static_cast<size_t>(ch.target)];
        const int axis = AxisOf(ch.property);
        b.rest = RestValueOf(ch.property);
        // Each axis slot stores a channel index, and a negative slot means that axis is not
        // animated.
        if (IsPosition(ch.property)) t.position[axis] = static_cast<int>(i);
        if (IsEuler(ch.property)) t.euler[axis] = static_cast<int>(i);
        if (IsScale(ch.property)) t.scale[axis] = static_cast<int>(i);
        GameObject* object = t.object.get();
        if (!object) continue;
        const bool keepRest = i < previousChannels.size() && kept[static_cast<size_t>(ch.target)];
        if (ch.property == AnimatedProperty::BlendShape) {
            b.shape = BlendShapeIndex(*object, ch.blendShape);
            b.renderer = object->GetComponent<MeshRenderer>();
            if (b.shape < 0 || !b.renderer) {
                Log::Warning("Animator on \"" + name() + "\": \"" + c.targetPaths()[static_cast<size_t>(ch.target)] +
                             "\" has no shape \"" + ch.blendShape + "\" to animate");
                b.renderer = nullptr;
                continue;
            }
            // Weights and active flags are written as absolute values, so their rest is what the
            // object had at binding. It is what shows when a state has no curve for the channel.
            b.rest = keepRest ? previousChannels[i].rest : b.renderer->GetBlendShapeWeight(b.shape);
        } else if (ch.property == AnimatedProperty::Active) {
            b.rest = keepRest ? previousChannels[i].rest : (object->activeSelf() ? 1.0f : 0.0f);
        }
    }
    const size_t channelCount = c.channels().size();
    // Sizes every pose buffer here so that sampling can write by index: one value per channel, one
    // rotation per target.
    for (Pose* p : {&pose_, &sourcePose_, &targetPose_, &snapshot_}) {
        p->values.assign(channelCount, 0.0f);
        p->rotations.assign(targets_.size(), glm::quat(1, 0, 0, 0));
    }
    bound_ = true;
}

// --- Evaluation ------------------------------------------------------------------------------

void Animator::Evaluate(float seconds) {
    if (!controller_ || controller_->states().empty()) return;
    if (!bound_) Bind();
    if (current_.state < 0) Enter(controller_->defaultState());
    // A negative product is clamped to zero, so a negative speed_ holds the animation still
    // instead of running it backwards.
    const double dt = std::max(0.0, static_cast<double>(seconds) * speed_);

    pending_.clear();
    Advance(current_, dt);
    if (fade_.active) {
        if (!fade_.fromSnapshot) Advance(fade_.source, dt);
        fade_.elapsed += static_cast<float>(dt);
        // Once the fade has run its length, sampling uses the current state alone and the source
        // is no longer advanced.
        if (fade_.elapsed >= fade_.duration) fade_.active = false;
    }
    // Transitions are checked after time has moved and before sampling, so a cut shows the new
    // state at time 0 in this same frame. A new fade starts at weight 0 and still shows the old
    // pose.
    TryTransition();

    SampleNow(pose_);
    Write(pose_);

    const auto& params = controller_->parameters();
    // Clears triggers no transition used. This precedes FireEvents so that a trigger set by an
    // event handler survives until the next evaluation.
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].type == AnimatorParameterType::Trigger) values_[i] = 0;
    }
    // Must stay last: a handler may destroy this animator, and no member may be touched after
    // that.
    FireEvents();
}

void Animator::Advance(Playback& p, double seconds) {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
    const double from = p.time;
    // Time is left unwrapped and can exceed the clip length; CollectEvents relies on this to count
    // loops, and SampleState maps it to clip time through LocalTime.
    const double to = p.time + seconds * s.speed;
    if (s.clip && !s.clip->events().empty()) CollectEvents(*s.clip, from, to, p.fresh);
    p.time = to;
    p.fresh = false;
}

// Queues the events lying after `from` and up to and including `to`; a fresh playback also
// includes those at `from`. Excluding `from` otherwise keeps an event that falls exactly on a
// frame boundary from firing in both frames.
void Animator::CollectEvents(const AnimationClip& clip, double from, double to, bool fresh) {
    const double length = clip.length;
    const bool loops = clip.looping && length > 0.0;
    for (const AnimationEvent& e : clip.events()) {
        const double at = e.time;
        if (!loops) {
            if (at > length) continue;
            const bool passedBefore = !fresh && from >= at;
            if (!passedBefore && to >= at) pending_.push_back({at, e.operation, clip.name});
            continue;
        }
        // Passes k = 0, 1, ... at times at + k * length; count those up to each end.
        auto passesUpTo = [&](double x) -> long {
            // Example: length 1, event at 0.25, moving from 0.9 to 2.3. One pass is behind the
            // start and three are behind the end, so k runs over 1 and 2 and queues times 1.25 and
            // 2.25.
            return x >= at ? static_cast<long>(std::floor((x - at) / length)) + 1 : 0;
        };
        const long first = fresh ? 0 : passesUpTo(from);
        // Passes beyond the cap are dropped, not postponed, since Advance still moves the time all
        // the way to `to`.
        const long last = std::min(passesUpTo(to), first + kMaxPassesPerEvaluation);
        for (long k = first; k < last; ++k) {
            pending_.push_back({at + static_cast<double>(k) * length, e.operation, clip.name});
        }
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if ((values_[static_cast<size_t>(c.parameter)] != 0) != c.expected) return false;
    }
    return true;
}

// Takes the first transition that is ready, so list order is priority and any-state transitions
// beat those of the current state. A transition without conditions depends on its exit time alone,
// and with neither it is ready at once.
bool Animator::TryTransition() {
    const float normalized = NormalizedTimeOf(current_);
    auto ready = [&](const AnimatorTransition& t) {
        return ConditionsHold(t) && (!t.exitTime || normalized >= *t.exitTime);
    };
    for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (ready(t)) {
            Take(t);
            return true;
        }
    }
    for (const AnimatorTransition& t : controller_->TransitionsFrom(current_.state)) {
        if (ready(t)) {
            Take(t);
            return true;
        }
    }
    return false;
}

// Switches to t.to and uses up only the triggers named in its conditions. A duration of zero or
// less is a cut. Whatever is to be faded out must be captured before Enter, which overwrites
// current_.
void Animator::Take(const AnimatorTransition& t) {
    const auto& params = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        if (params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            values_[static_cast<size_t>(c.parameter)] = 0;
        }
    }
    if (t.duration <= 0.0f || current_.state < 0) {
        fade_ = Fade{};
    } else if (fade_.active) {
        // Interrupted mid-fade: freeze what is on screen and fade that out.
        SampleNow(snapshot_);
        fade_.fromSnapshot = true;
        fade_.elapsed = 0.0f;
        fade_.duration = t.duration;
    } else {
        // Copies the current playback so that the old state keeps advancing, and raising its
        // events, while it fades out.
        fade_ = Fade{true, false, current_, 0.0f, t.duration};
    }
    Enter(t.to);
}

void Animator::SampleState(const Playback& p, Pose& out) const {
    // Starting from rest means a channel this state's clip does not animate returns to rest
    // instead of keeping the last state's value.
    for (size_t i = 0; i < channelBindings_.size(); ++i) out.values[i] = channelBindings_[i].rest;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
    if (s.clip) {
        const float t = s.clip->LocalTime(p.time);
        const auto& curves = s.clip->curves();
        for (size_t i = 0; i < curves.size(); ++i) {
            out.values[static_cast<size_t>(s.channelOfCurve[i])] = curves[i].curve.Evaluate(t);
        }
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& target = targets_[i];
        // Targets without an Euler curve keep the identity rotation given by Bind. For the others,
        // an axis with no curve counts as 0.
        if (target.euler[0] < 0 && target.euler[1] < 0 && target.euler[2] < 0) continue;
        glm::vec3 euler(0.0f);
        for (int a = 0; a < 3; ++a) {
            if (target.euler[a] >= 0) euler[a] = out.values[static_cast<size_t>(target.euler[a])];
        }
        out.rotations[i] = QuaternionFromEuler(euler);
    }
}

// Blends the outgoing pose into the current state's pose. Take may pass snapshot_ as both source
// and output; this works because every element is read before it is overwritten, so keep the blend
// element by element.
void Animator::SampleNow(Pose& out) {
    if (!fade_.active) {
        SampleState(current_, out);
        return;
    }
    const Pose* from = &snapshot_;
    if (!fade_.fromSnapshot) {
        SampleState(fade_.source, sourcePose_);
        from = &sourcePose_;
    }
    SampleState(current_, targetPose_);
    // A fade of 0.25 seconds that is 0.1 seconds in gives a weight of 0.4, so a channel going from
    // 10 to 20 stands at 14.
    const float w = fade_.duration > 0.0f ? std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < out.values.size(); ++i) {
        out.values[i] = from->values[i] + (targetPose_.values[i] - from->values[i]) * w;
    }
    for (size_t i = 0; i < out.rotations.size(); ++i) {
        // Rotations are blended as quaternions; mixing the Euler values instead could turn the
        // long way round, for instance from 350 to 10 degrees through 180.
        out.rotations[i] = glm::slerp(from->rotations[i], targetPose_.rotations[i], w);
    }
}

void Animator::Write(const Pose& pose) {
    // Gathers three axes into a vector, using `rest` for those without a channel: 0 leaves a
    // position unchanged when added, 1 leaves a scale unchanged when multiplied.
    auto offset = [&](const int (&axes)[3], float rest) {
        glm::vec3 v(rest);
        for (int a = 0; a < 3; ++a) {
            if (axes[a] >= 0) v[a] = pose.values[static_cast<size_t>(axes[a])];
        }
        return v;
    };
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        GameObject* object = t.object.get();
        if (!object) continue;
        Transform& tr = object->transform();
        if (t.position[0] >= 0 || t.position[1] >= 0 || t.position[2] >= 0) {
            // With a rest y of 2, a curve value of 0.3 and a positionScale_ of 0.5, y becomes
            // 2.15.
            tr.SetLocalPosition(t.restPosition + offset(t.position, 0.0f) * positionScale_);
        }
        if (t.euler[0] >= 0 || t.euler[1] >= 0 || t.euler[2] >= 0) {
            // The animated rotation stands on the right, so it turns about the axes of the rest
            // orientation, not those of the parent.
            tr.SetLocalRotation(t.restRotation * pose.rotations[i]);
        }
        if (t.scale[0] >= 0 || t.scale[1] >= 0 || t.scale[2] >= 0) {
            tr.SetLocalScale(t.restScale * offset(t.scale, 1.0f));
        }
    }
    const auto& channels = controller_->channels();
    for (size_t i = 0; i < channels.size(); ++i) {
        const AnimatorChannel& ch = channels[i];
        if (ch.property == AnimatedProperty::BlendShape) {
            if (MeshRenderer* r = channelBindings_[i].renderer.get()) r->SetBlendShapeWeight(channelBindings_[i].shape, pose.values[i]);
        } else if (ch.property == AnimatedProperty::Active) {
            GameObject* object = targets_[static_cast<size_t>(ch.target)].object.get();
            // The flag is blended like any other channel, so in a fade between off and on it flips
            // around the halfway point; exactly 0.5 counts as off.
            const bool on = pose.values[i] > 0.5f;
            if (object && object->activeSelf() != on) object->SetActive(on);
        }
    }
}

void Animator::FireEvents() {
    if (pending_.empty()) return;
    // A stable sort keeps events with equal times in the order they were collected, those of the
    // current state ahead of those of the state fading out.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
    // Works on a local list because handlers may destroy this animator, and its members with it.
    // For the same reason self and owner are checked again before each event.
    const std::vector<PendingEvent> events = std::move(pending_);
    pending_.clear();
    const Ref<Animator> self(this);
    const Ref<GameObject> owner(&gameObject());
    for (const PendingEvent& e : events) {
        GameObject* object = owner.get();
        if (!self || !object) return;
        std::vector<Ref<Component>> receivers;
        // Receivers are collected before any is called, since an operation may add or remove
        // components and upset this loop. Each reference is checked again just before its call.
        for (const auto& c : object->components()) {
            if (c->IsAlive() && c->HasOperation(e.operation)) receivers.emplace_back(c.get());
        }
        if (receivers.empty()) {
            Log::Warning("animation event \"" + e.operation + "\" of clip \"" + e.clip + "\" on \"" + object->name() +
                         "\": no component offers this operation");
            continue;
        }
        for (const Ref<Component>& r : receivers) {
            if (Component* c = r.get()) c->CallOperation(e.operation);
        }
    }
}

}  // namespace np
