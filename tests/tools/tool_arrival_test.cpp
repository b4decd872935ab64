// Tools on their way in over the real parlour: until the level controller hands a tool to the
// player it works no nail and the customer does not react; a finger put down before then
// drives nothing, and the tool stays over the hands where the player can reach it.
#include <string>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/paint/channel_counter.h"
#include "platform/render/camera.h"
#include "tools/offset_tool.h"
#include "tools/tool_working_heights.h"

namespace {

class ToolArrivalTest : public GameplayFixture {
protected:
    // The texel count of a layer's coverage measure (wiped for the old polish, painted for the
    // new one).
    int LayerCount(const char* layerName) {
        np::Transform* layer = gm()->nailSetPrefabSpawned->transform().Find(layerName);
        if (!layer) return -1;
        auto* measure = layer->gameObject().GetComponent<Prefabs::NailSet::PaintCompletionCalculator>();
        return measure && measure->paintCounter ? measure->paintCounter->count() : -1;
    }
    void Finger(glm::vec2 pixels, bool pressed) {
        pointer->ReportPosition(pixels);
        pointer->ReportPressed(pressed);
        Step();
    }
    bool Interactable(np::GameObject* tool) {
        return tool && tool->GetComponent<Interaction::InteractableEntity>()->IsInteractable();
    }
    glm::vec3 ArrivalPoint(np::GameObject* tool) {
        glm::vec3 p = gm()->toolTargetInGamePosition;
        if (auto* offset = tool->GetComponent<OffsetTool>()) p += offset->offsetValue;
        return p;
    }

    struct Case {
        const char* name;
        const char* tool;
        const char* layer;  // the layer the tool works
    };
    static constexpr Case kCases[] = {
        {"the remover", "NailPolishRemover", "RemovableBase"},
        {"the polish brush", "NailPolish", "PaintableBase"},
    };
    void StartWith(const Case& c) {
        Enums::AbTestingManager::ab_color_panel_always_visible = Enums::NailPolishColorSelection::Always;
        SetRequests(1, {c.tool});
        LoadScene();
    }
    // A fresh parlour for the case, Play pressed: the tool on its way in, and the layer's count
    // before anything happened.
    np::GameObject* PlayWith(const Case& c, int& countBefore) {
        TearDown();
        SetUp();
        StartWith(c);
        countBefore = LayerCount(c.layer);
        ui()->OnPlayLevelButtonPress.Raise();
        return gm()->customerToolRequest.get();
    }
};

TEST_F(ToolArrivalTest, AToolFlyingInWorksNoNailAndDrawsNoReaction) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int before = 0;
        np::GameObject* tool = PlayWith(c, before);
        ASSERT_GE(before, 0);
        ASSERT_NE(tool, nullptr);
        // No input at all while the camera turns and the tool flies in, and a while after. On
        // its way the tool passes over no nail.
        const np::LayerMask nails =
            np::LayerMask::Of(Enums::Layers::PaintableNailLayer) | np::LayerMask::Of(Enums::Layers::RemovableNailLayer);
        int framesOverANail = 0;
        for (int frame = 0; frame < 60 * 5 && !Interactable(tool); ++frame) {
            Step();
            framesOverANail += physics->CheckSphere(tool->transform().position(), 0.35f, nails) ? 1 : 0;
        }
        EXPECT_EQ(framesOverANail, 0);
        ASSERT_TRUE(Interactable(tool)) << "the tool arrived";
        Run(1.0);
        EXPECT_EQ(LayerCount(c.layer), before) << "texels changed without a touch";
        EXPECT_EQ(Count("PlayFaceExpression"), 0);
    }
}

TEST_F(ToolArrivalTest, AFingerDownBeforeTheToolArrivesDrivesNothingUntilItIsPutDownAgain) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int before = 0;
        np::GameObject* tool = PlayWith(c, before);
        ASSERT_NE(tool, nullptr);
        // Pressed during the camera's move, over the hands, and held through the tool's arrival
        // while it rubs across the nails.
        Step(10);
        ASSERT_FALSE(Interactable(tool));
        glm::vec2 finger{270.0f, 560.0f};
        Finger(finger, true);
        for (int frame = 0; frame < 60 * 5 && !Interactable(tool); ++frame) Finger(finger, true);
        ASSERT_TRUE(Interactable(tool));
        for (int i = 0; i < 60; ++i) {
            finger.x = 270.0f + 120.0f * std::sin(static_cast<float>(i) * 0.2f);
            Finger(finger, true);
        }
        EXPECT_LT(glm::distance(tool->transform().position(), ArrivalPoint(tool)), 1e-3f)
            << "the tool was thrown off its arrival point";
        EXPECT_EQ(LayerCount(c.layer), before);
        EXPECT_EQ(Count("PlayFaceExpression"), 0);
        Finger(finger, false);

        // The next touch is the player's: it drags the tool.
        const glm::vec3 arrived = tool->transform().position();
        Finger({270.0f, 560.0f}, true);
        Finger({300.0f, 540.0f}, true);
        Finger({300.0f, 540.0f}, false);
        EXPECT_GT(glm::distance(tool->transform().position(), arrived), 0.1f);
    }
}

TEST_F(ToolArrivalTest, AToolReleasedHalfOffTheScreenIsBackInsideItsLimitsAtItsWorkingHeight) {
    StartWith(kCases[0]);
    ui()->OnPlayLevelButtonPress.Raise();
    np::GameObject* tool = gm()->customerToolRequest.get();
    for (int frame = 0; frame < 60 * 5 && !Interactable(tool); ++frame) Step();
    ASSERT_TRUE(Interactable(tool));
    const float height = tool->transform().position().y;
    const np::Camera* camera = np::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen{540.0f, 960.0f};
    struct Exit {
        const char* edge;
        glm::vec2 to;
    };
    for (const Exit e : {Exit{"left", {-200.0f, 560.0f}}, Exit{"right", {740.0f, 560.0f}},
                         Exit{"bottom", {270.0f, 1100.0f}}, Exit{"top", {270.0f, -100.0f}}}) {
        SCOPED_TRACE(e.edge);
        Finger({270.0f, 560.0f}, true);
        for (int i = 1; i <= 20; ++i) Finger(glm::mix(glm::vec2(270.0f, 560.0f), e.to, i / 20.0f), true);
        Finger(e.to, false);
        Step(3);
        const glm::vec3 p = tool->transform().position();
        EXPECT_GE(p.x, ToolWorkingHeights::kClampXLeft - 1e-4f);
        EXPECT_LE(p.x, ToolWorkingHeights::kClampXRight + 1e-4f);
        EXPECT_GE(p.z, ToolWorkingHeights::kClampZDown - 1e-4f);
        EXPECT_LE(p.z, ToolWorkingHeights::kClampZUp + 1e-4f);
        EXPECT_NEAR(p.y, height, 1e-3f);
        // The tool's working point shows on the screen, clear of its edges.
        const glm::vec3 onScreen = camera->WorldToScreenPoint(p);
        EXPECT_GT(onScreen.x, 0.05f * screen.x);
        EXPECT_LT(onScreen.x, 0.95f * screen.x);
        EXPECT_GT(onScreen.y, 0.05f * screen.y);
        EXPECT_LT(onScreen.y, 0.95f * screen.y);
        // Back to the middle for the next edge.
        Finger(e.to, true);
        Finger({270.0f, 560.0f}, true);
        Finger({270.0f, 560.0f}, false);
    }
}

}  // namespace
