#pragma once

namespace Enums {

// The data-layout version of the preference store. Start-up wipes stored data written by any
// other version, so raise it whenever a stored record changes shape.
inline constexpr const char* currentVersion = "1.0.8";

}  // namespace Enums
