#pragma once

#include "game_core/singletons/singleton.h"
#include "game_core/trace/trace_values.h"
#include "platform/events/event.h"
#include "platform/events/hub_event.h"
#include "platform/math/color.h"

namespace np {
class Texture;
}
namespace NailArt {
struct NailArtData;
struct NailColorsData;
}  // namespace NailArt
enum class AccuracyResult : int;

namespace GameLoop {

struct CustomerData;
struct NailDecorationData;

// The side of the level controller that every part of the game sees: its central events
// (traced under the hub "game"), the state of the level that the tools, the interface, the
// customer and the interaction read, and the few requests they make of the controller. The
// level controller (`GameManager`) is the one component that is this hub; parts below it reach
// it here, so none of them depends on the controller's own code.
//
// There is no hub without a controller: `InstanceIfAny()` finds the controller of the loaded
// scene, and the hub cannot be created on its own (it is abstract).
class GameHub : public Singleton<GameHub> {
public:
    template <class... Args>
    using GameEvent = np::HubEvent<Args...>;

#define NP_GAME_EVENT(name, ...) GameEvent<__VA_ARGS__> name{"game", #name};
    NP_GAME_EVENT(OnGameStarted, CustomerData*)
    NP_GAME_EVENT(OnCameraFocusedOnHand)
    NP_GAME_EVENT(OnActivityFinish)
    NP_GAME_EVENT(OnActivityFinishButWait)
    NP_GAME_EVENT(ActivityDonePressed)
    NP_GAME_EVENT(OnGameFinish)
    NP_GAME_EVENT(OnNailShapeChangeStarted)
    NP_GAME_EVENT(OnNailShapeChanged, NailArt::NailArtData*)
    NP_GAME_EVENT(OnBasePaintStarted)
    NP_GAME_EVENT(OnPaintColorChanged, const np::Texture*, np::Color, Enums::ColorID)
    NP_GAME_EVENT(OnBasePaintCompleted)
    NP_GAME_EVENT(OnStencilCompleted, int)
    NP_GAME_EVENT(OnWornOffTextureSelected, const np::Texture*)
    NP_GAME_EVENT(OnNailCutterBiteTaken, AccuracyResult)
    NP_GAME_EVENT(OnHitSplashShown)
    NP_GAME_EVENT(PlayFaceExpression, bool, Enums::ActivityIdentifier)
    NP_GAME_EVENT(OnTipAddedToJar)
#undef NP_GAME_EVENT

    // How far the current activity has got (1 means done), as the painting treatments measure
    // it every frame; the controller shows it on the HUD's progress bar. Not a hub event: it
    // fires every frame of a painting treatment, so it is neither traced nor raised by scripts.
    np::Event<float> OnCurrentActivityProgress;

    // --- State of the level other parts read (the controller writes it) -----------------
    CustomerData* customerData = nullptr;
    NailArt::NailColorsData* nailPolishPreviewColor = nullptr;
    bool enableCustomerFeedback = true;
    bool isUpgradeActive = false;

    // --- Requests the controller answers -------------------------------------------------
    // Whether the polish colour picked last is the one the customer asked for.
    virtual bool CheckIfUsingSameNailPolishColor() const = 0;
    // One spoken line of praise, without the caption.
    virtual void PlayPositiveReinforcementOnlySound() = 0;
    // The haptic tap of an interface button.
    virtual void PlayMenuClickHaptic() = 0;
    // The nail shape the current customer asks for (none before any customer asked for one),
    // and her number: the shape list judges a choice by both.
    virtual NailArt::NailArtData* RequestedNailShape() const = 0;
    virtual int CurrentCustomerNumber() const = 0;
    // The polish colour the painting tools carry now: the one picked last, or the starting
    // colour a polish or brush was given when nothing was picked.
    virtual Enums::ColorID SelectedColorId() const = 0;
    // The decoration the player took flies onto a nail.
    virtual void PutDecorationOnNail(NailDecorationData* decoration) = 0;
    // The decoration offer has closed: the level's treatments are over.
    virtual void OnDecorationUiOff() = 0;
};

}  // namespace GameLoop
