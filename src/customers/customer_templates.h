#pragma once

#include "platform/render/procedural/model_recipe.h"
#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the customer models: "Customer.Ordinary.A" ... "F" and "Customer.Vip.A" ... "C", each
// built from the recipe of the same name (content/models/customers.json), with the nail set
// anchor (the NailSpawnPoint component) on "Hands/NailSpawnPoint".
void RegisterCustomerTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models);
}  // namespace GameLoop
