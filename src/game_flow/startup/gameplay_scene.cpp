// The scene "Gameplay": the parlour with its managers, camera and anchors.
#include "camera/camera_movement_manager.h"
#include "camera/camera_swipe_system.h"
#include "camera/camera_view_animation.h"
#include "customers/facial_expressions_handler.h"
#include "game_core/vocabulary/physics_layer_names.h"
#include "tools/tool_working_heights.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "game_flow/economy/economy_manager.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_flow/level_generation/level_generation_system.h"
#include "game_flow/startup/game_content.h"
#include "game_flow/startup/fake_nails_stand.h"
#include "game_flow/startup/scene_manager.h"
#include "interaction/drag_surface.h"
#include "interaction/object_clicker.h"
#include "interaction/object_dragger.h"
#include "interaction/object_dropper.h"
#include "interaction/object_picker.h"
#include "interaction/particle_looks.h"
#include "interaction/single_particle_spawning_system.h"
#include "interaction/world_interaction_controller.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/color_store_data.h"
#include "nail_model/fake_nails.h"
#include "nail_model/nail_art_state_manager.h"
#include "nail_model/nail_stencils_manager.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics_layers.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_loader.h"
#include "services/ads_manager.h"
#include "services/mediation_plugin_manager.h"
#include "services/sound_manager.h"
#include "ui/game_play_hud.h"
#include "ui/game_play_ui_panel.h"
#include "ui/sponsored_break_panel.h"
#include "game_core/hubs/ui_manager.h"

namespace GameLoop {

namespace {
// The seat the customer sits on, facing the player across the table.
constexpr glm::vec3 kCustomerSeat{1.3f, 0.0f, -3.0f};
constexpr glm::vec3 kCustomerFacing{0.0f, 180.0f, 0.0f};
// Tools wait off screen to the right until they fly in, then hover over the hands.
constexpr glm::vec3 kToolSpawn{40.0f, 9.95f, -9.6f};
// Stencils wait off screen to the left of the hands and fly back there once peeled.
constexpr glm::vec3 kStencilSpawn{-7.5f, 10.6f, -10.2f};
constexpr glm::vec3 kToolTarget{1.32f, ToolWorkingHeights::kToolArrivalHeight, -9.6f};
// Camera views (orthographic, a 9:16 portrait frame). The customer view looks across the table
// 18 degrees from level at the seated customer, her head in the upper middle of the frame and
// the table along the bottom; the hands view looks down at the hands on their mat, the
// fingertips a little below the middle, so the nails are large under the colour palette.
constexpr glm::vec3 kCustomerViewPosition{1.3f, 17.23f, -21.47f};
constexpr glm::vec3 kCustomerViewEuler{18.0f, 0.0f, 0.0f};
constexpr glm::vec3 kHandsViewPosition{1.3f, 23.98f, -14.46f};
constexpr glm::vec3 kHandsViewEuler{75.0f, 0.0f, 0.0f};
constexpr float kCameraSize = 6.0f;  // unfocused; the tool focus zooms to 5
// The camera hangs under a level rig that is rolled for the tilt. The rig sits where the hands
// view looks at the table, so a roll turns the picture about the nails instead of sliding them
// sideways. Its x is the main menu page's.
constexpr glm::vec3 kCameraRigPosition{1.3f, 9.95f, -10.7f};

np::GameObject& Place(np::Engine& engine, const char* name, glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
    np::GameObject& object = engine.CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    return object;
}

// The finger drives the current tool through the interactors on the controller's object. It is
// projected onto an invisible plane at the tools' working height over the hands (which rest at
// y 9.2, nail tops near 9.68); each press keeps the tool's offset from the touched point.
constexpr glm::vec3 kDragSurfaceCentre{1.3f, 9.95f, -9.6f};
constexpr glm::vec3 kDragSurfaceSize{30.0f, 0.02f, 30.0f};
// Confetti bursts just above the hands, in the middle of the hands view.
constexpr glm::vec3 kConfettiPoint{1.3f, 9.9f, -10.4f};

void BuildWorldInteraction(np::Engine& engine) {
    const np::LayerMask dragSurface = np::LayerMask::Of(Enums::Layers::DragSurfaceLayer);
    const np::LayerMask blockers = np::LayerMask::Of(Enums::Layers::NonDraggableLayer);
    np::GameObject& object = engine.CreateObject("WorldInteractionController");
    auto* picker = object.AddComponent<Interaction::ObjectPicker>();
    picker->targetMask = np::LayerMask::Of(Enums::Layers::PickableLayer);
    picker->nonPickableLayerMask = blockers;
    auto* dragger = object.AddComponent<Interaction::ObjectDragger>();
    dragger->draggableLayerMask = dragSurface;
    dragger->nonDraggableLayerMask = blockers;
    auto* dropper = object.AddComponent<Interaction::ObjectDropper>();
    dropper->targetMask = dragSurface;
    dropper->nonDraggableLayerMask = blockers;
    auto* clicker = object.AddComponent<Interaction::ObjectClicker>();  // the parlour fittings, in upgrade mode
    clicker->targetMask = np::LayerMask::Of(np::PhysicsLayers::kDefault);
    clicker->nonClickableLayerMask = blockers;
    auto* controller = object.AddComponent<Interaction::WorldInteractionController>();
    controller->UseDetachedMovement = true;
    controller->draggableLayerMask = dragSurface;

    np::GameObject& surface = Place(engine, "DragSurface", kDragSurfaceCentre);
    surface.SetLayer(Enums::Layers::DragSurfaceLayer);
    surface.AddComponent<Interaction::DragSurface>(kDragSurfaceSize);

    np::GameObject& particles = Place(engine, "SingleParticleSpawningSystem", kConfettiPoint);
    Interaction::BuildParticleEmitters(*particles.AddComponent<Interaction::SingleParticleSpawningSystem>());
}

void BuildServices(np::Engine& engine, GameContent& content) {
    Enums::RegisterPhysicsLayerNames();
    // Survivors: their second copies (after a reload) remove themselves.
    auto* generator = engine.CreateObject("LevelGenerationSystem").AddComponent<LevelGenerationSystem::LevelGenerationSystem>();
    generator->customersSequenceOld = &content.database.customersSequenceOld;
    generator->customersSequenceNew = &content.database.customersSequenceNew;
    generator->pools = content.database.levelGeneration;
    engine.CreateObject("SceneManager").AddComponent<SceneManager>();
    engine.CreateObject("SoundManager").AddComponent<Sounds::SoundManager>();
    engine.CreateObject("MediationPluginManager").AddComponent<Ads::MediationPluginManager>();
    engine.CreateObject("FacialExpressionsHandler").AddComponent<Customer::FacialExpressionsHandler>();

    engine.CreateObject("UiManager").AddComponent<UI::UiManager>();
    engine.CreateObject("AdsManager").AddComponent<Ads::AdsManager>();
    engine.CreateObject("EconomyManager").AddComponent<Economy::EconomyManager>();
    engine.CreateObject("NailArtStateManager").AddComponent<NailArt::NailArtStateManager>()->nailArtState = content.shapes;
    engine.CreateObject("ColorDataManager").AddComponent<NailArt::ColorDataManager>()->UseCatalogue(content.colors);
    BuildWorldInteraction(engine);
    np::GameObject& stencils = engine.CreateObject("NailStencilsManager");
    stencils.AddComponent<NailArt::NailStencilsManager>()->spawnPoint = &Place(engine, "StencilSpawnPoint", kStencilSpawn);
    engine.CreateObject("TargetFramerate").AddComponent<TargetFramerate>();
}

// One visit's press-on nail cards: the four shape cards, the requested one shown by FakeNails.
void BuildFakeNailCards(GameContent& content, np::GameObject& cards) {
    content.models.Build("FakeNails", cards);
    auto* fake = cards.AddComponent<NailArt::FakeNails>();
    auto card = [&cards](const char* shape) -> np::GameObject* {
        np::Transform* t = cards.transform().Find(shape);
        return t ? &t->gameObject() : nullptr;
    };
    fake->noLengthNailBase = card("Simple");
    fake->squareNailBase = card("Square");
    fake->squareOvalNailBase = card("Squoval");
    fake->stilettoNailBase = card("Stiletto");
    fake->textureLibrary = &content.textures;
    fake->cleanNailTexture = content.textures.Find("NailClean");
    // The untreated nail: a soft natural pink.
    fake->defaultNailColor = {1.0f, 0.9f, 0.9f, 1.0f};
}

// The room, its lights and fittings from content/scenes/parlour.json, with the fake nail cards
// on their stand.
void BuildRoom(np::Engine& engine, GameContent& content) {
    np::GameObject& room = engine.CreateObject("Parlour");
    content.models.Build("Parlour", room);
    for (np::Transform* child : room.transform().children()) {
        if (child->gameObject().name() != "FakeNailsDisplay") continue;
        auto* stand = child->gameObject().AddComponent<FakeNailsStand>();
        stand->buildCards = [&content](np::GameObject& cards) { BuildFakeNailCards(content, cards); };
    }
}

void BuildParlour(np::Engine& engine, GameContent& content) {
    BuildRoom(engine, content);
    np::GameObject& rig = Place(engine, "CameraRig", kCameraRigPosition);
    np::GameObject& camera = Place(engine, "Main Camera", kCustomerViewPosition, kCustomerViewEuler);
    camera.transform().SetParent(&rig.transform(), true);
    camera.SetTag("MainCamera");
    auto* view = camera.AddComponent<np::Camera>();
    view->orthographic = true;
    view->orthographicSize = kCameraSize;
    view->nearClipPlane = 0.3f;
    view->farClipPlane = 120.0f;
    view->backgroundColor = {0.98f, 0.89f, 0.88f, 1.0f};
    // The views as the rig sees them; the rig is level, so only its position matters.
    auto* cameraViews = camera.AddComponent<np::Animator>(CameraMovement::BuildCameraViewController(
        {kCustomerViewPosition - kCameraRigPosition, kCustomerViewEuler},
        {kHandsViewPosition - kCameraRigPosition, kHandsViewEuler}));
    auto* cameraMovement = camera.AddComponent<CameraMovement::CameraMovementManager>();
    cameraMovement->customerViewPosition = kCustomerViewPosition;
    cameraMovement->customerViewEuler = kCustomerViewEuler;
    cameraMovement->handsViewPosition = kHandsViewPosition;
    cameraMovement->handsViewEuler = kHandsViewEuler;
    cameraMovement->camParent = &rig;
    cameraMovement->focusCurve = np::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    auto* pages = rig.AddComponent<CameraMovement::CameraSwipeSystem>();
    pages->animator = cameraViews;
    pages->pageValues = {kCameraRigPosition.x, kCameraRigPosition.x};  // index 0 unused; the tool page keeps the menu's x

    np::GameObject& customerSpawn = Place(engine, "CustomerSpawnPoint", kCustomerSeat, kCustomerFacing);
    np::GameObject& toolSpawn = Place(engine, "ToolSpawnPoint", kToolSpawn);
    auto* hud = UI::BuildGamePlayHud(engine, content.colors.get());
    // The rewarded videos of this build: the offline sponsored break.
    UI::BuildSponsoredBreak(engine);

    auto* gm = engine.CreateObject("GameManager").AddComponent<GameManager>();
    gm->levelStatus = &content.progress;
    gm->customerSpawnPoint = &customerSpawn;
    gm->toolSpawnPoint = &toolSpawn;
    gm->toolTargetInGamePosition = kToolTarget;
    gm->nailColorsDatabase = content.colors.get();
    gm->nailDecorationDatabase = &content.database.nailDecorationDatabase;
    gm->GamePlayUiPanel = hud;
    gm->saleDayData = &content.database.salesDayData;
    gm->activityCompleteSound = "ActivityComplete";
    gm->positiveReinforcementsVoiceOvers = {{"Wow!", "Voice.Wow"}, {"Perfect!", "Voice.Perfect"},
                                            {"Amazing!", "Voice.Amazing"}, {"So pretty!", "Voice.SoPretty"}};
    gm->negativeReinforcementsVoiceOvers = {{"Ouch!", "Voice.Ouch"}, {"Careful!", "Voice.Careful"}};
    gm->levelEndVoiceOvers = {{"Thank you!", "Voice.ThankYou"}, {"I love it!", "Voice.LoveIt"}};
}
}  // namespace

void RegisterGameplayScene(np::Engine& engine, GameContent& content) {
    engine.scenes().Register("Gameplay", {
                                             [&content](np::Engine& e, np::Scene&) { BuildServices(e, content); },
                                             [&content](np::Engine& e, np::Scene&) { BuildParlour(e, content); },
                                         });
}

}  // namespace GameLoop
