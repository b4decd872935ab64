#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/scene/object.h"
#include "platform/time/routine.h"

namespace np {

class GameObject;
class Transform;
class Engine;

// Behaviour attached to a scene object. The engine calls the hooks in this order:
//   Awake      once, when the component first exists on an active object (after the whole
//              template tree is built, for spawned templates)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, at the start of the first frame in which it is active and enabled,
//              before any FixedUpdate or Update of that frame
//   FixedUpdate every fixed physics step (0..n per frame, before Update)
//   Update     every frame
//              (then timed sequences and delayed calls, then tweens)
//   LateUpdate every frame, after every Update, sequence and tween
//              (then rendering, then end-of-frame sequences, then destroyed objects are freed)
//   OnDisable  each time it stops being active and enabled (also just before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed
// Components can also expose named operations, which animation events, buttons, scripts and
// delayed calls reach by name.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Named operations.
    bool HasOperation(const std::string& name) const { return operations_.count(name) > 0; }
    // Runs the named operation; false (and a warning in the log) when there is none.
    bool CallOperation(const std::string& name);

    // Delayed calls of named operations, on game time. They keep running while the component
    // is disabled and end when it is destroyed.
    void Invoke(const std::string& operation, float delaySeconds);
    void InvokeRepeating(const std::string& operation, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

    // Timed sequences owned by this component: they stop when it is destroyed or its object
    // is deactivated, never because a level ended.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    void RegisterOperation(const std::string& name, std::function<void()> op) {
        operations_[name] = std::move(op);
    }

    Engine& engine() const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    std::map<std::string, std::function<void()>> operations_;
    size_t registrySlot_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
};

}  // namespace np
