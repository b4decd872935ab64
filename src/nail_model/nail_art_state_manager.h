#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game_core/singletons/singleton.h"
#include "nail_model/nail_art_state.h"

namespace NailArt {

// The scene's shape catalogue: which shapes exist, which the player has unlocked, their
// pictures and nail set templates, and the draws behind each customer's requested shape.
// When it starts it brings every shape record in line with the preference store.
class NailArtStateManager : public GameLoop::Singleton<NailArtStateManager> {
public:
    std::shared_ptr<NailArtState> nailArtState;

    // 1 when the last requested shape was drawn from the unlocked shapes. Persisted under
    // "used_unlocked_nail_shape", default 0; read and written straight through the store.
    int usedUnlockedNailShape() const;
    void SetUsedUnlockedNailShape(int value);

    std::optional<std::string> GetNailArtImageById(const std::string& identifier) const;
    const np::ObjectTemplate* GetNailArtPrefabById(const std::string& identifier) const;

    // Uniform draws; none (and an error in the log) when the catalogue is empty or holds no
    // shape of the wanted kind.
    NailArtData* GetRandomNail() const;
    NailArtData* GetRandomUnlockedNail() const;
    NailArtData* GetRandomLockedNail() const;
    bool CheckIfHasLockedNail() const;
    // The first shape with that identifier, or none.
    NailArtData* GetSpecificNail(const std::string& identifier) const;

    // LoadDataIfNeeded on every shape.
    void LoadDataOfEveryShape();

protected:
    void Start() override;

private:
    bool HasState(const char* operation) const;
};

}  // namespace NailArt
