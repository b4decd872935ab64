/*
 * Builds scenes from registered lists of steps and swaps them in at the end of a frame. Load and
 * unload requests are only recorded; ProcessEndOfFrame carries out the unloads first, then builds
 * the pending scene beside the running one. An async load runs one step per call, any other load
 * runs them all in one. After the last step Finish unloads the old scenes, makes the new one
 * active and wakes its objects.
 */
#include "platform/scene/scene_loader.h"

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace np {

int SceneLoader::Register(const std::string& name, std::vector<SceneBuildStep> steps) {
    const int existing = IndexOf(name);
    if (existing >= 0) {
        // Replacing the steps in place keeps the scene's index, so indices already handed out
        // still fit.
        recipes_[static_cast<size_t>(existing)].steps = std::move(steps);
        return existing;
    }
    recipes_.push_back({name, std::move(steps)});
    return static_cast<int>(recipes_.size()) - 1;
}

int SceneLoader::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < recipes_.size(); ++i) {
        if (recipes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& SceneLoader::NameOf(int index) const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    if (index < 0 || index >= sceneCount()) return none;
    return recipes_[static_cast<size_t>(index)].name;
}

bool SceneLoader::LoadScene(const std::string& name, std::string* error) {
    const int index = IndexOf(name);
    if (index < 0) {
        if (error) *error = "no scene named \"" + name + "\"";
        return false;
    }
    return LoadScene(index, error);
}

bool SceneLoader::LoadScene(int index, std::string* error) {
    if (index < 0 || index >= sceneCount()) {
        if (error) *error = "no scene with index " + std::to_string(index);
        return false;
    }
    // Success here means that the index is known; building waits for ProcessEndOfFrame.
    BeginLoad(index, false, std::make_shared<SceneOperation>());
    return true;
}

std::shared_ptr<SceneOperation> SceneLoader::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("cannot load scene \"" + name + "\": no scene of that name");
        op->isDone = true;  // nothing will load: callers waiting on it must not wait for ever
        return op;
    }
    BeginLoad(index, true, op);
    return op;
}

std::shared_ptr<SceneOperation> SceneLoader::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    pendingUnloads_.emplace_back(name, op);
    return op;
}

void SceneLoader::ReloadActiveScene() {
    const int index = activeSceneIndex();
    if (index >= 0) LoadScene(index);
}

const std::string& SceneLoader::activeSceneName() const { return engine_.activeScene().name(); }

int SceneLoader::activeSceneIndex() const { return engine_.activeScene().buildIndex(); }

void SceneLoader::BeginLoad(int index, bool async, std::shared_ptr<SceneOperation> op) {
    if (pending_) {
        // A newer request replaces one that has not started building yet.
        if (pending_->staging) {
            Log::Warning("scene load of \"" + NameOf(index) + "\" ignored: another scene is loading");
            op->isDone = true;
            return;
        }
        // The replaced request is marked done so that callers waiting on it are released, although
        // its scene is never built.
        pending_->operation->isDone = true;
    }
    pending_ = std::make_unique<PendingLoad>();
    pending_->index = index;
    pending_->async = async;
    pending_->operation = std::move(op);
}

void SceneLoader::ProcessEndOfFrame() {
    for (auto& [name, op] : pendingUnloads_) {
        for (Scene* scene : engine_.loadedScenes()) {
            if (scene->name() == name && scene != &engine_.persistentScene()) {
                engine_.UnloadScene(*scene);
                break;
            }
        }
        // Marked done even when no loaded scene had that name, so waiting callers go on.
        op->progress = 1.0f;
        op->isDone = true;
    }
    pendingUnloads_.clear();

    if (!pending_) return;
    PendingLoad& load = *pending_;
    const Recipe& recipe = recipes_[static_cast<size_t>(load.index)];
    // Created on the first pass and kept for later ones. Once it is set, BeginLoad turns new
    // requests away, so a step that asks for another load cannot replace the pending load in use
    // here.
    if (!load.staging) load.staging = &engine_.CreateScene(recipe.name, load.index);

    const size_t total = recipe.steps.size();
    {
        // Objects made while building default to the scene being built.
        Engine::LifecycleSuspension hold(engine_);
        Scene* previousActive = &engine_.activeScene();
        engine_.SetActiveScene(*load.staging);
        const size_t stepsThisFrame = load.async ? 1 : total;
        for (size_t n = 0; n < stepsThisFrame && load.nextStep < total; ++n) {
            recipe.steps[load.nextStep++](engine_, *load.staging);
        }
        // The running scene becomes active again between the frames of an async build.
        engine_.SetActiveScene(*previousActive);
    }
    // Progress stops short of 1 until the scene is switched in.
    load.operation->progress = total == 0 ? 0.9f : 0.9f * static_cast<float>(load.nextStep) / static_cast<float>(total);
    if (load.nextStep < total) return;
    Finish(load);
}

void SceneLoader::Finish(PendingLoad& load) {
    // Both are copied out because the reset below destroys the load they belong to. With nothing
    // pending, a load requested by a hook during the switch is queued as a new one.
    Scene* staging = load.staging;
    auto op = load.operation;
    pending_.reset();
    for (Scene* scene : engine_.loadedScenes()) {
        if (scene != staging && scene != &engine_.persistentScene()) engine_.UnloadScene(*scene);
    }
    engine_.SetActiveScene(*staging);
    op->progress = 1.0f;
    op->isDone = true;
    // The lifecycle was held while building: wake the whole scene now.
    for (GameObject* root : staging->RootObjects()) engine_.ActivateTree(*root);
}

}  // namespace np
