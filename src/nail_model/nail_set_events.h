#pragma once

#include <functional>

#include "platform/events/hub_event.h"
#include "platform/scene/object.h"

namespace np {
class Texture;
}
namespace GameLoop {
struct ToolData;
}
namespace NailArt {
struct NailArtData;
}

namespace Prefabs::NailSet {

// The hub events a nail set listens to and the one it raises. In the game they are the level
// controller's and the interface hub's own events (SceneHubNailSetEvents); tests hand in their
// own. An event left out (null) is simply not listened to or raised.
struct NailSetEvents {
    // Interface hub.
    np::HubEvent<GameLoop::ToolData*>* OnActivityCompleted = nullptr;
    np::HubEvent<GameLoop::ToolData*, int>* OnActivityStarted = nullptr;
    np::HubEvent<>* OnAllActivitiesFinished = nullptr;
    np::HubEvent<>* OnSkipVipCustomerButtonPress = nullptr;
    // Level controller.
    np::HubEvent<>* OnBasePaintCompleted = nullptr;
    np::HubEvent<>* OnNailShapeChangeStarted = nullptr;
    np::HubEvent<NailArt::NailArtData*>* OnNailShapeChanged = nullptr;
    np::HubEvent<const np::Texture*>* OnWornOffTextureSelected = nullptr;

    // The scene objects that own the events, when they are scene objects: a nail set that
    // outlives its hub then leaves the dead hub's events alone instead of touching freed
    // memory. Null means the events outlive every nail set.
    const np::Object* uiHub = nullptr;
    const np::Object* gameHub = nullptr;
};

// Where nail sets find their events: asked when a nail set starts and each time it raises.
using NailSetEventSource = std::function<NailSetEvents()>;

// The events of the running scene's hubs: the interface hub (created if the scene has none
// yet, it is a plain event holder) and the level controller if one exists (never created here,
// since creating one would start a level).
NailSetEvents SceneHubNailSetEvents();

}  // namespace Prefabs::NailSet
