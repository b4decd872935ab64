#pragma once

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/tween/tweener.h"

namespace np::testing {

// An engine with its Tweener, stepped frame by frame like the game loop.
struct TweenScene {
    Engine engine;
    Tweener tweener{engine};

    GameObject& Object(const char* name = "Tweened", const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject& object = engine.CreateObject(name);
        object.transform().SetPosition(position);
        return object;
    }
    void Frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
};

}  // namespace np::testing
