// The interface's small pictures drawn from one shared atlas: a screen of pictures, colours and
// text takes a single draw and shows the same pixels as each picture drawn from its own
// texture, through pixel changes, more pictures than the atlas holds, and a dead picture's
// address taken by a new one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/render/draw_list_2d.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/overlay_pass.h"
#include "render_test_scene.h"

namespace {

using namespace render_test;

// Drives the interface pass directly, without the renderer around it, and compares what it draws
// with reference pixels or known colours. The fixture's Draw() renders one list into an offscreen
// target and returns the picture with rows from the top, along with the number of draws. The pass
// and the texture cache live as long as the test, so whatever one frame leaves in the atlas is
// there for the next. The tests on changed pixels, a full atlas and a reused address depend on
// that carry-over and call Draw() several times.
const np::Color kBackground{0.1f, 0.2f, 0.7f, 1.0f};

// Takes the lower left and upper right corners in window pixels and lists the corners from bottom
// left by way of top left. Without a texture the quad is plain colour.
np::Quad2D Box(glm::vec2 lo, glm::vec2 hi, std::shared_ptr<const np::Texture> texture = nullptr) {
    np::Quad2D q;
    q.corners[0] = lo;
    q.corners[1] = {lo.x, hi.y};
    q.corners[2] = hi;
    q.corners[3] = {hi.x, lo.y};
    q.texture = std::move(texture);
    return q;
}

// Every texel differs from its neighbours and from the other pictures' texels, so a sample
// that is shifted, flipped or bled in from next door shows.
std::shared_ptr<np::Texture> Pattern(int id, int width, int height, np::Texture::Wrap wrap) {
    auto t = std::make_shared<np::Texture>("Picture " + std::to_string(id), width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For picture 1, texel (2, 3) is red 134 + 23 = 157, green 123 + 59 = 182, blue 78 +
            // 101 = 179 and alpha 150 + 35 = 185. Alpha stays between 150 and 255, so each texel
            // is visible and most also test blending.
            t->SetPixel(x, y, {static_cast<std::uint8_t>((x * 67 + id * 23) % 256),
                               static_cast<std::uint8_t>((y * 41 + id * 59) % 256),
                               static_cast<std::uint8_t>((x * y * 13 + id * 101) % 256),
                               static_cast<std::uint8_t>(150 + ((x + y) % 4) * 35)});
        }
    }
    t->wrap = wrap;
    return t;
}

// Alpha is ignored. The bytes are promoted to int before the subtraction, so a negative difference
// does not wrap.
bool Same(np::Rgba8 a, np::Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The interface pass on its own, drawing into a target of the window's size.
class OverlayAtlasTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the code
        // below would go on to make GL calls.
        if (IsSkipped()) return;
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // pass and target as ready.
        ASSERT_TRUE(pass.Init(&error)) << error;
        ASSERT_TRUE(target.Ensure(np::gl::Framebuffer::Kind::ColorAndDepth, kWidth, kHeight, GL_RGBA8,
                                  GL_DEPTH_COMPONENT24, &error))
            << error;
    }

    // One frame of `list` over the background: the picture, rows from the top, and the draws
    // it took.
    std::shared_ptr<np::Texture> Draw(const np::DrawList2D& list, int* draws = nullptr) {
        np::gl::UploadStats stats;
        // Comes before the drawing because it works out the batches and brings the textures up to
        // date; Draw() then takes no list and works from what was prepared here.
        pass.Prepare({&list}, textures, stats);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
        glClearColor(kBackground.r, kBackground.g, kBackground.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        int drawn = 0;
        pass.Draw({kWidth, kHeight}, drawn, glm::ivec4(0, 0, kWidth, kHeight));
        if (draws) *draws = drawn;
        std::vector<std::uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 4);
        // Four bytes a pixel make each row a multiple of four, so this alignment adds no padding
        // and the rows can be indexed as width * 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Checked after the read-back, so an error from the drawing or from reading the pixels
        // fails the test that caused it.
        EXPECT_EQ(np::gl::CheckErrors("interface pass"), "");
        auto shot = std::make_shared<np::Texture>("Shot", kWidth, kHeight);
        const size_t row = static_cast<size_t>(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y) {
            // GL returns the bottom row first while a texture keeps its top row first, so the row
            // at y = 0 is copied from row kHeight - 1.
            std::memcpy(shot->mutablePixels() + static_cast<size_t>(y) * row,
                        &rows[static_cast<size_t>(kHeight - 1 - y) * row], row);
        }
        return shot;
    }

    // Kept between calls of Draw() within a test, so a later frame meets the atlas and the cached
    // textures of the earlier ones.
    np::gl::OverlayPass pass;
    np::gl::GpuTextureCache textures;
    np::gl::Framebuffer target;
};

TEST_F(OverlayAtlasTest, PicturesColoursAndTextShareOneDrawAndMatchEachPictureDrawnAlone) {
    auto glyphs = std::make_shared<np::Texture>("Glyphs", 16, 16);
    for (int y = 0; y < 16; ++y) {
        // Coverage goes in red and reaches 15 * 16 + 15 = 255. Alpha is zero, so text drawn from
        // the wrong channel would vanish.
        for (int x = 0; x < 16; ++x) glyphs->SetPixel(x, y, {static_cast<std::uint8_t>(x * 16 + y), 0, 0, 0});
    }
    // The same screen twice: from the atlas, and with mipmapped copies of the pictures, which
    // never go in the atlas (and are only magnified here, so mipmaps change nothing).
    np::DrawList2D fromAtlas;
    np::DrawList2D alone;
    std::vector<std::shared_ptr<np::Texture>> pictures;
    // Adds the same quad to both lists, differing in the texture alone, so a difference between
    // the two shots comes from where the picture was sampled.
    auto add = [&](const np::Quad2D& q, const std::shared_ptr<np::Texture>& picture,
                   const std::shared_ptr<np::Texture>& copy) {
        np::Quad2D a = q;
        a.texture = picture;
        fromAtlas.Add(a);
        a.texture = copy;
        alone.Add(a);
    };
    // For quads without a counterpart to compare, such as plain colours and text, which are
    // identical in both lists.
    auto both = [&](const np::Quad2D& q) {
        fromAtlas.Add(q);
        alone.Add(q);
    };
    for (int i = 0; i < 24; ++i) {
        // Sizes run from 3 to 31 wide and from 2 to 24 high, mostly not square, so the atlas has
        // to pack uneven pieces. Picture 5, for instance, is 9 by 11.
        const int w = 3 + (i * 7) % 29;
        const int h = 2 + (i * 11) % 23;
        const auto wrap = i % 2 ? np::Texture::Wrap::Repeat : np::Texture::Wrap::Clamp;
        auto picture = Pattern(i, w, h, wrap);
        auto copy = Pattern(i, w, h, wrap);
        copy->mipmaps = true;
        pictures.push_back(picture);
        pictures.push_back(copy);
        // A grid of four columns and six rows. The fractional offsets put the edges off the pixel
        // grid, where rounding differences between the two ways of drawing would show.
        const glm::vec2 lo(10.3f + static_cast<float>(i % 4) * 130.0f, 10.6f + static_cast<float>(i / 4) * 150.0f);
        const float k = 2.5f + static_cast<float>(i % 3) * 0.75f;
        np::Quad2D q = Box(lo, lo + glm::vec2(w, h) * k);
        if (i % 3 == 1) {  // part of the picture, upside down
            // The first v is greater than the second, which flips the picture. The range stays
            // within 0 to 1, so the quad needs no tiling and can still come from the atlas.
            q.uvMin = {0.25f, 0.8f};
            q.uvMax = {0.75f, 0.2f};
        }
        if (i % 5 == 2) {  // turned by 30 degrees about its centre
            const glm::vec2 c = (q.corners[0] + q.corners[2]) * 0.5f;
            const float s = 0.5f, co = 0.8660254f;
            // Each corner is replaced from its own old value and the centre is computed
            // beforehand, so changing the corners in place does not disturb the later ones.
            for (glm::vec2& p : q.corners) {
                p = c + glm::vec2(co * (p.x - c.x) - s * (p.y - c.y), s * (p.x - c.x) + co * (p.y - c.y));
            }
        }
        if (i % 4 == 3) q.color = {1.0f, 0.8f, 0.6f, 0.9f};
        add(q, picture, copy);
        // Plain colour and text follow each picture and overlap it. Drawn from separate textures,
        // this order would force a new draw at almost every quad, so sharing one draw is a real
        // test, and the overlap checks that the order survives.
        np::Quad2D tint = Box(lo + glm::vec2(5.0f), lo + glm::vec2(25.0f));
        tint.color = {0.2f, 0.9f, 0.3f, 0.5f};
        both(tint);
        np::Quad2D text = Box(lo + glm::vec2(30.0f, 5.0f), lo + glm::vec2(62.0f, 37.0f), glyphs);
        text.alphaTexture = true;
        text.color = {1.0f, 1.0f, 0.9f, 1.0f};
        both(text);
    }
    // Corners that tell the picture's orientation: its first pixel row is its top.
    const np::Rgba8 kTopLeft{250, 20, 20, 255}, kTopRight{20, 250, 20, 255}, kBottomLeft{20, 20, 250, 255},
        kBottomRight{250, 250, 250, 255};
    auto corners = std::make_shared<np::Texture>("Corners", 3, 3, np::Rgba8{90, 90, 90, 255});
    corners->SetPixel(0, 0, kTopLeft);
    corners->SetPixel(2, 0, kTopRight);
    corners->SetPixel(0, 2, kBottomLeft);
    corners->SetPixel(2, 2, kBottomRight);
    corners->wrap = np::Texture::Wrap::Clamp;
    // A copy of the pixels, taken after the corners are set; mipmaps alone differ, which keeps
    // this one out of the atlas.
    auto cornersAlone = std::make_shared<np::Texture>(*corners);
    cornersAlone->mipmaps = true;
    const glm::vec2 c0(450.0f, 900.0f);  // 9 pixels a texel: texel centres fall on pixel centres
    add(Box(c0, c0 + glm::vec2(27.0f)), corners, cornersAlone);
    // A clip starts a draw of its own, and the quad after it another.
    np::Quad2D clipped = Box({300, 920}, {340, 950});
    clipped.color = {1, 1, 1, 1};
    // The clip is 20 wide, so the left half of the 40 pixel quad remains.
    clipped.clip = {300, 920, 20, 30};
    both(clipped);
    // The vector holds each picture followed by its copy, so entries 0 and 1 are the two forms of
    // the first picture.
    add(Box({360, 920}, {390, 950}), pictures[0], pictures[1]);

    int atlasDraws = 0;
    int aloneDraws = 0;
    const auto shot = Draw(fromAtlas, &atlasDraws);
    const auto reference = Draw(alone, &aloneDraws);
    EXPECT_EQ(atlasDraws, 3) << "everything, the clipped quad, the picture after it";
    // Guards the comparison: if the copies also went into the atlas, both shots would share its
    // mistakes and agree for the wrong reason.
    ASSERT_GT(aloneDraws, 24) << "the reference draws each picture from its own texture";

    int different = 0;
    std::string first;
    for (int y = 0; y < shot->height(); ++y) {
        for (int x = 0; x < shot->width(); ++x) {
            if (Same(shot->GetPixel(x, y), reference->GetPixel(x, y), 3)) continue;
            // Remembers the first mismatch and counts the rest, so a broken frame gives one
            // readable failure and not half a million.
            if (different++ == 0) {
                first = "at (" + std::to_string(x) + ", " + std::to_string(y) + " from the top): " +
                        Describe(shot->GetPixel(x, y)) + " instead of " + Describe(reference->GetPixel(x, y));
            }
        }
    }
    EXPECT_EQ(different, 0) << "pixels unlike the pictures drawn alone, first " << first;

    struct Probe {
        const char* what;
        glm::vec2 at;
        np::Rgba8 expected;
    };
    const Probe probes[] = {
        {"top-left texel at the quad's top left", c0 + glm::vec2(4.0f, 22.0f), kTopLeft},
        {"top-right texel at the quad's top right", c0 + glm::vec2(22.0f, 22.0f), kTopRight},
        {"bottom-left texel at the quad's bottom left", c0 + glm::vec2(4.0f, 4.0f), kBottomLeft},
        {"bottom-right texel at the quad's bottom right", c0 + glm::vec2(22.0f, 4.0f), kBottomRight},
        {"the outermost pixel is the edge texel, nothing of a neighbour", c0 + glm::vec2(0.0f, 26.0f), kTopLeft},
        {"the outermost pixel at the other corner", c0 + glm::vec2(26.0f, 0.0f), kBottomRight},
    };
    // The comparison above would miss an error common to both ways of drawing, such as an
    // upside-down picture, so these check against known colours. At 9 pixels a texel, offset (4,
    // 22) is the centre pixel of the top-left texel.
    for (const Probe& p : probes) {
        const np::Rgba8 seen = At(*shot, p.at.x, p.at.y);
        EXPECT_TRUE(Same(seen, p.expected, 1)) << p.what << ": " << Describe(seen);
    }
}

TEST_F(OverlayAtlasTest, ChangedPixelsShowInTheNextFrame) {
    const np::Rgba8 kGrey{200, 200, 200, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
    struct Case {
        const char* what;
        bool wholePicture;
        bool alsoTiled;  // the picture also drawn tiled, which comes from its own texture
    };
    const Case cases[] = {
        {"one texel", false, false},
        {"the whole picture", true, false},
        {"one texel of a picture also drawn tiled", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = std::make_shared<np::Texture>("Changing", 4, 4, kGrey);
        np::DrawList2D list;
        // Pixel (104, 131) is the centre of texel (0, 0), the top left, and (131, 104) is the
        // centre of texel (3, 3).
        list.Add(Box({100, 100}, {136, 136}, picture));  // 9 pixels a texel: centres on pixel centres
        if (c.alsoTiled) {
            np::Quad2D tiled = Box({200, 100}, {272, 136}, picture);
            // Running u to 2 repeats the picture across 72 pixels. The same change must now reach
            // two copies, the one in the atlas and the picture's own texture, and neither may use
            // it up before the other has it.
            tiled.uvMax = {2.0f, 1.0f};
            list.Add(tiled);
        }
        auto shot = Draw(list);
        EXPECT_TRUE(Same(At(*shot, 104, 131), kGrey, 1));

        if (c.wholePicture) {
            picture->Fill(kRed);
        } else {
            picture->SetPixel(0, 0, kRed);
        }
        // The list is the same as before, so the new pixels have to be noticed from the picture
        // itself.
        shot = Draw(list);
        EXPECT_TRUE(Same(At(*shot, 104, 131), kRed, 1)) << "changed texel " << Describe(At(*shot, 104, 131));
        EXPECT_TRUE(Same(At(*shot, 131, 104), c.wholePicture ? kRed : kGrey, 1))
            << "texel left alone " << Describe(At(*shot, 131, 104));

        // A second change at the opposite corner shows that updating one part does not bring back
        // old pixels elsewhere.
        picture->SetPixel(3, 3, kGreen);
        shot = Draw(list);
        EXPECT_TRUE(Same(At(*shot, 104, 131), kRed, 1)) << "the earlier change stays " << Describe(At(*shot, 104, 131));
        EXPECT_TRUE(Same(At(*shot, 131, 104), kGreen, 1)) << "a second change " << Describe(At(*shot, 131, 104));
        if (c.alsoTiled) {
            // Offset 40 is past the first repeat of 36 pixels, so this reads texel (0, 0) of the
            // second one.
            EXPECT_TRUE(Same(At(*shot, 240, 131), kRed, 1)) << "tiled copy " << Describe(At(*shot, 240, 131));
            EXPECT_TRUE(Same(At(*shot, 267, 104), kGreen, 1)) << "tiled copy " << Describe(At(*shot, 267, 104));
        }
    }
}

TEST_F(OverlayAtlasTest, MorePicturesThanTheAtlasHoldsStillAllDraw) {
    // 30 pictures of 200x200 texels: the atlas holds 25 of them.
    auto colourOf = [](int set, int i) {
        return np::Rgba8{static_cast<std::uint8_t>(40 + i * 7), static_cast<std::uint8_t>(250 - i * 6 - set * 20),
                         static_cast<std::uint8_t>((i * 53 + set * 90) % 256), 255};
    };
    // Each call makes new texture objects, so set 1 shares neither pixels nor owners with set 0.
    auto makeSet = [&](int set) {
        std::vector<std::shared_ptr<np::Texture>> out;
        for (int i = 0; i < 30; ++i) {
            out.push_back(std::make_shared<np::Texture>("Big " + std::to_string(i), 200, 200, colourOf(set, i)));
            out.back()->wrap = np::Texture::Wrap::Clamp;
        }
        return out;
    };
    auto listOf = [](const std::vector<std::shared_ptr<np::Texture>>& set) {
        np::DrawList2D list;
        for (size_t i = 0; i < set.size(); ++i) {
            const glm::vec2 lo(20.0f + static_cast<float>(i % 6) * 80.0f, 20.0f + static_cast<float>(i / 6) * 80.0f);
            list.Add(Box(lo, lo + glm::vec2(40.0f), set[i]));
        }
        return list;
    };
    auto check = [&](const np::Texture& shot, int set) {
        for (int i = 0; i < 30; ++i) {
            // The quads are 40 pixels wide on a pitch of 80, so this is 20 pixels in from each
            // edge, away from any blending at the border.
            const glm::vec2 centre(40.0f + static_cast<float>(i % 6) * 80.0f,
                                   40.0f + static_cast<float>(i / 6) * 80.0f);
            EXPECT_TRUE(Same(At(shot, centre.x, centre.y), colourOf(set, i), 2))
                << "picture " << i << " of set " << set << ": " << Describe(At(shot, centre.x, centre.y));
        }
    };
    struct Frame {
        const char* what;
        int set;
    };
    const Frame frames[] = {
        {"first sight", 0},
        {"the same pictures again", 0},
        {"all new pictures, the old ones dead", 1},
        {"the new ones again", 1},
    };
    std::vector<std::shared_ptr<np::Texture>> live;
    int current = -1;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // The new set is built in full before the assignment releases the old one, so the old
        // pictures are gone by the time this frame is drawn.
        if (f.set != current) live = makeSet(current = f.set);
        const np::DrawList2D list = listOf(live);
        int draws = 0;
        const auto shot = Draw(list, &draws);
        check(*shot, f.set);
        // A draw for each picture would make 30. Fewer shows that sharing still happens with the
        // atlas full, while check() shows that the pictures left over are drawn too.
        EXPECT_LT(draws, 30) << "most come from the atlas";
    }
}

TEST_F(OverlayAtlasTest, ANewPictureAtADeadOnesAddressShowsItsOwnPixels) {
    const np::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
    struct Case {
        const char* what;
        int width;
        int height;
    };
    // Same size and fill: the same revision as the dead picture, so only its owner tells them apart.
    const Case cases[] = {{"same size", 4, 4}, {"another size", 6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pictures live in the same storage, so the second gets the first one's address.
        alignas(np::Texture) std::byte storage[sizeof(np::Texture)];
        // The deleter runs the destructor without freeing, because the storage belongs to the loop
        // body. The earlier picture must be destroyed before the next call, or two objects would
        // overlap.
        auto make = [&storage](int w, int h, np::Rgba8 fill) {
            auto* t = new (storage) np::Texture("Reused", w, h, fill);
            t->wrap = np::Texture::Wrap::Clamp;
            return std::shared_ptr<np::Texture>(t, [](np::Texture* p) { p->~Texture(); });
        };
        auto first = make(4, 4, kRed);
        const void* address = first.get();
        {
            // The inner block ends the list before first.reset(), so no quad in it can keep the
            // first picture alive while the second is built in its place.
            np::DrawList2D list;
            list.Add(Box({100, 100}, {140, 140}, first));
            const auto shot = Draw(list);
            EXPECT_TRUE(Same(At(*shot, 120, 120), kRed, 1));
        }
        first.reset();
        auto second = make(c.width, c.height, kGreen);
        // The premise of the test: with a different address, the cache would have nothing to
        // confuse and the checks below would prove little.
        ASSERT_EQ(static_cast<const void*>(second.get()), address);
        {
            np::DrawList2D list;
            list.Add(Box({100, 100}, {140, 140}, second));
            const auto shot = Draw(list);
            // The centre and two points near opposite corners. With the 6 by 3 picture, a place in
            // the atlas left at the old 4 by 4 shape could look right in the middle and go wrong
            // at the edges.
            for (const glm::vec2 p : {glm::vec2(120, 120), glm::vec2(101, 138), glm::vec2(138, 101)}) {
                EXPECT_TRUE(Same(At(*shot, p.x, p.y), kGreen, 1)) << Describe(At(*shot, p.x, p.y));
            }
        }
        second.reset();
    }
}

}  // namespace
