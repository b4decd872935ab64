// The scene "Gameplay": the parlour with its managers, camera and anchors.
#include "camera/camera_movement_manager.h"
#include "game_flow/economy/economy_manager.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_flow/level_generation/level_generation_system.h"
#include "game_flow/startup/game_content.h"
#include "game_flow/startup/scene_manager.h"
#include "interaction/world_interaction_controller.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_state_manager.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_loader.h"
#include "services/sound_manager.h"
#include "ui/game_play_ui_panel.h"
#include "ui/ui_manager.h"

namespace GameLoop {

namespace {
// The seat the customer sits on, facing the player across the table.
constexpr glm::vec3 kCustomerSeat{1.3f, 0.0f, -3.0f};
constexpr glm::vec3 kCustomerFacing{0.0f, 180.0f, 0.0f};
// Tools wait off screen to the right until they fly in, then hover over the hands.
constexpr glm::vec3 kToolSpawn{40.0f, 9.95f, -9.6f};
constexpr glm::vec3 kToolTarget{1.32f, 9.95f, -9.6f};
// Camera views (orthographic, a 9:16 portrait frame). The customer view looks across the table
// 18 degrees from level at the seated customer, her head in the upper middle of the frame and
// the table along the bottom; the hands view looks down at the hands on their mat, the
// fingertips a little below the middle, so the nails are large under the colour palette.
constexpr glm::vec3 kCustomerViewPosition{1.3f, 17.23f, -21.47f};
constexpr glm::vec3 kCustomerViewEuler{18.0f, 0.0f, 0.0f};
constexpr glm::vec3 kHandsViewPosition{1.3f, 23.98f, -14.46f};
constexpr glm::vec3 kHandsViewEuler{75.0f, 0.0f, 0.0f};
constexpr float kCameraSize = 6.0f;  // unfocused; the tool focus zooms to 5

np::GameObject& Place(np::Engine& engine, const char* name, glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
    np::GameObject& object = engine.CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    return object;
}

void BuildServices(np::Engine& engine, GameContent& content) {
    // Survivors: their second copies (after a reload) remove themselves.
    auto* generator = engine.CreateObject("LevelGenerationSystem").AddComponent<LevelGenerationSystem::LevelGenerationSystem>();
    generator->customersSequenceOld = &content.database.customersSequenceOld;
    generator->customersSequenceNew = &content.database.customersSequenceNew;
    generator->pools = content.database.levelGeneration;
    engine.CreateObject("SceneManager").AddComponent<SceneManager>();
    engine.CreateObject("SoundManager").AddComponent<Sounds::SoundManager>();

    engine.CreateObject("UiManager").AddComponent<UI::UiManager>();
    engine.CreateObject("EconomyManager").AddComponent<Economy::EconomyManager>();
    engine.CreateObject("NailArtStateManager").AddComponent<NailArt::NailArtStateManager>()->nailArtState = content.shapes;
    engine.CreateObject("ColorDataManager").AddComponent<NailArt::ColorDataManager>()->UseCatalogue(content.colors);
    engine.CreateObject("WorldInteractionController").AddComponent<Interaction::WorldInteractionController>();
    engine.CreateObject("TargetFramerate").AddComponent<TargetFramerate>();
}

// The room, its lights and fittings from content/scenes/parlour.json, with the fake nail cards
// on their stand.
void BuildRoom(np::Engine& engine, GameContent& content) {
    np::GameObject& room = engine.CreateObject("Parlour");
    content.models.Build("Parlour", room);
    for (np::Transform* child : room.transform().children()) {
        if (child->gameObject().name() != "FakeNailsDisplay") continue;
        np::GameObject& cards = engine.CreateObject("FakeNails");
        cards.transform().SetParent(child, false);
        content.models.Build("FakeNails", cards);
    }
}

void BuildParlour(np::Engine& engine, GameContent& content) {
    BuildRoom(engine, content);
    np::GameObject& camera = Place(engine, "Main Camera", kCustomerViewPosition, kCustomerViewEuler);
    camera.SetTag("MainCamera");
    auto* view = camera.AddComponent<np::Camera>();
    view->orthographic = true;
    view->orthographicSize = kCameraSize;
    view->nearClipPlane = 0.3f;
    view->farClipPlane = 120.0f;
    view->backgroundColor = {0.98f, 0.89f, 0.88f, 1.0f};
    auto* cameraMovement = camera.AddComponent<CameraMovement::CameraMovementManager>();
    cameraMovement->customerViewPosition = kCustomerViewPosition;
    cameraMovement->customerViewEuler = kCustomerViewEuler;
    cameraMovement->handsViewPosition = kHandsViewPosition;
    cameraMovement->handsViewEuler = kHandsViewEuler;

    np::GameObject& customerSpawn = Place(engine, "CustomerSpawnPoint", kCustomerSeat, kCustomerFacing);
    np::GameObject& toolSpawn = Place(engine, "ToolSpawnPoint", kToolSpawn);
    auto* hud = engine.CreateObject("GamePlayUi").AddComponent<UI::GamePlayUiPanel>();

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
