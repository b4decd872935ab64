/*
 * Forwards scene requests to the engine's scene loader, and the quit request to the engine itself.
 * The two direct loads write a failure to the log and return nothing, so a caller cannot tell that
 * one failed; the asynchronous calls hand back the loader's operation for the caller to follow.
 */
#include "game_flow/startup/scene_manager.h"

#include "platform/engine.h"
#include "platform/log/log.h"

namespace GameLoop {

void SceneManager::LoadScene(const std::string& name) {
    std::string error;
    if (!engine().scenes().LoadScene(name, &error)) np::Log::Error("cannot load scene: " + error);
}

void SceneManager::LoadScene(int index) {
    std::string error;
    if (!engine().scenes().LoadScene(index, &error)) np::Log::Error("cannot load scene: " + error);
}

std::shared_ptr<np::SceneOperation> SceneManager::LoadSceneAsyc(const std::string& name) {
    return engine().scenes().LoadSceneAsync(name);
}

std::shared_ptr<np::SceneOperation> SceneManager::UnloadSceneAsyc(const std::string& name) {
    return engine().scenes().UnloadSceneAsync(name);
}

void SceneManager::ReloadScene() { engine().scenes().ReloadActiveScene(); }

void SceneManager::Exit() { engine().RequestQuit(); }

void TargetFramerate::Start() { engine().time().targetFrameRate = 60; }

}  // namespace GameLoop
