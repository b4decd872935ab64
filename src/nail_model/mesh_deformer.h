#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collision.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class MeshCollider;
class Rigidbody;
}  // namespace np

namespace Prefabs::NailSet {

// Wears a layer mesh down where a tool rubs it: on each contact frame the vertex nearest to the
// contact is pushed along the tool's direction, and the mesh collider gets the changed mesh
// back so later contacts meet the new shape. The first mesh touched is kept for the
// deformer's whole life (one deformer serves one layer mesh); it is that object's own copy, so
// the template's mesh is never changed. Nothing is cached between calls: the search converts
// every vertex to world space each time, as the mesh keeps changing.
class MeshDeformer : public np::Component {
public:
    // The mesh being worn down; setting it marks it as frequently changing.
    const std::shared_ptr<np::Mesh>& MeshToDeform() const { return meshToDeform; }
    void SetMeshToDeform(std::shared_ptr<np::Mesh> mesh);

    np::Ref<np::MeshCollider> objectMeshCollider;  // gets the changed mesh back
    np::Collision collisionInfo;                   // the last contact passed in
    glm::vec3 oldVertexPosition{0.0f};             // the last moved vertex, before the push
    glm::vec3 newVertexPosition{0.0f};             // and after it (mesh space)

    // One contact frame: moves the vertex nearest to `closestPoint` (world) by
    // direction x frame time x distancePerSecond, added to its mesh-space position as it is.
    // `body` (the tool's) is not used.
    void DeformMesh(const np::Collision& contact, const glm::vec3& closestPoint, const glm::vec3& direction,
                    float distancePerSecond, np::Rigidbody* body);
    // Index of the vertex nearest to `point` (world), each vertex taken to world space with the
    // contacted object's transform; the lowest index wins a tie; 0 for an empty list.
    int FindNearestVertex(const glm::vec3& point, const std::vector<glm::vec3>& vertices,
                          const np::Collision& contact) const;

    std::shared_ptr<np::Mesh> meshToDeform;

private:
    bool TakeMeshOf(const np::Collision& contact);
};

}  // namespace Prefabs::NailSet
