#pragma once

#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace np {

// Holds the mesh an object shows. `sharedMesh` may be shared with other objects (a template's
// mesh); `mesh()` gives this object its own copy before it edits vertices.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        sharedMesh_ = std::move(mesh);
        ownsCopy_ = false;
    }
    // This object's own mesh, copied from the shared one on first use.
    const std::shared_ptr<Mesh>& mesh() {
        if (!ownsCopy_ && sharedMesh_) {
            sharedMesh_ = sharedMesh_->Clone();
            ownsCopy_ = true;
        }
        return sharedMesh_;
    }
    bool ownsCopy() const { return ownsCopy_; }

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool ownsCopy_ = false;
};

}  // namespace np
