// Making tweens: the factories of every kind the Tweener runs.
#include "platform/tween/tweener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace np {

// Takes a recycled slot or grows the deque, which does not move the tweens already in it, so the
// returned reference stays good. Compact has reset a recycled slot, so only the fields that differ
// from the defaults need setting.
Tweener::Tween& Tweener::Create(Kind kind, float duration) {
    Tween* t = nullptr;
    if (!free_.empty()) {
        t = free_.back();
        free_.pop_back();
    } else {
        t = &pool_.emplace_back();
    }
    t->id = nextId_++;
    t->kind = kind;
    // A negative, infinite or NaN duration becomes 0, which StepOne treats as arriving on the
    // first step.
    t->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    // Ids grow with each call, so adding at the back keeps the order that Live searches by.
    active_.push_back(t);
    ++live_;
    return *t;
}

TweenHandle Tweener::CreateOnTransform(Kind kind, Transform& transform, const glm::vec3& to, float duration,
                                       int axis) {
    Tween& t = Create(kind, duration);
    // StepOne and Complete check the target before using this raw pointer, so it must be set
    // together with target and hasTarget.
    t.transform = &transform;
    t.target = Ref<GameObject>(&transform.gameObject());
    t.hasTarget = true;
    t.axis = static_cast<std::int8_t>(axis);
    t.to = to;
    return {this, t.id};
}

TweenHandle Tweener::Move(Transform& transform, const glm::vec3& to, float duration) {
    return CreateOnTransform(Kind::Position, transform, to, duration);
}

TweenHandle Tweener::LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return CreateOnTransform(Kind::LocalPosition, transform, to, duration);
}

TweenHandle Tweener::MoveX(Transform& transform, float to, float duration) {
    // Only the component picked by the axis is read, so the zeros in the other two never reach the
    // transform.
    return CreateOnTransform(Kind::Position, transform, glm::vec3(to, 0, 0), duration, 0);
}

TweenHandle Tweener::MoveY(Transform& transform, float to, float duration) {
    return CreateOnTransform(Kind::Position, transform, glm::vec3(0, to, 0), duration, 1);
}

TweenHandle Tweener::MoveZ(Transform& transform, float to, float duration) {
    return CreateOnTransform(Kind::Position, transform, glm::vec3(0, 0, to), duration, 2);
}

TweenHandle Tweener::LocalMoveX(Transform& transform, float to, float duration) {
    return CreateOnTransform(Kind::LocalPosition, transform, glm::vec3(to, 0, 0), duration, 0);
}

TweenHandle Tweener::LocalMoveY(Transform& transform, float to, float duration) {
    return CreateOnTransform(Kind::LocalPosition, transform, glm::vec3(0, to, 0), duration, 1);
}

TweenHandle Tweener::LocalMoveZ(Transform& transform, float to, float duration) {
    return CreateOnTransform(Kind::LocalPosition, transform, glm::vec3(0, 0, to), duration, 2);
}

TweenHandle Tweener::Scale(Transform& transform, const glm::vec3& to, float duration) {
    return CreateOnTransform(Kind::LocalScale, transform, to, duration);
}

TweenHandle Tweener::Scale(Transform& transform, float uniformTo, float duration) {
    return CreateOnTransform(Kind::LocalScale, transform, glm::vec3(uniformTo), duration);
}

TweenHandle Tweener::PunchScale(Transform& transform, const glm::vec3& punch, float duration) {
    TweenHandle h = CreateOnTransform(Kind::LocalScale, transform, punch, duration);
    Tween* t = Live(h.id());
    t->offsetEnd = true;
    // Punch ends at 0, which brings the scale back to its start. Another ease set later would
    // leave it at the start plus the punch.
    t->ease = Ease::Punch;
    return h;
}

TweenHandle Tweener::Rotate(Transform& transform, const glm::vec3& eulerTo, float duration) {
    // The angles are kept as given; Begin picks the short way once the start is known.
    return CreateOnTransform(Kind::Rotation, transform, eulerTo, duration);
}

TweenHandle Tweener::LocalRotate(Transform& transform, const glm::vec3& eulerTo, float duration) {
    return CreateOnTransform(Kind::LocalRotation, transform, eulerTo, duration);
}

TweenHandle Tweener::RotateBy(Transform& transform, const glm::vec3& eulerDelta, float duration) {
    // The delta is never wrapped, so 720 degrees makes two full turns.
    return CreateOnTransform(Kind::RotateBy, transform, eulerDelta, duration);
}

TweenHandle Tweener::Value(float from, float to, float duration, std::function<void(float)> onStep,
                           GameObject* target) {
    // The start is given, so Begin reads nothing. onStep is not called here, even with a duration
    // of 0, but from the first step or Complete.
    Tween& t = Create(Kind::Value, duration);
    t.from = glm::vec3(from, 0, 0);
    t.to = glm::vec3(to, 0, 0);
    t.setFloat = std::move(onStep);
    // Takes effect because this tween has no transform; a null target leaves it untied.
    SetTarget(t.id, target);
    return {this, t.id};
}

TweenHandle Tweener::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                        const glm::vec3& to, float duration, GameObject* target) {
    Tween& t = Create(Kind::Vector, duration);
    // Begin calls the getter after the delay; with an empty getter the start stays at zero.
    t.getVector = std::move(getter);
    t.setVector = std::move(setter);
    t.to = to;
    SetTarget(t.id, target);
    return {this, t.id};
}

TweenHandle Tweener::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                        GameObject* target) {
    Tween& t = Create(Kind::Float, duration);
    t.getFloat = std::move(getter);
    t.setFloat = std::move(setter);
    // A single float travels in the x component, where Begin and Apply expect it.
    t.to = glm::vec3(to, 0, 0);
    SetTarget(t.id, target);
    return {this, t.id};
}

}  // namespace np
