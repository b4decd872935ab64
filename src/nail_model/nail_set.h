#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_core/vocabulary/activity_type.h"
#include "game_core/vocabulary/nail_layer.h"
#include "nail_model/nail_layer_game_object.h"
#include "nail_model/nail_set_events.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace np {
class MeshRenderer;
}

namespace Prefabs::NailSet {

// A customer's nails as a stack of layers, one object per purpose (fresh polish, old polish,
// the length to file or cut, guide marks, the bare nail, cuticles). Treatments never change
// the set's geometry; they work on the layer this component switches on for them, and it
// switches the layer off when they end. It also decides which texture the bare nail and the
// guide marks show; a worn look drawn for the bare nail is laid over the removable layer's
// paint too, as the old polish the pad wipes off.
//
// Listens, from its first frame until the customer's activities are over (or it is
// destroyed), to the interface hub's activity events and the level controller's base-paint
// and shape events; raises the level controller's OnWornOffTextureSelected whenever it draws a
// worn-polish look.
class NailSet : public np::Component {
public:
    // --- Authored ----------------------------------------------------------------------
    std::vector<NailLayerGameObject> nailSetList;  // the layer stack, as authored
    std::shared_ptr<np::Texture> nailCleanTexture;  // the bare-nail look
    std::vector<std::shared_ptr<np::Texture>> nailWornOffTexture;  // worn, chipped polish looks
    // Where the activities' marking textures are looked up by name.
    const np::TextureLibrary* textureLibrary = nullptr;

    // --- Level controller --------------------------------------------------------------
    // Right after the set is created for a new customer: the layers and bare-nail look the
    // customer's list needs from the start.
    void CheckIfAnythingToDoForFirstTimeInNailSet(const std::vector<GameLoop::ToolData*>& activities);
    // Each time the tool of the next activity is set up.
    void ConfigureNailSetForActivity(const GameLoop::ToolData* current,
                                     const std::vector<GameLoop::ToolData*>& all);
    // After the set was replaced by the model of a newly chosen shape.
    void RefreshNailSetAsPerActivities(const std::vector<GameLoop::ToolData*>& activities);
    // Only the bare nail and the paintable base.
    void SetNailSetAccordingToNailArtLevel();

    void EnableAllNeededLayers(const GameLoop::ToolData* activity);
    void AssignCorrectTextureToMarkingLayer(const GameLoop::ToolData* activity);
    // First entry of that layer only; a layer not in the stack is ignored.
    void TurnOnLayer(Enums::NailLayer layer);
    void TurnOffLayer(Enums::NailLayer layer);

    // --- Event handlers ----------------------------------------------------------------
    // Every marking entry; the shape is not looked at.
    void TurnOnMarking(NailArt::NailArtData* shape);
    void TurnOffMarking();
    void StopFromPaintingTheBase();
    // Ends every subscription; harmless when there are none.
    void AfterAllActivitiesFinished();
    void AfterActivityStarted(GameLoop::ToolData* activity, int customerNumber);
    void AfterCertainActivityFinished(GameLoop::ToolData* finished);

    // --- Queries -----------------------------------------------------------------------
    np::GameObject* FirstLayerObject(Enums::NailLayer layer) const;
    // The renderer that is textured for a layer: the first mesh renderer on its first entry's
    // object or below it, whether active or not.
    np::MeshRenderer* FirstLayerRenderer(Enums::NailLayer layer) const;
    bool isListening() const { return subscribed_.has_value(); }

    // Where every nail set gets its events; an empty source restores the scene hubs.
    static void SetEventSource(NailSetEventSource source);
    static NailSetEvents CurrentEvents();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Subscription {
        NailSetEvents events;
        std::optional<std::weak_ptr<const bool>> uiLife;
        std::optional<std::weak_ptr<const bool>> gameLife;
    };

    void ShowOnlyDummyNail();
    void SetEveryEntry(Enums::NailLayer layer, bool active);
    void DrawWornOffTexture();
    // Lays a worn look as the old polish of every removable layer's paint.
    void LayOldPolish(const std::shared_ptr<np::Texture>& look);
    void ShowCleanNail();
    void SetBareNailTexture(const std::shared_ptr<np::Texture>& texture, const char* what);
    void Subscribe();
    std::string Where() const;

    std::optional<Subscription> subscribed_;
};

}  // namespace Prefabs::NailSet
