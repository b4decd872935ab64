#pragma once

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace Utility {

// Gives its object's renderer private copies of its materials when the object is created, so
// that later colour and texture changes on this object leave every other object that shared
// the materials as it was. Without `isMultipleMaterials` only the first material is copied.
// The shared originals are kept in `baseMaterial` / `baseMaterials`.
class MaterialCloner : public np::Component {
public:
    bool isMultipleMaterials = false;

    // Found when the object is created.
    std::shared_ptr<np::Material> baseMaterial;
    std::vector<std::shared_ptr<np::Material>> baseMaterials;

protected:
    void Awake() override;
};

}  // namespace Utility
