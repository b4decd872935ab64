#pragma once

namespace Enums {

// Gives the parlour's physics layers their names, so that masks can be looked up by name.
// Safe to call again (every scene build calls it).
void RegisterPhysicsLayerNames();

}  // namespace Enums
