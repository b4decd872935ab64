/*
 * Owns scenes, their objects and the component registry, and drives everything through one frame
 * at a time. Scenes own objects and objects own components, while registry_ holds plain pointers
 * in registration order and sets the order in which hooks run. A frame is BeginFrame followed by
 * EndFrame: the first runs starts, fixed steps, updates, the scheduler, systems and late updates,
 * the second finishes scene work and frees what was destroyed. Destroying only marks an object,
 * empties its registry slots and parks it, so pointers held further up the call stack stay
 * readable until ReleaseDestroyed.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "platform/log/log.h"
#include "platform/random/clock.h"
#include "platform/random/random.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/memory_preference_store.h"

namespace np {

namespace {
// Engines nest: each one remembers the engine that was current before it and puts it back when
// destroyed.
Engine* g_current = nullptr;
}

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(time_)),
      sceneLoader_(std::make_unique<SceneLoader>(*this)),
      random_(std::make_unique<Random>()),
      prefs_(std::make_unique<MemoryPreferenceStore>()),
      clock_(std::make_unique<SystemClock>()) {
    // Created first, so it sits at the front of scenes_: Shutdown, which unloads from the back,
    // reaches it last, and the Find methods search it first.
    persistentScene_ = &CreateScene("DontDestroyOnLoad", -1);
    activeScene_ = &CreateScene("Untitled", -1);
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    Shutdown();
    // An engine that is not the current one leaves g_current alone, so a newer engine stays
    // current.
    if (g_current == this) g_current = previous_;
}

void Engine::Shutdown() {
    // Objects first (their OnDestroy may still talk to the scheduler), then sequences.
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    scheduler_->Clear();
    destroyedObjects_.clear();
    destroyedComponents_.clear();
    registry_.clear();
    // Unloading makes activeScene_ fall back to the persistent scene, which is itself gone by now.
    // Null makes a later CreateObject build a new scene.
    activeScene_ = nullptr;
    persistentScene_ = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine exists");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }

void Engine::SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

Scene& Engine::CreateScene(const std::string& name, int buildIndex) {
    // The vector holds pointers, so the returned reference survives later growth of scenes_.
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    return *scenes_.back();
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

void Engine::UnloadScene(Scene& scene) {
    // Roots first; each takes its subtree with it. Hooks may make new objects in the scene as
    // it goes (a scene-wide single instance asked for in OnDisable): those go too. From the
    // second round on, new objects are not woken, so they have no hooks to run when destroyed
    // and two instances asking for each other cannot keep this going.
    for (int round = 0;; ++round) {
        // A snapshot, because every Destroy below takes objects out of the scene. Objects made by
        // hooks meanwhile show up in the next round's snapshot.
        const std::vector<GameObject*> roots = scene.RootObjects();
        if (roots.empty()) break;
        std::optional<LifecycleSuspension> hold;
        if (round > 0) hold.emplace(*this);
        for (GameObject* root : roots) Destroy(root);
    }
    // Takes over whatever the rounds above did not already move out, so that these objects too
    // live on until the next release rather than dying with the scene.
    for (auto& object : scene.objects_) destroyedObjects_.push_back(std::move(object));
    scene.objects_.clear();
    scene.loaded_ = false;
    if (activeScene_ == &scene) activeScene_ = persistentScene_;
    if (persistentScene_ == &scene) persistentScene_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    // Ends the scene's life; the reference passed in must not be used after this.
    if (it != scenes_.end()) scenes_.erase(it);
}

GameObject& Engine::CreateObject(std::string name, Scene* scene) {
    if (!scene && !activeScene_) activeScene_ = &CreateScene("Untitled", -1);
    Scene& target = scene ? *scene : *activeScene_;
    target.objects_.push_back(std::make_unique<GameObject>(*this, target, std::move(name)));
    return *target.objects_.back();
}

GameObject* Engine::Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    GameObject* root = nullptr;
    {
        // Holds back Awake and OnEnable until the object is parented, placed and fully built, so
        // the hooks see the finished tree. The hold must end before ActivateTree, which does
        // nothing while one is in force; under a caller's own hold the new tree therefore stays
        // asleep.
        LifecycleSuspension hold(*this);
        root = &CreateObject(tmpl.name, parent ? &parent->gameObject().scene() : nullptr);
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
        if (tmpl.build) tmpl.build(*root);
    }
    ActivateTree(*root);
    // A hook may have destroyed the new object during activation; callers must expect null.
    return root->IsAlive() ? root : nullptr;
}

GameObject* Engine::InstantiateUnder(const ObjectTemplate& tmpl, Transform& parent) {
    GameObject* root = nullptr;
    {
        LifecycleSuspension hold(*this);
        root = &CreateObject(tmpl.name, &parent.gameObject().scene());
        root->transform().SetParent(&parent, false);
        root->transform().SetLocalPosition(glm::vec3(0.0f));
        root->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        if (tmpl.build) tmpl.build(*root);
    }
    ActivateTree(*root);
    return root->IsAlive() ? root : nullptr;
}

void Engine::ActivateTree(GameObject& root) {
    if (lifecycleSuspended()) return;
    root.RefreshActivation();
}

void Engine::RegisterComponent(Component& component) {
    // The slot lets destruction empty the entry without a search. ReleaseDestroyed rewrites it
    // whenever entries move.
    component.registrySlot_ = registry_.size();
    registry_.push_back(&component);
}

void Engine::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    const bool objectActive = c.owner_->activeInHierarchy();
    // Timed sequences end with their object's activity, even if it comes back before they
    // would next run.
    if (!objectActive) scheduler_->StopAllOwnedBy(&c);
    if (objectActive && !c.awoken_) {
        // Set before the hook runs, so a nested refresh from inside Awake cannot wake the
        // component twice.
        c.awoken_ = true;
        NoteHierarchyChange();  // a component that registers itself somewhere does it now
        c.Awake();
        if (c.destroyed_) return;
    }
    // enabled_ is read after Awake, so a component that switches itself off there gets no
    // OnEnable.
    const bool shouldBeEnabled = objectActive && c.enabled_ && !c.owner_->destroyed_;
    // enableCalled_ records which hook ran last, which keeps OnEnable and OnDisable strictly
    // alternating however often this is called.
    if (shouldBeEnabled && !c.enableCalled_) {
        c.enableCalled_ = true;
        NoteHierarchyChange();
        c.OnEnable();
    } else if (!shouldBeEnabled && c.enableCalled_) {
        c.enableCalled_ = false;
        NoteHierarchyChange();
        c.OnDisable();
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    NoteHierarchyChange();
    DestroyTree(*object);
    // Still valid here, since DestroyTree only parked the object. Children are not detached, only
    // the top of the tree.
    object->transform().DetachFromParent();
}

void Engine::DestroyTree(GameObject& object) {
    // Disable first while the object still reads as active, then destroy.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            c.OnDisable();
        }
    }
    // From here on a Destroy of this object from one of its own hooks returns at once.
    object.destroyed_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        // OnDestroy pairs with Awake: a component that never woke gets neither.
        if (c.awoken_) c.OnDestroy();
        // Emptied rather than erased, because a walk over the registry may be under way and
        // erasing would shift entries beneath its index.
        registry_[c.registrySlot_] = nullptr;
        c.EndLife();
    }
    // Children go with their parent; copy, since hooks may reparent.
    std::vector<Transform*> kids = object.transform().children();
    for (Transform* child : kids) {
        if (!child->gameObject().destroyed_) DestroyTree(child->gameObject());
    }
    object.EndLife();
    Scene& scene = *object.scene_;
    auto it = std::find_if(scene.objects_.begin(), scene.objects_.end(),
                           [&](const auto& o) { return o.get() == &object; });
    if (it != scene.objects_.end()) {
        destroyedObjects_.push_back(std::move(*it));
        scene.objects_.erase(it);
    }
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
    if (!object) return;
    // The object may be gone before the delay is over; the Ref then yields null and the call does
    // nothing.
    Ref<GameObject> ref(object);
    scheduler_->Call(delaySeconds, [this, ref] {
        if (GameObject* target = ref.get()) Destroy(target);
    });
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    NoteHierarchyChange();
    if (component->enableCalled_) {
        component->enableCalled_ = false;
        component->OnDisable();
    }
    component->destroyed_ = true;
    if (component->awoken_) component->OnDestroy();
    registry_[component->registrySlot_] = nullptr;
    component->EndLife();
    auto& list = component->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it != list.end()) {
        // Parked, so a component can destroy itself from within its own Update and still return
        // into a living object.
        destroyedComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::DestroyAllChildren(Transform& parent) {
    // A copy, because each Destroy detaches the child and so changes the parent's list.
    std::vector<Transform*> kids = parent.children();
    for (Transform* child : kids) Destroy(&child->gameObject());
}

void Engine::MoveToScene(GameObject& object, Scene& target) {
    // Moves ownership only: parent links and registry slots stay, and no hooks run. Children
    // follow even when this object is already in the target.
    Scene& source = *object.scene_;
    if (&source != &target) {
        auto it = std::find_if(source.objects_.begin(), source.objects_.end(),
                               [&](const auto& o) { return o.get() == &object; });
        if (it != source.objects_.end()) {
            target.objects_.push_back(std::move(*it));
            source.objects_.erase(it);
        }
        object.scene_ = &target;
    }
    for (Transform* child : object.transform().children()) MoveToScene(child->gameObject(), target);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Only whole trees survive: a child takes its root along.
    Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    MoveToScene(root->gameObject(), *persistentScene_);
}

GameObject* Engine::Find(const std::string& name) const {
    // Returns the first match in scene order, then creation or move order within a scene. Inactive
    // objects are not found.
    for (const auto& scene : scenes_) {
        for (const auto& o : scene->objects_) {
            if (o->IsAlive() && o->name() == name && o->activeInHierarchy()) return o.get();
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& scene : scenes_) {
        for (const auto& o : scene->objects_) {
            if (o->IsAlive() && o->tag() == tag && o->activeInHierarchy()) return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& scene : scenes_) {
        for (const auto& o : scene->objects_) {
            if (o->IsAlive() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
        }
    }
    return out;
}

void Engine::AddSystem(FrameSystem& system) {
    // Systems are called in the order they were added; adding one twice has no effect.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::RemoveSystem(FrameSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

bool Engine::Running(const Component& c) { return c.enableCalled_ && c.isActiveAndEnabled(); }

template <class Fn>
void Engine::ForEachLiveComponent(Fn&& fn) {
    // Components added during the walk wait for the next frame.
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        // A component enabled after this frame's RunStarts has not started yet, so it gets no
        // updates until Start has run next frame.
        if (c && c->started_ && Running(*c)) fn(*c);
    }
}

void Engine::RunStarts() {
    // Components added by a Start lie beyond this count and start next frame. Entries are read by
    // index each time because the registry may reallocate.
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (c && !c->started_ && Running(*c)) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::BeginFrame(double realSeconds) {
    time_.Advance(realSeconds);
    scheduler_->OpenFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameStart();
    RunStarts();

    fixedAccumulator_ += time_.deltaTime;
    // A zero or negative step would never drain the accumulator, so 0.02 stands in for it.
    const double step = time_.fixedDeltaTime > 0.0 ? time_.fixedDeltaTime : 0.02;
    // Small epsilon so that 1/60 frames with a 1/60 step never drift into skipped steps.
    while (fixedAccumulator_ + 1e-9 >= step) {
        // Time left over carries into the next frame: a delta of 0.05 with a step of 0.02 runs two
        // steps and keeps 0.01.
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep();
    }

    ForEachLiveComponent([](Component& c) { c.Update(); });
    scheduler_->Tick();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAfterUpdate();
    ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
}

void Engine::EndFrame() {
    scheduler_->RunEndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
    // Scene changes come before the release, so objects of a scene unloaded here are freed in the
    // same frame.
    sceneLoader_->ProcessEndOfFrame();
    ReleaseDestroyed();
    ++time_.frameCount;
    scheduler_->CloseFrame();
}

void Engine::ReleaseDestroyed() {
    destroyedComponents_.clear();
    destroyedObjects_.clear();
    // Closes the gaps while keeping the order, and with it the order of updates: with entries A,
    // null, C, C moves to slot 1 and the size becomes 2. Must not run during a registry walk.
    size_t out = 0;
    for (size_t i = 0; i < registry_.size(); ++i) {
        if (!registry_[i]) continue;
        registry_[i]->registrySlot_ = out;
        registry_[out++] = registry_[i];
    }
    registry_.resize(out);
}

void Engine::NotifyApplicationFocus(bool hasFocus) {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        // Unlike the frame updates, this also reaches enabled components whose Start has not run
        // yet.
        if (Component* c = registry_[i]; c && Running(*c)) c->OnApplicationFocus(hasFocus);
    }
}

}  // namespace np
