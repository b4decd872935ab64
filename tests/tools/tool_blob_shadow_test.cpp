/*
 * Checks the blob shadow that belongs to a tool, in a bare engine with no scene content and no
 * physics. One test adds a light, moves the tool and reads back where the blob lies and how wide
 * it is; the other hides and destroys the tool and looks for what is left. The engine's frames
 * bring the blob up to date, so after each move a frame runs before the blob is read.
 */
#include "tools/tool_blob_shadow.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

class ToolBlobShadowTest : public ::testing::Test {
protected:
    np::GameObject* Blob() { return engine.Find("Tool.BlobShadow"); }

    np::Engine engine;
};

TEST_F(ToolBlobShadowTest, LiesOnTheNailsAwayFromTheKeyLightAndFollowsTheTool) {
    np::GameObject& sun = engine.CreateObject("Key");
    auto* light = sun.AddComponent<np::Light>();
    light->castsShadows = true;
    sun.transform().SetEulerAngles({45.0f, 90.0f, 0.0f});  // shining down towards +x
    np::GameObject& tool = engine.CreateObject("Tool");
    tool.transform().SetPosition({1.0f, 10.0f, -9.0f});
    tool.transform().SetEulerAngles({30.0f, 70.0f, 10.0f});  // however the tool is turned
    auto* shadow = tool.AddComponent<ToolBlobShadow>();
    engine.Frame(1.0 / 60.0);

    np::GameObject* blob = Blob();
    ASSERT_NE(blob, nullptr);
    auto* renderer = blob->GetComponent<np::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_TRUE(renderer->sharedMaterials()[0]->isTransparent());
    // The drop counts from the tool's body, so bodyHeight is added to the origin's distance above
    // the surface. At 45 degrees the sideways shift equals the drop, which moves x by height and
    // leaves z at -9.
    const float height = 10.0f - shadow->surfaceHeight + shadow->bodyHeight;
    glm::vec3 at = blob->transform().position();
    EXPECT_NEAR(at.y, shadow->surfaceHeight, 1e-4f);
    EXPECT_NEAR(at.x, 1.0f + height, 1e-3f) << "a 45 degree light moves it one unit per unit of height";
    EXPECT_NEAR(at.z, -9.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(blob->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f) << "level";

    tool.transform().SetPosition({2.0f, shadow->surfaceHeight, -8.0f});  // down on the nails
    engine.Frame(1.0 / 60.0);
    at = blob->transform().position();
    // The tool's origin is now on the surface, so only bodyHeight is left to shift the blob.
    EXPECT_NEAR(at.x, 2.0f + shadow->bodyHeight, 1e-3f);
    EXPECT_NEAR(at.z, -8.0f, 1e-3f);
    const float lowSpread = blob->transform().localScale().x;
    tool.transform().SetPosition({2.0f, shadow->surfaceHeight + 2.0f, -8.0f});
    engine.Frame(1.0 / 60.0);
    EXPECT_GT(blob->transform().localScale().x, lowSpread) << "higher up it spreads";
}

TEST_F(ToolBlobShadowTest, HidesWithTheToolAndGoesWithIt) {
    np::GameObject& tool = engine.CreateObject("Tool");
    tool.AddComponent<ToolBlobShadow>();
    engine.Frame(1.0 / 60.0);
    ASSERT_NE(Blob(), nullptr);
    tool.SetActive(false);
    EXPECT_EQ(Blob(), nullptr) << "inactive objects are not found";
    tool.SetActive(true);
    EXPECT_NE(Blob(), nullptr);
    engine.Destroy(&tool);
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Find("Tool.BlobShadow"), nullptr);
    // The test adds no mesh renderer of its own, so one found here would be the shadow's.
    EXPECT_TRUE(engine.FindObjectsOfType<np::MeshRenderer>(true).empty());
}

}  // namespace
