#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/physics/physics_layers.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "tools/tool_touch.h"

namespace np {
class GameObject;
class MeshRenderer;
class PaintBetweenTwoPoints;
}  // namespace np
namespace Interaction {
class InteractableEntity;
}
namespace GameLoop {
struct ToolData;
}

// The polish remover: a cotton pad wiped over the nails. The erasing itself is the paint hit
// component on the pad (`hitBetween`); this component makes the pad squash while pressed and
// smear the way it moves over a nail, plays the hold / rub / release sounds, asks the camera to
// close in while the pad is held, and lets the customer enjoy the rubbing now and then.
class NailRemover : public np::Component {
public:
    // Pad shape targets, by index.
    enum Shape { kTowardsPlusZ = 0, kTowardsPlusX = 1, kPressed = 2, kTowardsMinusX = 3, kTowardsMinusZ = 4 };
    static constexpr float kHeldPress = 60.0f;
    static constexpr float kRubbingPress = 100.0f;
    static constexpr float kContactRadius = 1.0f;
    static constexpr float kReactionInterval = 5.0f;

    np::Ref<np::PaintBetweenTwoPoints> hitBetween;
    np::Ref<np::MeshRenderer> CottonPadSkinMeshWithBlendShapes;
    np::Ref<np::GameObject> PaintTip;
    np::LayerMask PaintableMeshesLayerMask;
    float BlendSpeed = 1.0f;
    float MaximumBlendingToUse = 50.0f;
    float RotationSpeed = 0.3f;
    float ReturnToDefaultRotationSpeed = 3.0f;

    glm::vec3 previousFramePosition{0.0f};
    glm::vec3 thisFramePosition{0.0f};
    glm::vec3 movementVector{0.0f};
    np::Ref<Interaction::InteractableEntity> interactableEntity;

    // True while the rub loop runs; the HUD's stars bar drains only then.
    bool isRubbing = false;
    std::string removerRubSoundEffect;
    std::string removerHoldSoundEffect;
    std::string removerReleaseSoundEffect;

    float swipeTime = 0.0f;
    float swipeWait = 0.0f;

    std::string HapticTypeToUse = "light";
    float HapticIntenstiy = 0.5f;
    float HapticSharpness = 0.5f;
    bool ContiniousHapticRunning = false;

    // Handler of any completed activity: the pad stops erasing, whatever finished.
    void DisableNailRemovingHit(GameLoop::ToolData* finished);

    void StartInstantHaptic();
    void RotateToDefault();
    void SmoothRotation(const glm::vec3& direction);
    void OrientAccordingToMovement();

    // The per-frame step (what Update runs), for a frame of `deltaTime` seconds.
    void RemoverStep(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    float Weight(int shape) const;
    void BlendWeight(int shape, float target, float factor);
    void ApplyDirectionShapes(const glm::vec3& movement, float factor);
    void StartRubbing();
    bool TouchesNail() const;

    ToolTouch touch_;
    bool erasingSwitchedOff_ = false;  // an activity completed: the pad never erases again
};
