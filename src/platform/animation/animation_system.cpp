/*
 * Drives animator evaluation through one registry shared by the whole process. Animators enter and
 * leave it through static calls, while a system files itself under its engine. When that engine
 * calls OnAfterUpdate, the system walks the shared list and evaluates the active animators that
 * belong to its engine. A removal during the walk only blanks a slot, and the outermost pass
 * squeezes the blanks out at its end.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace np {

namespace {

struct Registry {
    // systems and systemEngines run in parallel: entry i of one belongs to entry i of the other,
    // so both must be pushed and erased together.
    std::vector<AnimationSystem*> systems;
    std::vector<const Engine*> systemEngines;
    // Every awake animator of every engine; removals during a pass leave a null slot.
    std::vector<Animator*> animators;
    int passDepth = 0;
    bool holes = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    Registry& r = TheRegistry();
    auto it = std::find(r.systemEngines.begin(), r.systemEngines.end(), &engine);
    if (it != r.systemEngines.end()) {
        Log::Warning("a second AnimationSystem was made for one engine; the newer one now evaluates its animators");
        const size_t i = static_cast<size_t>(it - r.systemEngines.begin());
        // Unhooks the older system and hands its slot to the new one. The older destructor then
        // finds no entry for itself and does not call RemoveSystem a second time.
        r.systems[i]->engine_.RemoveSystem(*r.systems[i]);
        r.systems[i] = this;
    } else {
        r.systems.push_back(this);
        r.systemEngines.push_back(&engine);
    }
    engine_.AddSystem(*this);
}

AnimationSystem::~AnimationSystem() {
    Registry& r = TheRegistry();
    for (size_t i = 0; i < r.systems.size(); ++i) {
        if (r.systems[i] != this) continue;
        engine_.RemoveSystem(*this);
        r.systems.erase(r.systems.begin() + static_cast<std::ptrdiff_t>(i));
        r.systemEngines.erase(r.systemEngines.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
}

AnimationSystem* AnimationSystem::Find(const Engine& engine) {
    const Registry& r = TheRegistry();
    for (size_t i = 0; i < r.systems.size(); ++i) {
        if (r.systemEngines[i] == &engine) return r.systems[i];
    }
    return nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    Registry& r = TheRegistry();
    if (std::find(r.animators.begin(), r.animators.end(), &animator) == r.animators.end()) {
        r.animators.push_back(&animator);
    }
}

void AnimationSystem::Remove(Animator& animator) {
    Registry& r = TheRegistry();
    auto it = std::find(r.animators.begin(), r.animators.end(), &animator);
    if (it == r.animators.end()) return;
    // Erasing here would shift later animators down one slot and make the running loop skip one of
    // them.
    if (r.passDepth > 0) {
        *it = nullptr;
        r.holes = true;
    } else {
        r.animators.erase(it);
    }
}

void AnimationSystem::OnAfterUpdate() {
    Registry& r = TheRegistry();
    const double dt = engine_.time().deltaTime;
    const double unscaled = engine_.time().unscaledDeltaTime;
    ++r.passDepth;
    // Animators woken by an event handler during the pass wait for the next frame.
    const size_t count = r.animators.size();
    // Goes by index, not iterator, because an Add from an event handler may reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Animator* a = r.animators[i];
        if (!a || !a->IsAlive() || &a->gameObject().engine() != &engine_ || !a->isActiveAndEnabled()) continue;
        a->Evaluate(static_cast<float>(a->useUnscaledTime ? unscaled : dt));
    }
    if (--r.passDepth == 0 && r.holes) {
        r.animators.erase(std::remove(r.animators.begin(), r.animators.end(), nullptr), r.animators.end());
        r.holes = false;
    }
}

}  // namespace np
