// In the real "Gameplay" scene: the customer's hands carry the level tracker, the paint layers
// of her nail set (and of a set swapped in for a new shape) find it, and it follows Play and the
// collected reward.
#include "game_flow/game_manager/gameplay_fixture.h"
#include "nail_model/nail_art_state.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/scene/transform.h"
#include "services/progress_tracker.h"

namespace {

using Prefabs::NailSet::PaintCompletionCalculator;

class NailProgressSceneTest : public GameplayFixture {
protected:
    PaintCompletionCalculator* Measure(const char* layer) {
        np::GameObject* set = gm()->nailSetPrefabSpawned.get();
        if (!set) return nullptr;
        np::Transform* t = set->transform().Find(layer);
        return t ? t->gameObject().GetComponent<PaintCompletionCalculator>() : nullptr;
    }
    Analytics::ProgressTracker* HandsTracker() {
        np::GameObject* customer = gm()->customerModelSpawned.get();
        np::Transform* hands = customer ? customer->transform().Find("Hands") : nullptr;
        return hands ? hands->gameObject().GetComponent<Analytics::ProgressTracker>() : nullptr;
    }
};

TEST_F(NailProgressSceneTest, PaintLayersFollowTheTrackerOnTheCustomersHands) {
    LoadScene();
    Analytics::ProgressTracker* tracker = HandsTracker();
    ASSERT_NE(tracker, nullptr);
    for (const char* layer : {"PaintableBase", "RemovableBase"}) {
        PaintCompletionCalculator* measure = Measure(layer);
        ASSERT_NE(measure, nullptr) << layer;
        EXPECT_EQ(measure->progressTracker.get(), tracker) << layer;
    }
    EXPECT_FALSE(tracker->isTrackingProgress) << "the customer is still walking in";
    ui()->OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(tracker->isTrackingProgress);
    // The first treatment is the polish removal: its layer measures and reports from now on.
    Run(0.5);
    EXPECT_TRUE(Measure("RemovableBase")->shouldStart);
    EXPECT_FLOAT_EQ(gm()->GamePlayUiPanel->currentActivityProgress, 0.0f);
    ui()->OnCollectRewardButtonPress.Raise();
    EXPECT_FALSE(tracker->isTrackingProgress);
}

TEST_F(NailProgressSceneTest, NailSetSwappedForANewShapeFindsTheSameTracker) {
    LoadScene();
    Analytics::ProgressTracker* tracker = HandsTracker();
    ASSERT_NE(tracker, nullptr);
    ui()->OnPlayLevelButtonPress.Raise();
    np::GameObject* before = gm()->nailSetPrefabSpawned.get();
    NailArt::NailArtData* shape = nullptr;
    for (const auto& data : content->shapes->NailArt) {
        if (data) shape = data.get();
    }
    ASSERT_NE(shape, nullptr);
    gm()->SelectTheNailShapeModelsOnHands(shape);
    ASSERT_NE(gm()->nailSetPrefabSpawned.get(), nullptr);
    EXPECT_NE(gm()->nailSetPrefabSpawned.get(), before);
    PaintCompletionCalculator* measure = Measure("PaintableBase");
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->progressTracker.get(), tracker);
    EXPECT_TRUE(measure->progressTracker->isTrackingProgress) << "Play was pressed before the swap";
}

}  // namespace
