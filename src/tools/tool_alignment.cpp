/*
 * Sweeps boxes forward from the tool's collider to look for a nail, then either turns the tool
 * towards the surface found or eases it back to no rotation. The steps share state and must run in
 * order: the search sets gotHit, the hit check reads it to switch the body between physics-driven
 * and kinematic, and the projection reads the stored hit. Each turn is a partial blend, so the
 * next search starts from the newly turned tool.
 */
#include "tools/tool_alignment.h"

#include "platform/engine.h"
#include "platform/math/geometry.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "tools/tool_blend.h"

namespace {
constexpr float kSideStep = 0.1f;
constexpr glm::vec3 kRightPassHalfExtents{0.2f, 0.7f, 0.05f};
constexpr glm::vec3 kLeftPassHalfExtents{0.2f, 1.0f, 0.05f};
constexpr float kReturnEasePerSecond = 0.3f;
constexpr float kAlignSpeed = 2.0f;
}  // namespace

void ToolAlignment::InitReferences() {
    _filerCollider = gameObject().GetComponent<np::BoxCollider>();
    _filerRigidbody = gameObject().GetComponent<np::Rigidbody>();
    Interaction::IPickable* found = gameObject().GetComponent<Interaction::IPickable>();
    _pickableEntity = dynamic_cast<np::Component*>(found);
}

Interaction::IPickable* ToolAlignment::pickable() const {
    return dynamic_cast<Interaction::IPickable*>(_pickableEntity.get());
}

void ToolAlignment::Update() { AlignStep(static_cast<float>(engine().time().deltaTime)); }

void ToolAlignment::AlignStep(float deltaTime) {
    if (shouldOnlyAlignWhenHold) {
        Interaction::IPickable* entity = pickable();
        // An unheld tool skips the whole step, the ease back included.
        if (!entity || !entity->IsPicked()) return;
    }
    _hitInfo = DetectNailBounds();
    if (!CheckIfGotHitThisFrame(deltaTime)) return;
    ApplyRotationThisFrame(CalculateProjectionVectorThisFrame(), deltaTime);
}

np::RaycastHit ToolAlignment::DetectNailBounds() {
    gotHit = false;
    hitStep = -1;
    hitOnLeftPass = false;
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    np::BoxCollider* box = _filerCollider.get();
    if (!world || !box) return {};
    const np::Transform& t = transform();
    const glm::vec3 centre = box->bounds().center;
    const glm::vec3 right = t.right();
    const glm::vec3 forward = t.forward();
    const glm::quat orientation = t.rotation();
    np::RaycastHit hit;
    // Right-hand pass first, then the wider box to the left.
    for (int pass = 0; pass < 2; ++pass) {
        const float side = pass == 0 ? 1.0f : -1.0f;
        const glm::vec3& halfExtents = pass == 0 ? kRightPassHalfExtents : kLeftPassHalfExtents;
        for (int step = 0; step < numberOfCastIterations; ++step) {
            // With 15 iterations each pass reaches 1.4 to its side; a hit on the right ends the
            // search before the left is tried.
            const glm::vec3 from = centre + right * (side * kSideStep * static_cast<float>(step));
            if (world->BoxCast(from, halfExtents, forward, hit, orientation, nailDetectionDistance)) {
                gotHit = true;
                hitStep = step;
                hitOnLeftPass = pass == 1;
                return hit;
            }
        }
    }
    return {};
}

bool ToolAlignment::CheckIfGotHitThisFrame(float deltaTime) {
    np::Rigidbody* body = _filerRigidbody.get();
    if (gotHit) {
        _lastFrameHit = true;
        if (body) body->SetKinematic(false);
        return true;
    }
    np::Transform& t = transform();
    t.SetRotation(ToolBlend::Slerp(t.rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), _timeCount));
    if (_lastFrameHit) {
        if (body) body->SetKinematic(true);
        _timeCount = 0.0f;
        _lastFrameHit = false;
    } else {
        // After one second of misses the blend factor is 0.3; it applies to the turn still left,
        // so the return closes a growing share each frame.
        _timeCount += kReturnEasePerSecond * deltaTime;
    }
    return false;
}

glm::vec3 ToolAlignment::CalculateProjectionVectorThisFrame() const {
    // The normal points out of the surface, so it is negated to face in; dropping the part along
    // the tool's up leaves a heading.
    return np::ProjectOnPlane(-_hitInfo.normal, transform().up());
}

void ToolAlignment::ApplyRotationThisFrame(const glm::vec3& projected, float deltaTime) {
    if (glm::dot(projected, projected) < 1e-10f) return;  // a normal along the up axis gives no heading
    np::Transform& t = transform();
    const glm::quat target = np::LookRotation(projected, glm::vec3(0.0f, 1.0f, 0.0f));
    // At 1/60 s this closes about 0.033 of the remaining turn; from half a second on, the clamp
    // lands on the target.
    t.SetRotation(ToolBlend::Slerp(t.rotation(), target, kAlignSpeed * deltaTime));
}
