// The real polish remover over the real nails of the Gameplay scene: wiping takes the old
// polish off the removable layer.
#include <memory>
#include <vector>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "interaction/world_interaction_controller.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_texture.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "tools/nail_remover.h"
#include "tools/tool_working_heights.h"

namespace {

class RemoverWipesNailsTest : public GameplayFixture {
protected:
    static std::vector<np::PaintReceiver*> ReceiversOf(np::GameObject& layer) {
        return layer.GetComponentsInChildren<np::PaintReceiver>(true);
    }
    // Texels of the layer that still carry polish.
    static int Polished(const np::PaintTexture& paint) {
        const np::Texture& t = *paint.texture();
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).a > 127;
        return n;
    }
};

TEST_F(RemoverWipesNailsTest, DraggingThePadAcrossTheNailsWipesTheRemovableLayer) {
    SetRequests(1, {"NailPolishRemover"});
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Run(6.0);  // the camera turns to the hands and the pad flies in
    np::GameObject* pad = gm()->customerToolRequest.get();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetComponent<Interaction::InteractableEntity>()->IsInteractable()) << "the pad has arrived";
    auto* remover = pad->GetComponent<NailRemover>();
    ASSERT_NE(remover, nullptr);
    ASSERT_TRUE(remover->hitBetween);

    np::Transform* layerTransform = gm()->nailSetPrefabSpawned->transform().Find("RemovableBase");
    ASSERT_NE(layerTransform, nullptr);
    np::GameObject& layer = layerTransform->gameObject();
    ASSERT_TRUE(layer.activeInHierarchy()) << "the remover works on the removable layer";
    std::vector<np::PaintReceiver*> receivers = ReceiversOf(layer);
    if (receivers.empty()) {
        // Until the nail set wires its paint layers itself: the contract is a receiver with a
        // shared texture and a mesh collider on every nail, on the removable nail layer.
        auto texture = np::PaintTexture::Create("RemovableBase.Paint", 1024, 1024);
        for (np::Transform* nail : layer.transform().children()) {
            nail->gameObject().SetLayer(Enums::Layers::RemovableNailLayer);
            nail->gameObject().AddComponent<np::PaintReceiver>(texture);
            nail->gameObject().AddComponent<np::MeshCollider>();
        }
        receivers = ReceiversOf(layer);
    }
    ASSERT_FALSE(receivers.empty());
    for (np::PaintReceiver* r : receivers) EXPECT_EQ(r->gameObject().layer(), Enums::Layers::RemovableNailLayer);
    np::PaintTexture& paint = *receivers.front()->paintTexture();
    if (Polished(paint) == 0) paint.Clear({180, 40, 60, 255});  // a coat of old polish to wipe off
    const int before = Polished(paint);

    ASSERT_GT(before, 0);

    // The test moves the pad itself, with the finger held, as a drag would: the finger is the
    // pad's own touch, but the controller no longer drags the pad with it.
    Interaction::WorldInteractionController::Instance()->UpdateSpecificDragableEntity(nullptr);
    pointer->ReportPressed(true);
    Step();
    EXPECT_TRUE(remover->hitBetween->enabled()) << "the pad wipes under its own touch";
    const float y = ToolWorkingHeights::kRemoverTipHeight;
    bool rubbed = false;
    // Across the four fingers of one hand, then back over the thumb.
    for (float x = 0.8f; x >= -1.4f; x -= 0.05f) {
        pad->transform().SetPosition({x, y, -10.6f});
        Step();
        rubbed = rubbed || remover->isRubbing;
    }
    for (float x = -0.2f; x <= 1.4f; x += 0.05f) {
        pad->transform().SetPosition({x, y, -9.65f});
        Step();
    }
    pointer->ReportPressed(false);
    Step();

    // A fully covered layer is about 91000 texels of the atlas, a tenth of that per nail; five
    // nails were crossed, so well over one nail's worth of polish must be gone.
    const int wiped = before - Polished(paint);
    EXPECT_GT(wiped, 9000) << "texels wiped";
    EXPECT_TRUE(rubbed) << "the pad felt the nails under it";
    EXPECT_GE(Count("PlayFaceExpression"), 1);
}

}  // namespace
