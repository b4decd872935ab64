#pragma once

#include "platform/scene/component.h"

namespace Prefabs::NailSet {

// Marks the place inside a customer model where the nail set hangs. The level controller puts
// the nail set under the first one it finds; the stencils use the same anchor.
class NailSpawnPoint : public np::Component {};

}  // namespace Prefabs::NailSet
