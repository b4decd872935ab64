// The fast brush painters (texels that cannot change passed by, the wider vector units where
// the processor has them) against the plain ones, on the real nails: the same strokes leave
// the very same texels and counts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nail_model/authored_models_fixture.h"
#include "platform/paint/brush_row.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_texture.h"

namespace {

class BrushPathsTest : public AuthoredModelsTest {
protected:
    // The chosen path is set through a free function and outlives the fixture. TearDown also runs
    // after a failed ASSERT, so later tests get the fast path back either way.
    void TearDown() override {
        np::UseBrushPath(np::BrushPath::Fast);
        AuthoredModelsTest::TearDown();
    }

    struct Run {
        // A one-texel placeholder until Paint stores its result.
        np::Texture picture{"Result", 1, 1};
        int counted = 0;
        long long measured = 0;  // texels the steps measured under the brush
    };
    struct Case {
        const char* name;
        const char* layer;
        int blendMode;
        float hardness;
        float opacity;
        bool pattern;
        // Set only where the fast path is expected to measure fewer texels; for the other cases
        // the test makes no claim about the amount of work.
        bool coversFully;  // strokes leave texels showing the paint, which later ones pass by
    };

    // A scribble over every nail of the layer, many short steps and a few long ones, painted
    // from the layer's starting look.
    Run Paint(const Case& c, np::BrushPath path) {
        // Everything after this line must be the same for both paths, with no randomness or clock,
        // or a difference in texels would say nothing about the painters.
        np::UseBrushPath(path);
        np::GameObject* layer = At(*set, c.layer);
        auto* counter = layer->GetComponent<np::ChannelCounter>();
        std::shared_ptr<np::PaintTexture> texture = counter->texture();
        // Both runs paint the same texture, so each first puts back the look saved in SetUp. The
        // recount must follow, because the running count would otherwise still belong to the
        // previous run's texels.
        texture->CopyFrom(start.at(c.layer));
        counter->Recount();

        // A new tip for each run, destroyed at the end, so no state in its components carries over
        // to the next.
        np::GameObject& tip = engine->CreateObject("Tip");
        auto* sphere = tip.AddComponent<np::PaintSphere>();
        sphere->SetBlendModeIndex(c.blendMode);
        sphere->radius = 0.3f;
        sphere->hardness = c.hardness;
        sphere->opacity = c.opacity;
        sphere->color = {0.95f, 0.35f, 0.5f, 1.0f};
        if (c.pattern) {
            auto pattern = std::make_shared<np::Texture>("Pattern", 64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    pattern->SetPixel(x, y, {std::uint8_t(200 + x % 50), std::uint8_t(60 + y), 90, std::uint8_t(255 - (x * y) % 40)});
            // The texels vary in colour and alpha and stay within a byte: red 200 to 249, green 60
            // to 123, alpha 216 to 255.
            sphere->SetBlendTexture(pattern);
        }
        auto* painter = tip.AddComponent<np::PaintBetweenTwoPoints>();
        painter->sphere = sphere;
        painter->tip = &tip;

        Run run;
        const np::Bounds box = counter->maskMesh()->bounds();
        const glm::mat4 toWorld = layer->transform().localToWorldMatrix();
        const glm::vec3 lo = glm::vec3(toWorld * glm::vec4(box.min(), 1.0f));
        const glm::vec3 hi = glm::vec3(toWorld * glm::vec4(box.max(), 1.0f));
        // The transform may flip an axis, so neither corner is sure to be the higher one. At 0.05
        // above the top, a brush of radius 0.3 still reaches 0.25 below it.
        const float top = std::max(lo.y, hi.y) + 0.05f;
        // Back and forth along the fingers, stepping across the hands, twice over.
        for (int pass = 0; pass < 2; ++pass) {
            // 29 positions across by 17 along make 493 steps a pass, 986 in all.
            for (int i = 0; i <= 28; ++i) {
                const float x = glm::mix(std::min(lo.x, hi.x), std::max(lo.x, hi.x), static_cast<float>(i) / 28.0f);
                for (int j = 0; j <= 16; ++j) {
                    // Every other row runs backwards, so a row begins at the end where the last
                    // one stopped and the step between them stays short. Adding the pass reverses
                    // each row the second time; its first step is a long one, back across the
                    // whole width.
                    const float t = static_cast<float>((i + pass) % 2 == 0 ? j : 16 - j) / 16.0f;
                    const float z = glm::mix(std::min(lo.z, hi.z), std::max(lo.z, hi.z), t);
                    // The sine shifts each step a little sideways, so the strokes run at slightly
                    // different slants instead of straight along z.
                    tip.transform().SetPosition({x + 0.03f * std::sin(static_cast<float>(j)), top, z});
                    run.measured += painter->PaintStep().texelsUnderBrush;
                }
            }
        }
        engine->Destroy(&tip);
        // Stored as a copy, since the next run paints over the same texture.
        run.picture = *texture->texture();
        run.counted = counter->count();
        EXPECT_EQ(run.counted, counter->CountFromScratch()) << "the running count agrees with a recount";
        return run;
    }

    void SetUp() override {
        AuthoredModelsTest::SetUp();
        set = &Spawn("NailSet.Squoval");
        // Saved before a stroke is made. Each layer named in a case has to be listed here, or
        // start.at throws.
        for (const char* layer : {"PaintableBase", "RemovableBase"})
            start.emplace(layer, *At(*set, layer)->GetComponent<np::ChannelCounter>()->texture()->texture());
    }

    np::GameObject* set = nullptr;
    std::map<std::string, np::Texture> start;
};

TEST_F(BrushPathsTest, FastPaintersLeaveTheSameTexelsAsThePlainOnesOnTheRealNails) {
    const Case cases[] = {
        {"polish, soft, patterned", "PaintableBase", 0, 0.6f, 1.0f, true, true},
        {"polish, translucent coats", "PaintableBase", 0, 0.3f, 0.45f, false, false},
        {"old polish wiped", "RemovableBase", 9, 0.7f, 1.0f, false, true},
        {"replace", "PaintableBase", 7, 0.8f, 0.7f, false, false},
        {"additive (no shortcuts)", "PaintableBase", 1, 0.5f, 0.6f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run plain = Paint(c, np::BrushPath::Plain);
        const Run fast = Paint(c, np::BrushPath::Fast);
        ASSERT_EQ(plain.picture.width(), fast.picture.width());
        int differing = 0, painted = 0;
        for (int y = 0; y < plain.picture.height(); ++y) {
            for (int x = 0; x < plain.picture.width(); ++x) {
                const np::Rgba8 a = plain.picture.GetPixel(x, y), b = fast.picture.GetPixel(x, y);
                // Adds 1 for a texel that differs in any channel, alpha included; no tolerance is
                // allowed.
                differing += !(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a);
                const np::Rgba8 was = start.at(c.layer).GetPixel(x, y);
                // Counted on the plain picture alone, which is enough because the fast one must
                // equal it.
                painted += !(a.r == was.r && a.g == was.g && a.b == was.b && a.a == was.a);
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(plain.counted, fast.counted);
        // Guards against an empty success: if the scribble missed the nails, two untouched
        // pictures would match as well.
        EXPECT_GT(painted, 20000) << "the scribble paints the nails";
        if (c.coversFully) {
            // Equal texels alone would also pass if both runs took the same path; fewer texels
            // measured shows that the shortcut was really used.
            EXPECT_LT(fast.measured, plain.measured) << "the fast painters pass texels by";
        }
    }
}

}  // namespace
