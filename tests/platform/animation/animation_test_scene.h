/*
 * Sets up what the animation tests share: a steppable scene, a component that logs the operations
 * called on it, a one-value clip and a log counter. A test creates objects through AnimationScene,
 * adds a recorder or an animator as needed, and then either steps the whole engine with Frames or
 * evaluates the animator directly. Operations reached on the way append their names to the
 * caller's log, which CountOf can read afterwards.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace np::testing {

// An engine with its animation system, stepped frame by frame like the game loop.
struct AnimationScene {
    // Must be declared before animation, which is built from it and is destroyed first.
    Engine engine;
    AnimationSystem animation{engine};

    GameObject& Object(const std::string& name) { return engine.CreateObject(name); }
    GameObject& Child(GameObject& parent, const std::string& name) {
        GameObject& child = engine.CreateObject(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
};

// Offers the named operations and records every call, in order, into a shared log.
class OperationRecorder : public Component {
public:
    OperationRecorder(std::vector<std::string> operations, std::vector<std::string>& log) {
        for (const std::string& op : operations) {
            // op is copied into the callback because the loop's reference ends with each pass; log
            // is held by reference, so the caller's vector has to outlive the calls.
            RegisterOperation(op, [op, &log] { log.push_back(op); });
        }
    }
};

inline std::shared_ptr<AnimationClip> ConstantClip(const std::string& name, const std::string& path,
                                                   AnimatedProperty property, float value, float length = 1.0f,
                                                   bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddCurve(path, property, AnimationCurve::Constant(value));
    return clip;
}

inline int CountOf(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const std::string& e : log) n += e == entry ? 1 : 0;
    return n;
}

}  // namespace np::testing
