/*
 * Drives what one nail set shows during a level by switching its layer objects on and off and by
 * changing the texture of the bare nail under them. The entries of nailSetList are the shared
 * state: the level-start and shape-change walks reset them to the bare nail, then add what the
 * activity list calls for. From Start on, hub events carry the set forward, with activity starts
 * and ends, a finished base coat and shape changes each adjusting particular layers. The
 * subscription keeps the event pointers it was made with, so the handlers are later taken off
 * those same events. It ends when all activities finish, when a VIP customer is skipped or when
 * the component is destroyed, whichever comes first.
 */
#include "nail_model/nail_set.h"

#include <algorithm>

#include "game_core/records/tool_data.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/paint/paint_receiver.h"
#include "platform/random/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace Prefabs::NailSet {

using Enums::ActivityType;
using Enums::NailLayer;

namespace {
// One slot serves every nail set. As a function-local static it is built on first use, so it
// doesn't depend on the initialisation order of other files.
NailSetEventSource& EventSourceSlot() {
    static NailSetEventSource source;
    return source;
}

// Takes one handler off one event. An event the source did not supply is null and is passed over.
// An empty life means no hub was given to watch, so the event is taken to be still there; only an
// expired token stops the removal, because then the event pointer itself would dangle.
template <class E, class T, class M>
void Unhook(E* event, const std::optional<std::weak_ptr<const bool>>& life, T* target, M method) {
    if (!event) return;
    if (life && life->expired()) return;  // the hub is gone, and its events with it
    event->Remove(target, method);
}
}  // namespace

// Affects later calls of CurrentEvents only: a set that has already subscribed stays on the events
// it hooked. Passing an empty source brings back the scene hubs' events.
void NailSet::SetEventSource(NailSetEventSource source) { EventSourceSlot() = std::move(source); }

// Asks the source anew on each call, so the result can differ from the events a set holds in
// subscribed_.
NailSetEvents NailSet::CurrentEvents() {
    const NailSetEventSource& source = EventSourceSlot();
    return source ? source() : SceneHubNailSetEvents();
}

std::string NailSet::Where() const { return "NailSet on \"" + gameObject().name() + "\""; }

// --- Layer switches --------------------------------------------------------------------------

np::GameObject* NailSet::FirstLayerObject(NailLayer layer) const {
    // The first entry with this layer decides, even if its reference is empty: the result is then
    // null and later entries of the same layer are not tried.
    for (const NailLayerGameObject& entry : nailSetList) {
        if (entry.NailLayer == layer) return entry.NailLayerGameObjectReference.get();
    }
    return nullptr;
}

np::MeshRenderer* NailSet::FirstLayerRenderer(NailLayer layer) const {
    np::GameObject* object = FirstLayerObject(layer);
    return object ? object->GetComponentInChildren<np::MeshRenderer>(true) : nullptr;
}

// Switches the first entry of the layer only. Where a layer may be listed more than once and all
// of its objects must follow, SetEveryEntry is the one to use.
void NailSet::TurnOnLayer(NailLayer layer) {
    if (np::GameObject* object = FirstLayerObject(layer)) object->SetActive(true);
}

void NailSet::TurnOffLayer(NailLayer layer) {
    if (np::GameObject* object = FirstLayerObject(layer)) object->SetActive(false);
}

void NailSet::SetEveryEntry(NailLayer layer, bool active) {
    for (const NailLayerGameObject& entry : nailSetList) {
        if (entry.NailLayer != layer) continue;
        if (np::GameObject* object = entry.NailLayerGameObjectReference.get()) object->SetActive(active);
    }
}

// Sets every entry one way or the other, which makes it a full reset. It has to run before any
// TurnOnLayer of the same pass, or it would undo them.
void NailSet::ShowOnlyDummyNail() {
    for (const NailLayerGameObject& entry : nailSetList) {
        if (np::GameObject* object = entry.NailLayerGameObjectReference.get()) {
            object->SetActive(entry.NailLayer == NailLayer::DummyNail);
        }
    }
}

// The shape is not used: the marks come back with whatever texture
// AssignCorrectTextureToMarkingLayer last gave their material.
void NailSet::TurnOnMarking(NailArt::NailArtData* /*shape*/) { SetEveryEntry(NailLayer::MarkingLayer, true); }

void NailSet::TurnOffMarking() { SetEveryEntry(NailLayer::MarkingLayer, false); }

void NailSet::SetNailSetAccordingToNailArtLevel() {
    for (const NailLayerGameObject& entry : nailSetList) {
        if (np::GameObject* object = entry.NailLayerGameObjectReference.get()) {
            object->SetActive(entry.NailLayer == NailLayer::DummyNail || entry.NailLayer == NailLayer::PaintableBase);
        }
    }
}

// --- Bare-nail look ----------------------------------------------------------------------------

void NailSet::SetBareNailTexture(const std::shared_ptr<np::Texture>& texture, const char* what) {
    // Only the first renderer under the first DummyNail entry is looked up; the other nails follow
    // through the material they share with it.
    np::MeshRenderer* renderer = FirstLayerRenderer(NailLayer::DummyNail);
    if (!renderer) {
        np::Log::Error(Where() + ": the DummyNail layer has no mesh renderer; the " + what + " is not shown");
        return;
    }
    std::shared_ptr<np::Material> material = renderer->sharedMaterial();
    if (!material) {
        np::Log::Error(Where() + ": the DummyNail renderer on \"" + renderer->gameObject().name() +
                       "\" has no material; the " + what + " is not shown");
        return;
    }
    // The material is shared by every nail of the set, so they all change together.
    material->mainTexture = texture;
}

// Picks one worn look and uses it in two places, on the bare nail and as the polish lying over it,
// so that both match. Every call draws again, so a second call may change the look.
void NailSet::DrawWornOffTexture() {
    if (nailWornOffTexture.empty()) {
        np::Log::Error(Where() + ": nailWornOffTexture is empty; the bare nail keeps its look");
        return;
    }
    // The index goes into the list unchecked, so the upper bound must be exclusive: with 3
    // textures the draw may give 0, 1 or 2.
    const int index = engine().random().Range(0, static_cast<int>(nailWornOffTexture.size()));
    const std::shared_ptr<np::Texture>& texture = nailWornOffTexture[static_cast<size_t>(index)];
    // Listeners hear of the chosen texture before the nail shows it. The events are fetched here
    // rather than read from subscribed_, so the draw also works before Start has subscribed.
    NailSetEvents events = CurrentEvents();
    if (events.OnWornOffTextureSelected && !events.OnWornOffTextureSelected->empty()) {
        events.OnWornOffTextureSelected->Raise(texture.get());
    }
    SetBareNailTexture(texture, "worn-off texture");
    LayOldPolish(texture);
}

void NailSet::LayOldPolish(const std::shared_ptr<np::Texture>& look) {
    if (!look) return;
    // The polish the pad wipes off looks like the worn nail under it, so switching the
    // removable layer on shows no jump; each shared paint texture is laid once.
    std::vector<np::PaintTexture*> laid;
    for (const NailLayerGameObject& entry : nailSetList) {
        if (entry.NailLayer != NailLayer::RemovableBase) continue;
        np::GameObject* object = entry.NailLayerGameObjectReference.get();
        if (!object) continue;
        // SetUpNailPaintLayer gives all nails of a layer receivers of one atlas texture, so ten
        // receivers normally lead to a single copy; the list of laid textures skips the other
        // nine.
        for (np::PaintReceiver* receiver : object->GetComponentsInChildren<np::PaintReceiver>(true)) {
            np::PaintTexture* paint = receiver->paintTexture().get();
            if (!paint || std::find(laid.begin(), laid.end(), paint) != laid.end()) continue;
            paint->CopyFrom(*look);
            laid.push_back(paint);
        }
    }
}

void NailSet::ShowCleanNail() { SetBareNailTexture(nailCleanTexture, "clean texture"); }

// --- Level start and shape change -----------------------------------------------------------

void NailSet::CheckIfAnythingToDoForFirstTimeInNailSet(const std::vector<GameLoop::ToolData*>& activities) {
    ShowOnlyDummyNail();
    for (size_t i = 0; i < activities.size(); ++i) {
        const GameLoop::ToolData* activity = activities[i];
        if (!activity) {
            np::Log::Error(Where() + ": activity " + std::to_string(i) + " of the customer's list is missing; skipped");
            continue;
        }
        switch (activity->currentActivityType) {
            case ActivityType::CuticleRemoving: TurnOnLayer(NailLayer::CuticleLayer); break;
            case ActivityType::NailFiling: TurnOnLayer(NailLayer::FilingLayer); break;
            case ActivityType::NailCutting: TurnOnLayer(NailLayer::CuttingLayer); break;
            case ActivityType::NailPaintRemoving:
                TurnOnLayer(NailLayer::RemovableBase);
                TurnOffLayer(NailLayer::PaintableBase);
                // The list asks for removal, so there is old polish to show: one draw per removal.
                DrawWornOffTexture();
                break;
            default: break;
        }
    }
}

// Rebuilds the layers as the first-time walk does, but a removal in the list doesn't always bring
// the worn look back: that depends on its place relative to cutting and cuticle work. The first
// pass only notes the last cutting and the last removal, and leaves reporting missing entries to
// the second.
void NailSet::RefreshNailSetAsPerActivities(const std::vector<GameLoop::ToolData*>& activities) {
    ShowOnlyDummyNail();
    int cutIndex = -1;
    int removalIndex = -1;
    bool hasRemoval = false;
    for (size_t i = 0; i < activities.size(); ++i) {
        if (!activities[i]) continue;
        if (activities[i]->currentActivityType == ActivityType::NailCutting) cutIndex = static_cast<int>(i);
        if (activities[i]->currentActivityType == ActivityType::NailPaintRemoving) {
            removalIndex = static_cast<int>(i);
            hasRemoval = true;
        }
    }
    // The worn look comes back only when cutting (or a cuticle job met earlier in this walk)
    // stands before the last removal: the polish has not been wiped yet on the new model.
    for (size_t i = 0; i < activities.size(); ++i) {
        const GameLoop::ToolData* activity = activities[i];
        if (!activity) {
            np::Log::Error(Where() + ": activity " + std::to_string(i) + " of the customer's list is missing; skipped");
            continue;
        }
        switch (activity->currentActivityType) {
            case ActivityType::CuticleRemoving:
                TurnOnLayer(NailLayer::CuticleLayer);
                // Overwrites the cutting position found in the first pass, so the order of the
                // walk matters. With cuticle, removal, cutting at 0, 1, 2, cutIndex starts as 2
                // and becomes 0 here; at the removal 0 < 1 holds and the worn look is drawn.
                // Without the cuticle job, removal 0 and cutting 1 give 1 < 0, and the nail is
                // shown clean.
                cutIndex = static_cast<int>(i);
                break;
            case ActivityType::NailFiling: TurnOnLayer(NailLayer::FilingLayer); break;
            case ActivityType::NailCutting: TurnOnLayer(NailLayer::CuttingLayer); break;
            case ActivityType::NailPaintRemoving:
                TurnOnLayer(NailLayer::RemovableBase);
                TurnOffLayer(NailLayer::PaintableBase);
                if (cutIndex != -1 && cutIndex < removalIndex && hasRemoval) {
                    DrawWornOffTexture();
                } else {
                    ShowCleanNail();
                }
                break;
            default: break;
        }
    }
}

// --- Activity start ---------------------------------------------------------------------------

void NailSet::AfterActivityStarted(GameLoop::ToolData* activity, int /*customerNumber*/) {
    if (!activity) return;
    // A nail set swapped in by a shape step shows only its bare nails; the base coat of the
    // design that follows needs the paintable layer back.
    if (activity->currentActivityType == ActivityType::NailArtBasePaint) {
        TurnOnLayer(NailLayer::PaintableBase);
        return;
    }
    if (activity->currentActivityType != ActivityType::NailPainting) return;
    np::Log::Debug("TurningOff Remover");
    TurnOffLayer(NailLayer::RemovableBase);
    TurnOnLayer(NailLayer::PaintableBase);
}

void NailSet::ConfigureNailSetForActivity(const GameLoop::ToolData* current,
                                          const std::vector<GameLoop::ToolData*>& /*all*/) {
    if (!current) {
        np::Log::Error(Where() + ": ConfigureNailSetForActivity was given no activity; nothing changed");
        return;
    }
    np::Log::Debug("configure = " + Enums::EnumName(current->currentActivityType));
    // These two steps touch different layers: the first only switches the activity's own layer on,
    // the second alone decides whether the marks show and with which texture.
    EnableAllNeededLayers(current);
    AssignCorrectTextureToMarkingLayer(current);
}

// Never switches anything off, so layers left on by earlier steps stay on. Hiding them is up to
// the handlers for activity start and end.
void NailSet::EnableAllNeededLayers(const GameLoop::ToolData* activity) {
    if (!activity) return;
    switch (activity->currentActivityType) {
        case ActivityType::NailPainting: TurnOnLayer(NailLayer::PaintableBase); break;
        case ActivityType::NailPaintRemoving: TurnOnLayer(NailLayer::RemovableBase); break;
        case ActivityType::NailFiling: TurnOnLayer(NailLayer::FilingLayer); break;
        case ActivityType::NailCutting: TurnOnLayer(NailLayer::CuttingLayer); break;
        case ActivityType::CuticleRemoving: TurnOnLayer(NailLayer::CuticleLayer); break;
        default: break;  // nail-art and shape activities bring no layer of their own
    }
}

void NailSet::AssignCorrectTextureToMarkingLayer(const GameLoop::ToolData* activity) {
    if (!activity) return;
    np::MeshRenderer* renderer = FirstLayerRenderer(NailLayer::MarkingLayer);
    if (!renderer) {
        np::Log::Error("You have missed to find any marking mesh render");
        return;
    }
    // Cannot be null here: the renderer above was found by way of this same object.
    np::GameObject* marking = FirstLayerObject(NailLayer::MarkingLayer);
    const ActivityType type = activity->currentActivityType;
    switch (type) {
        case ActivityType::NailFiling:
        case ActivityType::NailCutting: {
            // Comes before the material and texture checks, so the layer is on even when one of
            // them returns early. An empty name then clears the old marks, while a name that isn't
            // found leaves them as they were.
            marking->SetActive(true);
            std::shared_ptr<np::Material> material = renderer->sharedMaterial();
            if (!material) {
                np::Log::Error(Where() + ": the marking renderer on \"" + renderer->gameObject().name() +
                               "\" has no material; the marks of tool \"" + activity->assetName + "\" are not shown");
                return;
            }
            const std::string& name = activity->TextureToUseForMarking;
            if (name.empty()) {
                np::Log::Warning(Where() + ": tool \"" + activity->assetName + "\" names no marking texture; no marks shown");
                material->mainTexture = nullptr;
                return;
            }
            std::shared_ptr<np::Texture> texture = textureLibrary ? textureLibrary->Find(name) : nullptr;
            if (!texture) {
                np::Log::Error(Where() + ": marking texture \"" + name + "\" of tool \"" + activity->assetName + "\" " +
                               (textureLibrary ? "is not in the texture library" : "cannot be looked up (no texture library)") +
                               "; the marks keep their previous look");
                return;
            }
            material->mainTexture = texture;
            break;
        }
        case ActivityType::NailPainting:
        case ActivityType::NailPaintRemoving:
        case ActivityType::CuticleRemoving:
        case ActivityType::NailArt_ShapeSelection:
        case ActivityType::NailArt_StencilSelection: marking->SetActive(false); break;
        default:
            np::Log::Error("invalid argument: AssignCorrectTextureToMarkingLayer has no marking rule for activity " +
                           Enums::EnumName(type) + " (tool \"" + activity->assetName + "\", " + Where() +
                           "); the marking layer is left as it was");
            break;
    }
}

// --- Activity end -----------------------------------------------------------------------------

void NailSet::AfterCertainActivityFinished(GameLoop::ToolData* finished) {
    if (!finished) return;
    switch (finished->currentActivityType) {
        case ActivityType::NailPaintRemoving: ShowCleanNail(); break;
        case ActivityType::NailFiling:
            SetEveryEntry(NailLayer::FilingLayer, false);
            SetEveryEntry(NailLayer::MarkingLayer, false);
            break;
        case ActivityType::NailCutting:
            SetEveryEntry(NailLayer::CuttingLayer, false);
            SetEveryEntry(NailLayer::MarkingLayer, false);
            break;
        case ActivityType::CuticleRemoving: TurnOffLayer(NailLayer::CuticleLayer); break;
        default: break;  // fresh polish stays visible for the rest of the level
    }
}

void NailSet::StopFromPaintingTheBase() {
    for (const NailLayerGameObject& entry : nailSetList) {
        if (entry.NailLayer != NailLayer::PaintableBase) continue;
        np::GameObject* object = entry.NailLayerGameObjectReference.get();
        if (!object) return;
        // Disabling the first receiver is enough: the layer's NailLayerPaintGate treats it as the
        // lead and copies its state to the other nails at its next Update or LateUpdate.
        if (np::PaintReceiver* receiver = object->GetComponentInChildren<np::PaintReceiver>(true)) {
            receiver->SetEnabled(false);
        }
        // The base coat's measure is done too: from now on the stencils report the progress.
        if (auto* measure = object->GetComponentInChildren<PaintCompletionCalculator>(true)) measure->SetEnabled(false);
        return;
    }
}

// --- Subscriptions ----------------------------------------------------------------------------

void NailSet::Start() { Subscribe(); }

// The early return keeps a repeated call from adding each handler twice. Events the source leaves
// null are skipped, so a set can run with only some of them.
void NailSet::Subscribe() {
    if (subscribed_) return;
    Subscription s;
    s.events = CurrentEvents();
    // The tokens are held weakly, so they show whether a hub still exists without keeping it
    // alive. Unhook needs that because a hub may be destroyed before the nail set.
    if (s.events.uiHub) s.uiLife = s.events.uiHub->LifeToken();
    if (s.events.gameHub) s.gameLife = s.events.gameHub->LifeToken();
    NailSetEvents& e = s.events;
    if (e.OnActivityCompleted) e.OnActivityCompleted->Add(this, &NailSet::AfterCertainActivityFinished);
    if (e.OnActivityStarted) e.OnActivityStarted->Add(this, &NailSet::AfterActivityStarted);
    if (e.OnAllActivitiesFinished) e.OnAllActivitiesFinished->Add(this, &NailSet::AfterAllActivitiesFinished);
    if (e.OnSkipVipCustomerButtonPress) e.OnSkipVipCustomerButtonPress->Add(this, &NailSet::AfterAllActivitiesFinished);
    if (e.OnBasePaintCompleted) e.OnBasePaintCompleted->Add(this, &NailSet::StopFromPaintingTheBase);
    if (e.OnNailShapeChangeStarted) e.OnNailShapeChangeStarted->Add(this, &NailSet::TurnOffMarking);
    if (e.OnNailShapeChanged) e.OnNailShapeChanged->Add(this, &NailSet::TurnOnMarking);
    subscribed_ = std::move(s);
}

// Both an event handler and the clean-up for OnDestroy. The first call empties subscribed_, so
// later ones return at once.
void NailSet::AfterAllActivitiesFinished() {
    if (!subscribed_) return;
    // Taken out first: a handler removed during a raise of its own event is not called again.
    Subscription s = std::move(*subscribed_);
    // Cleared before the handlers are removed, so the set already counts as unsubscribed while
    // they go. The local copy keeps the event pointers and life tokens usable until the end.
    subscribed_.reset();
    NailSetEvents& e = s.events;
    // Each event is paired with the token of the hub that owns it, the first four with the UI hub
    // and the last three with the game hub, since either hub can go before the other.
    Unhook(e.OnActivityCompleted, s.uiLife, this, &NailSet::AfterCertainActivityFinished);
    Unhook(e.OnActivityStarted, s.uiLife, this, &NailSet::AfterActivityStarted);
    Unhook(e.OnAllActivitiesFinished, s.uiLife, this, &NailSet::AfterAllActivitiesFinished);
    Unhook(e.OnSkipVipCustomerButtonPress, s.uiLife, this, &NailSet::AfterAllActivitiesFinished);
    Unhook(e.OnBasePaintCompleted, s.gameLife, this, &NailSet::StopFromPaintingTheBase);
    Unhook(e.OnNailShapeChangeStarted, s.gameLife, this, &NailSet::TurnOffMarking);
    Unhook(e.OnNailShapeChanged, s.gameLife, this, &NailSet::TurnOnMarking);
}

// Without this, hubs that outlive the nail set would go on calling handlers on a destroyed object.
void NailSet::OnDestroy() { AfterAllActivitiesFinished(); }

}  // namespace Prefabs::NailSet
