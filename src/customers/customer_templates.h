#pragma once

#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the customer models: "Customer.Ordinary.A" ... and "Customer.Vip.A" ...
void RegisterCustomerTemplates(np::TemplateLibrary& templates);
}  // namespace GameLoop
