#pragma once

#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Prefabs::NailSet {

// Ends an activity that takes material away from a layer once the layer's mesh has shrunk
// below an authored size. Every frame until then it sums, over the mesh's triangles, the length
// of the cross product of two edges, in the mesh's own coordinates: twice the surface area, the
// unit CompletionWhenAreaLessThan is authored in. Nothing is cached between frames, since the
// mesh may be deformed at any time (MeshDeformer).
class MeshAreaCalculator : public np::Component {
public:
    MeshAreaCalculator();

    // --- Authored ----------------------------------------------------------------------
    np::Ref<np::MeshFilter> MeshFilter;         // the mesh measured
    float CompletionWhenAreaLessThan = 0.0f;    // completes strictly below, twice-area units
    bool DissolveMeshWhenActivityCompleted = true;  // hide the measured mesh at completion

    // --- State -------------------------------------------------------------------------
    float CalculatedArea = 0.0f;
    bool ActivityMarkedComplete = false;  // once set, measuring stops for good

    // Measures the mesh now; without one the last measure stays (and the lack is reported).
    void CalculateArea();
    // Tests the last measured area without measuring again; completes below the threshold.
    void CheckCompletion();
    // Marks the activity done, hides the mesh if asked and raises GameManager.OnActivityFinish.
    void ActivityCompleted();
    // Switches off the renderer that shows the measured mesh.
    void HideMesh();
    // Measures the mesh holder of this object.
    void UseMeshFilterOnThisObject();

    // Twice the area of a mesh: the sum of |(v1 - v0) x (v2 - v0)| over its triangles (every
    // sub-mesh); triangles with an index outside the vertex list are left out.
    static float TwiceArea(const np::Mesh& mesh);

protected:
    void Update() override;

private:
    std::shared_ptr<np::Mesh> MeasuredMesh() const;
    bool reportedNoMesh_ = false;
};

}  // namespace Prefabs::NailSet
