#pragma once

#include <memory>
#include <string>

#include "game_core/singletons/singleton.h"
#include "platform/scene/scene_loader.h"

namespace GameLoop {

// The thin scene-loading wrapper the game uses; survives scene changes.
class SceneManager : public SingletonPersistent<SceneManager> {
public:
    void LoadScene(const std::string& name);
    void LoadScene(int index);
    std::shared_ptr<np::SceneOperation> LoadSceneAsyc(const std::string& name);
    std::shared_ptr<np::SceneOperation> UnloadSceneAsyc(const std::string& name);
    void ReloadScene();
    void Exit();
};

// Sets the target frame rate to 60 when it starts.
class TargetFramerate : public np::Component {
protected:
    void Start() override;
};

}  // namespace GameLoop
