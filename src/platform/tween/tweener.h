#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/scene/ref.h"
#include "platform/tween/easing.h"

namespace np {

class GameObject;
class Transform;

// A tween's handle. Handles are never reused within a run, so a stored handle of a finished
// or cancelled tween can be passed to any call below at any time; the call does nothing.
using TweenId = int;
inline constexpr TweenId kNoTween = 0;

enum class LoopType {
    Restart,   // every run goes from the start value to the end value
    Yoyo,      // runs alternate forwards and backwards
    PingPong = Yoyo,
};

class Tweener;

// A small builder over a fresh tween, so that setup reads as one statement:
//
//   _tweenId = tweener.Move(brush, restPoint, 0.5f).SetEase(np::Ease::InSine).OnComplete([this] { ... });
//
// It converts to the TweenId to store. Keep the id, not the handle: the handle points at the
// Tweener and is meant for the statement that creates the tween.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweener* tweener, TweenId id) : tweener_(tweener), id_(id) {}

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    // `count` runs in all (1 plays once); -1 repeats for ever.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    TweenHandle OnComplete(std::function<void()> fn) const;
    TweenHandle OnUpdate(std::function<void()> fn) const;
    // Real time instead of game time: keeps running while the game's time scale is 0.
    TweenHandle SetUseUnscaledTime(bool unscaled = true) const;
    TweenHandle SetTarget(GameObject* target) const;

private:
    Tweener* tweener_ = nullptr;
    TweenId id_ = kNoTween;
};

// Runs every tween of one engine, once per frame after Update and the timed sequences and
// before LateUpdate.
//
// A tween moves a value from a start (read when the tween actually starts, after its delay)
// to an end over `duration` seconds of game time (or real time), shaped by an ease, run once
// or looped. Tweens made on a transform belong to its object; tweens made by To and Value
// may name an object. When that object is destroyed the tween ends silently: no callback,
// no further writes.
//
// Callbacks (completion, per-step, getters and setters) may start, cancel or complete any
// tween, including their own. Completion fires exactly once, after the end value is written;
// a cancelled tween never calls back. Tweens that loop for ever never complete.
//
// The Tweener registers itself with its engine when made and leaves when destroyed; destroy
// it before the engine. Game code finds it with Tweener::Of(engine).
class Tweener : public FrameSystem {
public:
    explicit Tweener(Engine& engine);
    ~Tweener() override;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // The Tweener made for an engine; null when there is none.
    static Tweener* Find(const Engine& engine);
    // As Find, but throws std::logic_error when the engine has no Tweener.
    static Tweener& Of(Engine& engine);

    // --- Transform tweens (the transform's object is the target) --------------------------
    TweenHandle Move(Transform& transform, const glm::vec3& to, float duration);       // world
    TweenHandle LocalMove(Transform& transform, const glm::vec3& to, float duration);
    TweenHandle MoveX(Transform& transform, float to, float duration);                 // world, one axis
    TweenHandle MoveY(Transform& transform, float to, float duration);
    TweenHandle MoveZ(Transform& transform, float to, float duration);
    TweenHandle LocalMoveX(Transform& transform, float to, float duration);
    TweenHandle LocalMoveY(Transform& transform, float to, float duration);
    TweenHandle LocalMoveZ(Transform& transform, float to, float duration);
    TweenHandle Scale(Transform& transform, const glm::vec3& to, float duration);      // local
    TweenHandle Scale(Transform& transform, float uniformTo, float duration);
    // Kicks the local scale by `punch` (added to the start scale at the strongest swing) and
    // lets it shake back to exactly where it started. Eased by Ease::Punch.
    TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration);
    // Turns to world / local Euler angles (degrees), each axis the short way round.
    TweenHandle Rotate(Transform& transform, const glm::vec3& eulerTo, float duration);
    TweenHandle LocalRotate(Transform& transform, const glm::vec3& eulerTo, float duration);
    // Turns by Euler degrees in the object's own space; any amount, e.g. 360 about z.
    TweenHandle RotateBy(Transform& transform, const glm::vec3& eulerDelta, float duration);

    // --- Generic tweens ------------------------------------------------------------------
    // A value from `from` to `to`, handed to `onStep` every step.
    TweenHandle Value(float from, float to, float duration, std::function<void(float)> onStep,
                      GameObject* target = nullptr);
    // Any vector or float property: the getter is read once when the tween starts, the setter
    // is written every step. With a target, the tween ends when that object is destroyed.
    TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& to,
                   float duration, GameObject* target = nullptr);
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                   GameObject* target = nullptr);

    // --- Settings (delay counts only before the tween has started) ------------------------
    void SetEase(TweenId id, Ease ease);
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int count, LoopType type = LoopType::Restart);
    void OnComplete(TweenId id, std::function<void()> fn);
    void OnUpdate(TweenId id, std::function<void()> fn);
    void SetUnscaled(TweenId id, bool unscaled);
    // Ties a Value or To tween to an object (null unties it); transform tweens keep their own.
    void SetTarget(TweenId id, GameObject* target);

    // --- Control -------------------------------------------------------------------------
    // Stops at once without a callback.
    void Cancel(TweenId id);
    // Writes the end value and fires the completion callback. Tweens that loop for ever have
    // no end and ignore it (cancel those).
    void Complete(TweenId id);
    void Pause(TweenId id);
    void Play(TweenId id);
    // Not finished, not cancelled and its object (if any) still exists; paused counts.
    bool IsActive(TweenId id) const;
    bool IsPlaying(TweenId id) const;  // active and not paused

    void CancelAll(GameObject& target);
    void CompleteAll(GameObject& target);
    void PauseAll(GameObject& target);
    void PlayAll(GameObject& target);
    void CancelAll();
    int ActiveCount() const;

    // --- Frame ---------------------------------------------------------------------------
    void OnAfterUpdate() override;
    // Steps every tween by that much game time and real time (what the frame does).
    void Advance(double gameSeconds, double realSeconds);

private:
    enum class Kind : std::uint8_t {
        Position, LocalPosition, LocalScale, Rotation, LocalRotation, RotateBy, Vector, Float, Value
    };

    struct Tween {
        TweenId id = kNoTween;
        Kind kind = Kind::Value;
        std::int8_t axis = -1;      // one axis of a position, or -1 for all three
        bool offsetEnd = false;     // `to` holds an offset from the start until the start is read
        bool started = false;
        bool paused = false;
        bool unscaled = false;
        bool hasTarget = false;
        bool dead = false;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loops = 1;              // runs in all; -1 for ever
        std::int64_t loopsDone = 0;
        float duration = 0.0f;
        double delayLeft = 0.0;
        double elapsed = 0.0;       // within the current run
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Transform* transform = nullptr;
        Ref<GameObject> target;
        std::function<glm::vec3()> getVector;
        std::function<void(glm::vec3)> setVector;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::uint32_t onUpdateVersion = 0;
    };

    Tween& Create(Kind kind, float duration);
    TweenHandle CreateOnTransform(Kind kind, Transform& transform, const glm::vec3& to, float duration, int axis = -1);
    Tween* Live(TweenId id) const;
    bool TargetGone(const Tween& t) const { return t.hasTarget && !t.target; }
    void StepOne(Tween& t, double gameSeconds, double realSeconds);
    void Begin(Tween& t);
    void Apply(Tween& t, float eased);
    float EndEased(const Tween& t) const;
    void Finish(Tween& t);
    void Kill(Tween& t);
    void Compact();
    template <class Fn>
    void ForEachOn(GameObject& target, Fn&& fn);

    Engine& engine_;
    std::deque<Tween> pool_;            // stable addresses; slots are recycled
    std::vector<Tween*> free_;
    std::vector<Tween*> active_;        // ascending ids: new tweens go at the back
    std::vector<Tween*> recycling_;
    TweenId nextId_ = 1;
    int live_ = 0;
    int depth_ = 0;                     // inside a step: no recycling
    bool anyDead_ = false;
};

inline TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (tweener_) tweener_->SetEase(id_, ease);
    return *this;
}
inline TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (tweener_) tweener_->SetDelay(id_, seconds);
    return *this;
}
inline TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (tweener_) tweener_->SetLoops(id_, count, type);
    return *this;
}
inline TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (tweener_) tweener_->OnComplete(id_, std::move(fn));
    return *this;
}
inline TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    if (tweener_) tweener_->OnUpdate(id_, std::move(fn));
    return *this;
}
inline TweenHandle TweenHandle::SetUseUnscaledTime(bool unscaled) const {
    if (tweener_) tweener_->SetUnscaled(id_, unscaled);
    return *this;
}
inline TweenHandle TweenHandle::SetTarget(GameObject* target) const {
    if (tweener_) tweener_->SetTarget(id_, target);
    return *this;
}

}  // namespace np
