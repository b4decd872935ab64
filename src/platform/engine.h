#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/object_template.h"
#include "platform/scene/scene.h"
#include "platform/time/scheduler.h"
#include "platform/time/time.h"
#include "platform/viewport.h"

namespace np {

class PreferenceStore;
class Random;
class Clock;
class SceneLoader;

// A piece of the engine that needs a slot in the frame besides components (tweens, physics,
// input, rendering hooks). Systems are owned elsewhere and registered here.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnFrameStart() {}    // before Start and FixedUpdate: input
    virtual void OnFixedStep() {}     // after each round of FixedUpdate: physics
    virtual void OnAfterUpdate() {}   // after Update and timed sequences: tweens
    virtual void OnEndOfFrame() {}    // after end-of-frame sequences
};

// The game world: scenes and their objects, the frame loop, the clocks, the scheduler,
// templates, the preference store, random numbers and the local clock. One engine is
// current at a time; game code reaches it through Engine::Current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    Time& time() { return time_; }
    Scheduler& scheduler() { return *scheduler_; }
    TemplateLibrary& templates() { return templates_; }
    SceneLoader& scenes() { return *sceneLoader_; }
    Random& random() { return *random_; }
    PreferenceStore& prefs() { return *prefs_; }
    void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
    Clock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock);
    // The picture the game is played on; whoever owns the window (or the headless run's
    // --size) keeps it current.
    Viewport& viewport() { return viewport_; }
    const Viewport& viewport() const { return viewport_; }

    // --- Objects -------------------------------------------------------------------------
    // A new empty object at the origin, in the active scene unless a scene is given.
    GameObject& CreateObject(std::string name, Scene* scene = nullptr);
    // Builds a template at a world pose (optionally under a parent, keeping that pose).
    GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    // Builds a template as a child at local position zero and identity rotation.
    GameObject* InstantiateUnder(const ObjectTemplate& tmpl, Transform& parent);
    // Destroys now: hooks run at once and references read as none; memory is released at
    // the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(GameObject* object, double delaySeconds);
    void Destroy(Component* component);
    void DestroyAllChildren(Transform& parent);
    void DontDestroyOnLoad(GameObject& object);

    // Lookups across the loaded scenes (active objects only unless asked).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : registry_) {
            if (!c || c->destroyed_) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* match = dynamic_cast<T*>(c)) return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : registry_) {
            if (!c || c->destroyed_) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* match = dynamic_cast<T*>(c)) out.push_back(match);
        }
        return out;
    }
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    // --- Scenes ----------------------------------------------------------------------------
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    std::vector<Scene*> loadedScenes() const;

    // --- Frame -----------------------------------------------------------------------------
    // Everything up to and including LateUpdate; render after it, then call EndFrame.
    void BeginFrame(double realSeconds);
    void EndFrame();
    void Frame(double realSeconds) {
        BeginFrame(realSeconds);
        EndFrame();
    }
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);
    // Destroys every object of every scene and ends every sequence; the engine stays usable
    // for nothing but destruction. Systems owned elsewhere can then be torn down safely.
    void Shutdown();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every component that the window gained or lost focus.
    void NotifyApplicationFocus(bool hasFocus);

    // Counts changes to the shape of the world: objects destroyed, renamed, switched on or off
    // or moved to another parent, components added, destroyed or switched on or off. What is
    // built over the hierarchy (the interface tree) is kept while this stays the same.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void NoteHierarchyChange() { ++hierarchyVersion_; }

    // --- Used by objects and the scene loader ---------------------------------------------
    bool lifecycleSuspended() const { return suspendLifecycle_ > 0; }
    void RegisterComponent(Component& component);
    void RefreshComponent(Component& component);
    // Runs Awake / OnEnable for a whole subtree built while the lifecycle was suspended.
    void ActivateTree(GameObject& root);
    Scene& CreateScene(const std::string& name, int buildIndex);
    // Destroys every object of the scene and forgets it.
    void UnloadScene(Scene& scene);
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    // Moves an object and its subtree to another scene (a child lives in its parent's scene).
    void MoveToScene(GameObject& object, Scene& scene);
    struct LifecycleSuspension {
        explicit LifecycleSuspension(Engine& e) : engine(e) { ++engine.suspendLifecycle_; }
        ~LifecycleSuspension() { --engine.suspendLifecycle_; }
        Engine& engine;
    };

private:
    void DestroyTree(GameObject& object);
    void ReleaseDestroyed();
    void RunStarts();
    // Enabled as far as its hooks go: it has had OnEnable and no OnDisable since. Components of
    // a scene still being built read as active and enabled but have not woken yet.
    static bool Running(const Component& c);
    template <class Fn>
    void ForEachLiveComponent(Fn&& fn);

    Time time_;
    std::unique_ptr<Scheduler> scheduler_;
    TemplateLibrary templates_;
    std::unique_ptr<SceneLoader> sceneLoader_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Clock> clock_;
    Viewport viewport_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;

    std::vector<Component*> registry_;  // null slots are compacted at the end of a frame
    std::vector<std::unique_ptr<GameObject>> destroyedObjects_;
    std::vector<std::unique_ptr<Component>> destroyedComponents_;
    std::vector<FrameSystem*> systems_;
    double fixedAccumulator_ = 0.0;
    int suspendLifecycle_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace np
