/*
 * Copies a material field by field; cloning a clone adds the suffix again.
 */
#include "platform/render/material.h"

namespace np {

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace np
