#pragma once

#include <vector>

#include "platform/engine.h"

namespace np {

class Animator;

// Evaluates the animators of one engine once per frame, in the frame system slot after Update,
// the timed sequences and delayed calls and the tweens (make it after the Tweener) and before
// LateUpdate: parameters set during Update act in the same frame, and LateUpdate sees the pose.
// Animators are evaluated in the order they woke up.
//
// Like the Tweener it registers itself with its engine when made and leaves when destroyed;
// destroy it before the engine.
class AnimationSystem : public FrameSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The system made for an engine; null when there is none.
    static AnimationSystem* Find(const Engine& engine);

    void OnAfterUpdate() override;

    // Every animator joins when it wakes and leaves when destroyed, whether or not a system
    // exists yet.
    static void Add(Animator& animator);
    static void Remove(Animator& animator);

private:
    Engine& engine_;
};

}  // namespace np
