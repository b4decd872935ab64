#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace np {

class Engine;
class Scene;

// One step of building a scene; a background load runs one step per frame.
using SceneBuildStep = std::function<void(Engine&, Scene&)>;

// The state of a background scene load or unload, as the caller polls it.
struct SceneOperation {
    float progress = 0.0f;  // 0..1
    bool isDone = false;
};

// Scenes by name and build index. Loads replace every loaded scene except the one that holds
// surviving objects; they take effect at the end of the frame in which they were asked for.
// Building runs with the object lifecycle held, so Awake and OnEnable of a new scene's objects
// run only once the whole scene exists; Start follows on the next frame.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    int Register(const std::string& name, std::vector<SceneBuildStep> steps);
    bool Has(const std::string& name) const { return IndexOf(name) >= 0; }
    int IndexOf(const std::string& name) const;
    const std::string& NameOf(int index) const;
    int sceneCount() const { return static_cast<int>(recipes_.size()); }

    // False (with a reason) when no scene of that name or index is registered.
    bool LoadScene(const std::string& name, std::string* error = nullptr);
    bool LoadScene(int index, std::string* error = nullptr);
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
    void ReloadActiveScene();
    const std::string& activeSceneName() const;
    int activeSceneIndex() const;
    bool isLoading() const { return pending_ != nullptr; }

    // Called by the engine at the end of every frame.
    void ProcessEndOfFrame();

private:
    struct Recipe {
        std::string name;
        std::vector<SceneBuildStep> steps;
    };
    struct PendingLoad {
        int index = -1;
        bool async = false;
        size_t nextStep = 0;
        Scene* staging = nullptr;
        std::shared_ptr<SceneOperation> operation;
    };

    void BeginLoad(int index, bool async, std::shared_ptr<SceneOperation> op);
    void Finish(PendingLoad& load);

    Engine& engine_;
    std::vector<Recipe> recipes_;
    std::unique_ptr<PendingLoad> pending_;
    std::vector<std::pair<std::string, std::shared_ptr<SceneOperation>>> pendingUnloads_;
};

}  // namespace np
