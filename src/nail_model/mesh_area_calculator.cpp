/*
 * Watches a mesh shrink and finishes the activity when its measure drops below the threshold. Each
 * frame Update measures, then tests, and the test triggers completion, with CalculatedArea and
 * ActivityMarkedComplete carrying the state between the steps. The steps can also be run singly by
 * their registered names; in that case measure before testing, because CalculatedArea starts at 0
 * and that is below any positive threshold.
 */
#include "nail_model/mesh_area_calculator.h"

#include <sstream>

#include "game_core/hubs/game_hub.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace Prefabs::NailSet {

MeshAreaCalculator::MeshAreaCalculator() {
    RegisterOperation("CalculateArea", [this] { CalculateArea(); });
    RegisterOperation("CheckCompletion", [this] { CheckCompletion(); });
    RegisterOperation("ActivityCompleted", [this] { ActivityCompleted(); });
    RegisterOperation("HideMesh", [this] { HideMesh(); });
    RegisterOperation("UseMeshFilterOnThisObject", [this] { UseMeshFilterOnThisObject(); });
}

float MeshAreaCalculator::TwiceArea(const np::Mesh& mesh) {
    const std::vector<glm::vec3>& v = mesh.vertices();
    const std::size_t n = v.size();
    // Summed in double so that many tiny triangles do not lose precision before the final
    // conversion to float.
    double sum = 0.0;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::vector<std::uint32_t>& tris = mesh.triangles(sub);
        // An incomplete last triple is ignored: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const std::uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
            if (i0 >= n || i1 >= n || i2 >= n) continue;
            // For corners (0,0,0), (2,0,0) and (0,3,0) the cross product is (0,0,6), which adds 6
            // for a triangle of area 3.
            sum += glm::length(glm::cross(v[i1] - v[i0], v[i2] - v[i0]));
        }
    }
    return static_cast<float>(sum);
}

void MeshAreaCalculator::Update() {
    if (ActivityMarkedComplete) return;
    CalculateArea();
    // Without a mesh nothing was measured, and a missing mesh is no reason to call it done.
    if (MeasuredMesh()) CheckCompletion();
}

std::shared_ptr<np::Mesh> MeshAreaCalculator::MeasuredMesh() const {
    const np::MeshFilter* filter = MeshFilter.get();
    return filter ? filter->sharedMesh() : nullptr;
}

void MeshAreaCalculator::CalculateArea() {
    const std::shared_ptr<np::Mesh> mesh = MeasuredMesh();
    if (!mesh) {
        // Update calls this every frame, so the error is logged once per stretch without a mesh;
        // the next successful measure re-arms it.
        if (!reportedNoMesh_) {
            reportedNoMesh_ = true;
            np::Log::Error("MeshAreaCalculator on \"" + gameObject().name() +
                           "\": no mesh to measure (MeshFilter unset or empty); the area stays as last measured");
        }
        return;
    }
    reportedNoMesh_ = false;
    CalculatedArea = TwiceArea(*mesh);
}

void MeshAreaCalculator::CheckCompletion() {
    if (ActivityMarkedComplete) return;
    // An area equal to the threshold does not complete. With the default threshold of 0 this test
    // never passes, since the sum cannot be negative.
    if (CalculatedArea < CompletionWhenAreaLessThan) ActivityCompleted();
}

void MeshAreaCalculator::ActivityCompleted() {
    // Set before the event is raised, so a listener that leads back to CheckCompletion stops
    // there. A direct call to this method has no such guard and raises the event again.
    ActivityMarkedComplete = true;
    std::ostringstream threshold;
    threshold << CompletionWhenAreaLessThan;
    np::Log::Debug("Marking ActivityComplete due to mesh area reduced to " + threshold.str());
    // Hidden first, so listeners of the finish event already find the mesh out of sight.
    if (DissolveMeshWhenActivityCompleted) HideMesh();
    GameLoop::GameHub* game = GameLoop::GameHub::InstanceIfAny();
    if (game && !game->OnActivityFinish.empty()) game->OnActivityFinish.Raise();
}

void MeshAreaCalculator::HideMesh() {
    np::MeshFilter* filter = MeshFilter.get();
    np::MeshRenderer* renderer = filter ? filter->gameObject().GetComponent<np::MeshRenderer>() : nullptr;
    if (!renderer) {
        np::Log::Warning("MeshAreaCalculator on \"" + gameObject().name() +
                         "\": no renderer shows the measured mesh; nothing to hide");
        return;
    }
    renderer->SetEnabled(false);
}

void MeshAreaCalculator::UseMeshFilterOnThisObject() {
    // Replaces whatever filter was set, even with none if this object has no mesh filter.
    MeshFilter = np::Ref<np::MeshFilter>(gameObject().GetComponent<np::MeshFilter>());
}

}  // namespace Prefabs::NailSet
