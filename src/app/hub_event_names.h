#pragma once

#include <string>
#include <vector>

namespace App {

// The event names of the game's two hubs (the level controller's and the interface's), so a
// script can be checked before the game starts. `all` holds every event, `raisable` the
// argument-free ones; both sorted.
struct HubEventNames {
    std::vector<std::string> all;
    std::vector<std::string> raisable;
};

// Reads them off a pair of hubs made for the purpose: no engine, scene or store is touched.
HubEventNames ReadHubEventNames();

}  // namespace App
