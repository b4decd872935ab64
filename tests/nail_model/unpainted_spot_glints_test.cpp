// The glints over what a painting treatment still wants: they show only after a pause in the
// progress, only over texels not yet done, and stop as soon as the coverage moves again.
#include <gtest/gtest.h>

#include <string>

#include "nail_model/authored_models_fixture.h"
#include "nail_model/paint_completion_calculator.h"
#include "nail_model/unpainted_spot_glints.h"
#include "platform/math/geometry.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_texture.h"
#include "platform/paint/uv_mask.h"
#include "platform/particles/particle_system.h"

namespace {

using Prefabs::NailSet::PaintCompletionCalculator;
using Prefabs::NailSet::UnpaintedSpotGlints;

class UnpaintedSpotGlintsTest : public AuthoredModelsTest {
protected:
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine->Frame(1.0 / 60.0);
    }
    int Live(const UnpaintedSpotGlints& glints) {
        const np::ParticleSystem* effect = glints.effect();
        return effect ? effect->particleCount() : 0;
    }
};

TEST_F(UnpaintedSpotGlintsTest, AfterAPauseOnlyTheNailStillToPaintGlintsUntilPaintLandsAgain) {
    np::GameObject& set = Spawn("NailSet.Simple");
    np::GameObject* layer = At(set, "PaintableBase");
    auto* measure = layer->GetComponent<PaintCompletionCalculator>();
    auto* glints = layer->GetComponent<UnpaintedSpotGlints>();
    ASSERT_NE(glints, nullptr);
    ASSERT_EQ(glints->measure.get(), measure);
    ASSERT_FALSE(glints->spots().empty());
    measure->shouldIgnoreProgressTracker = true;  // as if the level were being played
    measure->dontInvokeFinishActivity = true;

    // Every nail painted but the middle finger of the left hand.
    np::ChannelCounter& counter = *measure->paintCounter;
    np::PaintTexture& paint = *counter.texture();
    paint.Clear({230, 40, 80, 255});
    np::GameObject* left = At(set, "PaintableBase/Nail2");
    const auto leftTexels = np::MeshTexelMask(*MeshOf(left), 1024, 1024);
    np::Texture unpainted = *paint.texture();
    for (std::size_t i = 0; i < leftTexels.size(); ++i)
        if (leftTexels[i]) unpainted.SetPixel(static_cast<int>(i % 1024), static_cast<int>(i / 1024), {230, 40, 80, 0});
    paint.CopyFrom(unpainted);
    counter.Recount();

    Frames(2.9);
    EXPECT_FALSE(glints->glinting());
    EXPECT_EQ(Live(*glints), 0) << "no glints before the pause is long enough";
    Frames(0.4);
    EXPECT_TRUE(glints->glinting());
    ASSERT_GT(Live(*glints), 0);
    // Each glint rises from the unpainted nail.
    const np::Bounds box = MeshOf(left)->bounds();
    const glm::mat4 toWorld = left->transform().localToWorldMatrix();
    const glm::vec3 lo = glm::vec3(toWorld * glm::vec4(box.min(), 1.0f)), hi = glm::vec3(toWorld * glm::vec4(box.max(), 1.0f));
    for (const auto& p : glints->effect()->liveParticles()) {
        const glm::vec3 at = glints->effect()->WorldPosition(p);
        EXPECT_GT(at.x, std::min(lo.x, hi.x) - 0.1f);
        EXPECT_LT(at.x, std::max(lo.x, hi.x) + 0.1f);
        EXPECT_GT(at.z, std::min(lo.z, hi.z) - 0.1f);
        EXPECT_LT(at.z, std::max(lo.z, hi.z) + 0.1f);
    }

    // Progress: the glints stop, and come back only after another pause.
    int touched = 0;
    for (std::size_t i = 0; i < leftTexels.size() && touched < 200; ++i) {
        if (!leftTexels[i]) continue;
        unpainted.SetPixel(static_cast<int>(i % 1024), static_cast<int>(i / 1024), {230, 40, 80, 255});
        ++touched;
    }
    paint.CopyFrom(unpainted);
    counter.Recount();
    Frames(0.1);
    EXPECT_FALSE(glints->glinting());
    Frames(2.5);
    EXPECT_FALSE(glints->glinting());
    Frames(0.6);
    EXPECT_TRUE(glints->glinting()) << "paused again";

    // Painted whole: the treatment is done, and nothing glints any more.
    paint.Clear({230, 40, 80, 255});
    counter.Recount();
    Frames(4.0);
    EXPECT_FALSE(glints->glinting());
    EXPECT_EQ(Live(*glints), 0);
}

}  // namespace
