// A plain brush swept over the real nail sets, as the pad and the polish do it, driving the
// layer's coverage to completion: the frame of the threshold, the announcement and the progress
// the HUD sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/authored_models_fixture.h"
#include "nail_model/completion_test_support.h"
#include "nail_model/nail_set.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_sphere.h"
#include "platform/particles/particle_system.h"
#include "services/progress_tracker.h"

namespace nail_model_test {
namespace {

using Enums::ActivityType;
using Prefabs::NailSet::NailSet;
using Prefabs::NailSet::PaintCompletionCalculator;

constexpr double kFrame = 1.0 / 60.0;
// PathOver spaces its rows and overhang by this radius too, so changing it alters the path as well
// as the brush.
constexpr float kBrushRadius = 0.09f;

struct StrokeCase {
    const char* shape;
    bool polish;  // the brush paints the paintable layer; otherwise the pad wipes the removable one
};

// Each shape occurs once for wiping and once for polish, so the prefix keeps the names unique, as
// gtest requires: {"Square", true} becomes PolishSquare.
std::string CaseName(const ::testing::TestParamInfo<StrokeCase>& param) {
    return std::string(param.param.polish ? "Polish" : "Removal") + param.param.shape;
}

// One frame's view of the measure.
struct FrameRecord {
    double time;
    float painted;
    float progress;
    // Both counters are running totals copied from the events, so a second announcement would show
    // as 2 in the later records.
    int finished;
    int finishedButWait;
    // Taken from the calculator's shouldRemoveLayers.
    bool announced;
    bool shining;
};

class NailCompletionStrokes : public AuthoredModelsTest, public ::testing::WithParamInterface<StrokeCase> {
protected:
    void SetUp() override {
        // The inherited set-up goes first, because everything below works on the engine and
        // content of the base fixture.
        AuthoredModelsTest::SetUp();
        events = std::make_unique<CompletionEvents>(*engine);
        // The customer's hands, in the middle of a level.
        np::GameObject& hands = engine->CreateObject("Hands");
        hands.transform().SetPosition({1.3f, 9.2f, -9.0f});
        // With the hands moved and turned, a path point left in mesh space would miss the nails,
        // so PathOver must go through TransformPoint.
        hands.transform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
        hands.AddComponent<Analytics::ProgressTracker>()->isTrackingProgress = true;
        const np::ObjectTemplate* tmpl = engine->templates().Find(std::string("NailSet.") + GetParam().shape);
        ASSERT_NE(tmpl, nullptr);
        set = engine->InstantiateUnder(*tmpl, hands.transform());
        ASSERT_NE(set, nullptr);
        nailSet = set->GetComponent<NailSet>();
        removal.currentActivityType = ActivityType::NailPaintRemoving;
        painting.currentActivityType = ActivityType::NailPainting;
        // Both cases hand over the same two tools, so the set sees a level of removing and
        // painting whichever layer is tested.
        nailSet->CheckIfAnythingToDoForFirstTimeInNailSet({&removal, &painting});
        if (GetParam().polish) {
            nailSet->AfterActivityStarted(&painting, 1);
            nailSet->ConfigureNailSetForActivity(&painting, {&removal, &painting});
        } else {
            nailSet->ConfigureNailSetForActivity(&removal, {&removal, &painting});
        }
        layerName = GetParam().polish ? "PaintableBase" : "RemovableBase";
        layer = At(*set, layerName);
        ASSERT_TRUE(layer->activeInHierarchy());
        calculator = layer->GetComponent<PaintCompletionCalculator>();
        counter = layer->GetComponent<np::ChannelCounter>();
        // Frame reads the calculator without a check. A fatal failure in SetUp keeps gtest from
        // running the test body.
        ASSERT_TRUE(calculator && counter);

        // A plain brush on a tip, painting both nail layers as the tools do.
        np::GameObject& tool = engine->CreateObject(GetParam().polish ? "PolishBrush" : "Pad");
        auto* sphere = tool.AddComponent<np::PaintSphere>();
        sphere->radius = kBrushRadius;
        sphere->hardness = 0.6f;
        if (GetParam().polish) {
            ASSERT_TRUE(sphere->SetBlendModeIndex(0));
            sphere->SetBlendTexture(content->textures.Find("Paint.Gloss_Red"));
            ASSERT_NE(sphere->blendTexture(), nullptr);
        } else {
            ASSERT_TRUE(sphere->SetBlendModeIndex(9));
        }
        painter = tool.AddComponent<np::PaintBetweenTwoPoints>();
        // The mask admits both nail layers, so it is not what singles out the layer under test.
        painter->layerMask = (1u << Enums::Layers::RemovableNailLayer) | (1u << Enums::Layers::PaintableNailLayer);
        // Off until SweepEveryNail has put the tip on a path, so no stroke starts from where the
        // tool was created.
        painter->SetEnabled(false);
        tip = &tool;
    }

    // A serpentine over one nail's plate, in rows across the nail a little closer than the
    // brush is wide, each point on the plate's surface (the height of its nearest vertex) and
    // reaching half a radius past every edge.
    std::vector<glm::vec3> PathOver(np::GameObject& nail) const {
        const std::vector<glm::vec3>& v = MeshOf(&nail)->vertices();
        // Starts inside out so that the first vertex sets both corners. A mesh without vertices
        // keeps lo above hi, the loops never run and the path is empty.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const glm::vec3& p : v) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // 0.09 * 0.7 gives 0.063 between rows and between points. Seen from above, a spot inside
        // this grid is at most about 0.045 from a point, half the brush radius.
        const float step = kBrushRadius * 0.7f;
        std::vector<glm::vec3> path;
        int row = 0;
        // Rows start 0.045 before the edge, and the 1e-4 absorbs rounding from the repeated
        // additions. For a plate from 0 to 0.4 they run from -0.045 to 0.396, eight in all; the
        // brush radius covers the remainder.
        for (float z = lo.z - kBrushRadius * 0.5f; z <= hi.z + kBrushRadius * 0.5f + 1e-4f; z += step, ++row) {
            std::vector<glm::vec3> line;
            for (float x = lo.x - kBrushRadius * 0.5f; x <= hi.x + kBrushRadius * 0.5f + 1e-4f; x += step) {
                float best = std::numeric_limits<float>::max(), y = 0.0f;
                for (const glm::vec3& p : v) {
                    // Height is left out of the distance, since the height is what is being looked
                    // up.
                    const float d = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
                    if (d < best) {
                        best = d;
                        y = p.y;
                    }
                }
                line.push_back(nail.transform().TransformPoint({x, y, z}));
            }
            // Odd rows run backwards, so each row begins beside the end of the last one. Otherwise
            // the painter, which fills in between points, would cut across the plate.
            if (row % 2 == 1) std::reverse(line.begin(), line.end());
            path.insert(path.end(), line.begin(), line.end());
        }
        return path;
    }

    void Frame() {
        engine->Frame(kFrame);
        // The values are matched to FrameRecord by position. Swapping the two neighbouring counts
        // would still compile.
        frames.push_back({engine->time().time, calculator->paintedPercentage, events->panel->currentActivityProgress,
                          events->finished, events->finishedButWait, calculator->shouldRemoveLayers,
                          calculator->ShineParticlesSystem->emissionEnabled()});
    }

    // The whole scripted stroke: nail after nail, the tip lifted (the painter off) in between.
    void SweepEveryNail() {
        for (int n = 0; n < 10; ++n) {
            const std::vector<glm::vec3> path = PathOver(*At(*layer, "Nail" + std::to_string(n)));
            ASSERT_FALSE(path.empty());
            tip->transform().SetPosition(path.front());
            painter->SetEnabled(true);
            for (const glm::vec3& point : path) {
                tip->transform().SetPosition(point);
                Frame();
            }
            // Switched off before the tip jumps to the next nail, so the jump is not painted as a
            // stroke.
            painter->SetEnabled(false);
            Frame();
        }
    }

    std::unique_ptr<CompletionEvents> events;
    np::GameObject* set = nullptr;
    NailSet* nailSet = nullptr;
    // Fixture members, so the addresses given to the set in SetUp stay valid while the frames run.
    GameLoop::ToolData removal, painting;
    std::string layerName;
    np::GameObject* layer = nullptr;
    PaintCompletionCalculator* calculator = nullptr;
    np::ChannelCounter* counter = nullptr;
    np::GameObject* tip = nullptr;
    np::PaintBetweenTwoPoints* painter = nullptr;
    std::vector<FrameRecord> frames;
};

TEST_P(NailCompletionStrokes, SweepOverTheNailsCompletesOnTheFirstFrameAboveTheThreshold) {
    const bool polish = GetParam().polish;
    SweepEveryNail();
    ASSERT_FALSE(frames.empty());

    std::size_t first = frames.size();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].painted > 99.2f) {
            first = i;
            break;
        }
    }
    ASSERT_LT(first, frames.size()) << "the sweep reached only " << frames.back().painted << " percent";
    ASSERT_GT(first, 0u);
    EXPECT_LE(frames[first - 1].painted, 99.2f);
    EXPECT_GT(frames[first - 1].painted, 90.0f) << "coverage climbs stroke by stroke";

    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i) + ", " + std::to_string(f.painted) + " percent");
        const bool after = i >= first;
        EXPECT_EQ(f.announced, after);
        EXPECT_EQ(f.shining, after);
        // The HUD follows every frame: the coverage over the 99.2 that stands for done.
        EXPECT_FLOAT_EQ(f.progress, f.painted / 99.2f);
        if (i > 0) {
            EXPECT_GE(f.painted, frames[i - 1].painted) << "paint never goes back";
        }
        if (polish) {
            EXPECT_EQ(f.finishedButWait, after ? 1 : 0) << "once, in the very frame, no delay";
            EXPECT_EQ(f.finished, 0) << "the HUD's done button ends the polish";
        } else {
            EXPECT_EQ(f.finishedButWait, 0);
        }
    }

    // The rest of the sweep covers the nails fully: progress goes past 1.
    EXPECT_GT(frames.back().progress, 1.0f);
    // Fully covered is a little short of every counted texel, so the percentage passes 100.
    const float everyCounted = 100.0f * static_cast<float>(counter->maskTexelCount()) / calculator->totalMeshLimit;
    EXPECT_GE(calculator->paintedPercentage, everyCounted - 0.1f)
        << "what is left after a full sweep is a few rim texels at most";
    EXPECT_LE(calculator->paintedPercentage, everyCounted) << "nothing outside the counted surface counts";
    EXPECT_EQ(counter->count(), counter->CountFromScratch()) << "the running count agrees with a recount";

    const double reached = frames[first].time;
    if (!polish) {
        // The pad's activity ends two seconds after the threshold, whatever happens meanwhile.
        while (engine->time().time < reached + 1.95) Frame();
        EXPECT_EQ(events->finished, 0);
        while (engine->time().time < reached + 2.05) Frame();
        EXPECT_EQ(events->finished, 1);
        EXPECT_NEAR(events->finishTime, reached + 2.0, kFrame + 1e-9);
    }
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(events->finished, polish ? 0 : 1);
    EXPECT_EQ(events->finishedButWait, polish ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(NailSets, NailCompletionStrokes,
                         ::testing::Values(StrokeCase{"Simple", false}, StrokeCase{"Square", false},
                                           StrokeCase{"Squoval", false}, StrokeCase{"Stiletto", false},
                                           StrokeCase{"Simple", true}, StrokeCase{"Square", true},
                                           StrokeCase{"Squoval", true}, StrokeCase{"Stiletto", true}),
                         CaseName);

}  // namespace
}  // namespace nail_model_test
