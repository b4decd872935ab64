// A paint texture whose CPU pixels were let go (a finished customer's nails, kept only for
// drawing): every painter and reader leaves it alone instead of indexing pixels that are gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "paint_test_scene.h"
#include "platform/log/log.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_fill.h"
#include "platform/paint/paint_surface.h"
#include "platform/paint/uv_mask.h"
#include "platform/render/texture_reduction.h"

namespace {

using namespace np::testing;

// Exercises the two ways a texture gives up its CPU pixels, a request that waits for the
// renderer's copy and a release that acts at once, and then what still works on such a texture.
// The first test uses bare textures. The second paints a quad that carries a counter, releases the
// paint and runs a table of operations against it, checking after each one that the pixels are
// still gone and the count has not moved. The stroke has to land before the release, because later
// strokes change no texels.
constexpr int kSize = 32;
const np::Rgba8 kRed{255, 0, 0, 255};

TEST(ReleasedPaintPixelsTest, TheTextureKeepsItsPixelsUntilTheRendererHasThemAndThenIgnoresWrites) {
    np::Texture texture("Nails.Paint", 4, 4, kRed);
    texture.ReleasePixelsOnceDrawn();
    EXPECT_TRUE(texture.hasPixels()) << "asking alone frees nothing";
    EXPECT_EQ(texture.GetPixel(1, 1), kRed);

    // Both halves are needed: the earlier request plus this note that the GPU copy is current. The
    // "Floor" texture below gets only the note and keeps its pixels.
    texture.NoteGpuCopyCurrent();
    EXPECT_FALSE(texture.hasPixels());
    EXPECT_TRUE(texture.pixels().empty());
    EXPECT_EQ(texture.mutablePixels(), nullptr);
    EXPECT_EQ(texture.width(), 4) << "the size stays for the renderer's copy";
    EXPECT_EQ(texture.height(), 4);

    // Read after the release, so the comparison covers only the four calls that follow, the
    // whole-texture and the rectangle form of MarkChanged among them.
    const std::uint64_t revision = texture.revision();
    texture.SetPixel(1, 1, {0, 255, 0, 255});
    texture.Fill({0, 0, 255, 255});
    texture.MarkChanged();
    texture.MarkChanged({0, 0, 2, 2});
    EXPECT_EQ(texture.revision(), revision) << "nothing can change any more, so nothing is to upload";
    EXPECT_TRUE(texture.dirtyRect().empty());
    EXPECT_EQ(texture.GetPixel(1, 1), np::Rgba8{}) << "reads see a clear texture";

    // A picture nobody asked about keeps its pixels whatever the renderer does.
    np::Texture kept("Floor", 2, 2, kRed);
    kept.NoteGpuCopyCurrent();
    EXPECT_TRUE(kept.hasPixels());
}

// Every way the painting facility reaches into a texture's pixels, tried on a released one.
TEST(ReleasedPaintPixelsTest, PaintersAndReadersLeaveAReleasedTextureAloneAndCountersKeepTheirCount) {
    np::Engine engine;
    auto paint = np::PaintTexture::Create("Layer.Paint", kSize, kSize);
    np::GameObject& nail = AddPaintable(engine, "Nail", FlatQuad(), paint);
    auto* counter = nail.AddComponent<np::ChannelCounter>();
    auto* receiver = nail.GetComponent<np::PaintReceiver>();
    np::PaintStroke stroke;
    stroke.segment = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
    stroke.brush = HardBrush(0.4f);
    receiver->Paint(stroke);
    // The count must be above zero, or a counter wrongly reset to 0 during a case would still
    // compare equal.
    const int painted = counter->count();
    ASSERT_GT(painted, 0);
    // Unlike ReleasePixelsOnceDrawn, this takes effect without any word from the renderer.
    paint->texture()->ReleasePixels();

    // This picture keeps its pixels, so when it is copied into the released paint only the
    // destination can be the reason for the error.
    auto picture = std::make_shared<np::Texture>("Worn", 8, 8, kRed);
    auto releasedPicture = std::make_shared<np::Texture>("Worn.Released", 8, 8, kRed);
    releasedPicture->ReleasePixels();
    // Two cases share this intact texture, and their order matters: the copy from a released
    // picture expects it to be still clear, and only afterwards does the fill colour it.
    auto fresh = np::PaintTexture::Create("Fresh.Paint", kSize, kSize);
    np::PaintSurface surface;
    surface.Build(*FlatQuad(), kSize, kSize);

    // Each run carries the expectations special to its operation, while the loop checks what all
    // cases share. A null logged makes no demand on the log; it does not assert silence.
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* logged;  // an error line naming the texture, or none
    };
    const Case cases[] = {
        {"a stroke through the receiver", [&] { EXPECT_EQ(receiver->Paint(stroke).texelsChanged, 0); }, nullptr},
        {"a stroke straight onto the surface",
         [&] { EXPECT_EQ(surface.Paint(stroke, glm::mat4(1.0f), *paint).texelsChanged, 0); }, nullptr},
        {"a fill", [&] { EXPECT_EQ(np::FillTexture(*paint, {}), 0); }, nullptr},
        {"a writer", [&] {
             // A width of 0 means that a loop bounded by the writer's size never reaches a texel.
             np::PaintTexture::Writer writer(*paint);
             EXPECT_FALSE(writer.writable());
             EXPECT_EQ(writer.width(), 0);
         }, nullptr},
        {"a clear", [&] { paint->Clear(kRed); }, nullptr},
        {"a copy into it", [&] { paint->CopyFrom(*picture); }, "Layer.Paint"},
        {"a copy from a released picture", [&] {
             fresh->CopyFrom(*releasedPicture);
             EXPECT_EQ(fresh->texture()->GetPixel(0, 0), np::Rgba8{});
         }, "Worn.Released"},
        {"a pattern that is released paints plain colour", [&] {
             np::PaintFill fill;
             fill.blend.SetTexture(releasedPicture);
             EXPECT_GT(np::FillTexture(*fresh, fill), 0);
         }, nullptr},
        {"a mask made from it", [&] {
             const auto mask = np::TextureTexelMask(*paint->texture(), kSize, kSize, 0.5f);
             EXPECT_EQ(np::MaskTexelCount(mask), 0);
         }, "Layer.Paint"},
        {"its reduced copy", [&] {
             np::ReducedTexels reduced;
             np::ReduceTexels(*paint->texture(), 2, {0, 0, kSize, kSize}, reduced);
             EXPECT_TRUE(reduced.pixels.empty());
         }, nullptr},
        {"a recount", [&] { paint->SyncCounters(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One capture per case, so an error naming "Layer.Paint" from the copy cannot satisfy the
        // mask case later on.
        np::LogCapture log;
        c.run();
        // Catches an operation that would quietly allocate the pixels again.
        EXPECT_FALSE(paint->texture()->hasPixels());
        EXPECT_EQ(counter->count(), painted) << "the count stays what it was when the paint was final";
        if (c.logged) {
            EXPECT_TRUE(log.Contains(np::LogLevel::Error, c.logged));
        }
    }
}

}  // namespace
