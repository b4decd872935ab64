/*
 * Pushes one vertex of a mesh along a direction for each contact passed in. DeformMesh takes the
 * mesh from the touched object if none is set, finds the vertex nearest the contact point, moves
 * it, and writes the result back to the mesh and its collider. The chosen mesh stays in
 * meshToDeform, so later contacts go on shaping it without another lookup.
 */
#include "nail_model/mesh_deformer.h"

#include <limits>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Prefabs::NailSet {

void MeshDeformer::SetMeshToDeform(std::shared_ptr<np::Mesh> mesh) {
    meshToDeform = std::move(mesh);
    if (meshToDeform) meshToDeform->MarkDynamic();
}

bool MeshDeformer::TakeMeshOf(const np::Collision& contact) {
    np::GameObject* touched = contact.gameObject();
    np::MeshFilter* filter = touched ? touched->GetComponent<np::MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh()) {
        np::Log::Error("MeshDeformer on \"" + gameObject().name() + "\": the touched object \"" +
                       (touched ? touched->name() : std::string("(gone)")) +
                       "\" has no mesh to deform; contact ignored");
        return false;
    }
    // The object's own copy: the template's mesh is shared by every nail set built from it.
    SetMeshToDeform(filter->mesh());
    // May be empty when the touched object has no mesh collider; DeformMesh then updates only the
    // mesh.
    objectMeshCollider = np::Ref<np::MeshCollider>(touched->GetComponent<np::MeshCollider>());
    return true;
}

// Compares in world space, since the point is in world space and the vertices are local to the
// mesh. Squared distances are enough for ordering: 4, 1, 1 gives index 1, as a tie keeps the
// earlier vertex. An empty list would return 0, so the caller has to rule it out first.
int MeshDeformer::FindNearestVertex(const glm::vec3& point, const std::vector<glm::vec3>& vertices,
                                    const np::Collision& contact) const {
    const np::Transform* space = contact.transform();
    float best = std::numeric_limits<float>::infinity();
    int index = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 world = space ? space->TransformPoint(vertices[i]) : vertices[i];
        const glm::vec3 d = world - point;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            index = static_cast<int>(i);
        }
    }
    return index;
}

void MeshDeformer::DeformMesh(const np::Collision& contact, const glm::vec3& closestPoint, const glm::vec3& direction,
                              float distancePerSecond, np::Rigidbody* /*body*/) {
    collisionInfo = contact;
    if (!meshToDeform && !TakeMeshOf(contact)) return;
    // A working copy: the change reaches the mesh only through SetVertices below.
    std::vector<glm::vec3> vertices = meshToDeform->vertices();
    if (vertices.empty()) return;
    const int nearest = FindNearestVertex(closestPoint, vertices, contact);
    glm::vec3& vertex = vertices[static_cast<std::size_t>(nearest)];
    oldVertexPosition = vertex;
    // Scaling by the frame time makes this a speed: a unit direction at 2 per second and a 0.02 s
    // frame moves the vertex 0.04.
    vertex += direction * static_cast<float>(engine().time().deltaTime) * distancePerSecond;
    newVertexPosition = vertex;
    meshToDeform->SetVertices(std::move(vertices));
    // Normals and bounds derive from the vertices and would otherwise still describe the old
    // shape.
    meshToDeform->RecalculateNormals();
    meshToDeform->RecalculateBounds();
    if (np::MeshCollider* collider = objectMeshCollider.get()) {
        // The collider may already hold this same mesh object, so it is cleared first to make the
        // second call a real change of mesh.
        collider->SetMesh(nullptr);
        collider->SetMesh(meshToDeform);
    }
}

}  // namespace Prefabs::NailSet
