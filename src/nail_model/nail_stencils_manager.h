#pragma once

#include <glm/glm.hpp>

#include "game_core/singletons/singleton.h"
#include "game_core/vocabulary/color_id.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
}
namespace GameLoop {
struct CustomerData;
struct StencilDesignDataPerLevel;
}

namespace NailArt {

class StencilMovementSystem;

// Runs the stencils of a nail-art customer's design: the base coat's confirmation brings the
// first, each stencil's confirmation peels it off and, two seconds later, brings the next one,
// which settles 0.1 above the one before, on top of the paint already laid. After the last
// confirmation no stencil comes (the HUD ends the level).
//
// Listens, while enabled, to the level controller's OnBasePaintCompleted and
// OnStencilCompleted.
class NailStencilsManager : public GameLoop::Singleton<NailStencilsManager> {
public:
    static constexpr double kNextStencilDelay = 2.0;
    static constexpr float kStackStep = 0.1f;

    int currentStencilIndexNo = 0;
    np::Ref<np::GameObject> spawnPoint;  // where stencils appear and fly back to
    np::Ref<np::GameObject> currentStencil;
    glm::vec3 stencilTargetPosition{0.0f};
    Enums::ColorID currentStencilTargetColor = Enums::ColorID::None;

    void BringFirstStencil();
    void BringNextStencil();
    void MoveOutSideScreenAfterPeelingOff(int stencilNumber);
    // On OnGameStarted: a nail-art customer's base coat is the colour wanted until her first
    // stencil arrives (so the brush's reactions judge the base coat by the design).
    void WantTheBaseCoat(GameLoop::CustomerData* customer);

    int GetCurrentStencilNo() const { return currentStencilIndexNo + 1; }
    int GetTotalStencils() const;
    Enums::ColorID GetCurrentStencilColorId() const { return currentStencilTargetColor; }

protected:
    void OnEnable() override { Subscribe(); }
    // The level controller may come into the scene after the manager.
    void Start() override { Subscribe(); }
    void OnDisable() override;

private:
    void Subscribe();
    const GameLoop::StencilDesignDataPerLevel* Design() const;
    glm::vec3 SpawnPosition() const;
    // Creates stencil `index` of the design at the spawn point and takes its colour; none
    // (logged) when the design has no such stencil or it cannot be made.
    StencilMovementSystem* CreateStencil(int index);
    void FlyIn(StencilMovementSystem& stencil);

    bool subscribed_ = false;
};

}  // namespace NailArt
