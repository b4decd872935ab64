#pragma once

#include <glm/glm.hpp>

#include "interaction/interactor_interfaces.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

// Turns a dragged tool so that it faces the nail it is brought close to, and hands it to the
// physics while it touches one. The tool needs a box collider, a physics body and a pickable
// entity on the same object. Without a nail in front it eases back to the neutral rotation.
class ToolAlignment : public np::Component {
public:
    bool shouldOnlyAlignWhenHold = false;
    float nailDetectionDistance = 0.5f;
    int numberOfCastIterations = 15;
    bool gotHit = false;

    // Which side step found the nail this frame (-1: none) and whether it was the wider,
    // left-hand pass.
    int hitStep = -1;
    bool hitOnLeftPass = false;

    const np::RaycastHit& hitInfo() const { return _hitInfo; }
    float timeCount() const { return _timeCount; }
    bool lastFrameHit() const { return _lastFrameHit; }

    void InitReferences();
    // The whole per-frame step (also what Update runs).
    void AlignStep(float deltaTime);

    // The nail search: fans out to the tool's right, then to its left, in 0.1 steps.
    np::RaycastHit DetectNailBounds();
    // Returns true when the search hit (aligning); otherwise eases back and returns false.
    bool CheckIfGotHitThisFrame(float deltaTime);
    glm::vec3 CalculateProjectionVectorThisFrame() const;
    void ApplyRotationThisFrame(const glm::vec3& projected, float deltaTime);

protected:
    void Awake() override { InitReferences(); }
    void Update() override;

private:
    Interaction::IPickable* pickable() const;

    np::RaycastHit _hitInfo;
    np::Ref<np::BoxCollider> _filerCollider;
    np::Ref<np::Rigidbody> _filerRigidbody;
    np::Ref<np::Component> _pickableEntity;  // the component implementing IPickable
    float _timeCount = 0.0f;
    bool _lastFrameHit = false;
};
