// The parlour rendered offscreen, as the player sees it: the customer view with the seated
// customer, the hands close-up with bare and painted nails, and the face's expressions.
// Set NP_RENDER_SHOTS=DIR to also write the pictures as PNGs (a look aid; the checks do not
// depend on it).
#include <array>
#include <cstdlib>
#include <memory>
#include <set>

#include "camera/camera_movement_manager.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_flow/startup/game_content.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/input/pointer_input.h"
#include "platform/paint/paint_receiver.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_test_scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tweener.h"

namespace {

using render_test::kHeight;
using render_test::kWidth;

class ParlourRenderTest : public render_test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        Enums::AbTestingManager::ResetToDefaults();
        tweener = std::make_unique<np::Tweener>(engine);
        pointer = std::make_unique<np::PointerInput>(engine);
        content = std::make_unique<GameLoop::GameContent>();
        std::string error;
        ASSERT_TRUE(GameLoop::LoadGameContent(engine, NP_SOURCE_CONTENT_DIR, *content, &error)) << error;
        GameLoop::RegisterGameplayScene(engine, *content);
        engine.scenes().LoadScene("Gameplay");
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
        camera = engine.FindWithTag("MainCamera")->GetComponent<np::Camera>();
        views = camera->gameObject().GetComponent<CameraMovement::CameraMovementManager>();
        customer = GameLoop::GameManager::Instance()->customerModelSpawned.get();
        nailSet = GameLoop::GameManager::Instance()->nailSetPrefabSpawned.get();
        ASSERT_TRUE(camera && views && customer && nailSet);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        engine.Shutdown();
        tweener.reset();
        pointer.reset();
        Enums::AbTestingManager::ResetToDefaults();
    }

    void CustomerView() {
        camera->transform().SetPosition(views->customerViewPosition);
        camera->transform().SetEulerAngles(views->customerViewEuler);
        camera->orthographicSize = 6.0f;
    }
    void HandsView() {
        camera->transform().SetPosition(views->handsViewPosition);
        camera->transform().SetEulerAngles(views->handsViewEuler);
        camera->orthographicSize = 5.0f;
    }
    np::GameObject* Under(np::GameObject& root, const std::string& path) {
        np::Transform* t = &root.transform();
        for (std::size_t start = 0; t && start < path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, end - start));
            start = end + 1;
        }
        return t ? &t->gameObject() : nullptr;
    }
    // Screen pixel (origin bottom left) of a point of an object's own space.
    glm::vec2 Project(np::GameObject& object, glm::vec3 local) {
        const glm::vec3 s = camera->WorldToScreenPoint(object.transform().TransformPoint(local));
        return {s.x, s.y};
    }
    static int Difference(np::Rgba8 a, np::Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    // Share of the pixels of a square round `at` that differ clearly between two pictures.
    static float ChangedShare(const np::Texture& a, const np::Texture& b, glm::vec2 at, int half, int threshold = 24) {
        int changed = 0, total = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                changed += Difference(render_test::At(a, at.x + dx, at.y + dy), render_test::At(b, at.x + dx, at.y + dy)) > threshold;
                ++total;
            }
        return static_cast<float>(changed) / static_cast<float>(total);
    }
    void Save(const std::shared_ptr<np::Texture>& picture, const char* name) {
        if (const char* dir = std::getenv("NP_RENDER_SHOTS")) {
            std::string error;
            EXPECT_TRUE(np::WritePng(std::string(dir) + "/" + name, *picture, &error)) << error;
        }
    }
    // Paints the given nails of the paintable layer in one polish colour, the way the polish
    // tool leaves them, and shows the layer.
    void PaintNails(std::initializer_list<int> nails, np::Rgba8 polish) {
        np::GameObject* layer = Under(*nailSet, "PaintableBase");
        // The layer's nails share one paint texture, which their material shows.
        auto* receiver = layer->transform().GetChild(0)->gameObject().GetComponent<np::PaintReceiver>();
        ASSERT_TRUE(receiver && receiver->paintTexture());
        np::Texture& paint = *receiver->paintTexture()->texture();
        for (int nail : nails) {
            // Each nail owns one cell of the 5 x 2 atlas.
            const int x0 = (nail % 5) * 1024 / 5, y0 = (1 - nail / 5) * 512;
            for (int y = y0; y < y0 + 512; ++y)
                for (int x = x0; x < x0 + 1024 / 5; ++x) paint.SetPixel(x, y, polish);
        }
        layer->SetActive(true);
    }

    std::unique_ptr<np::Tweener> tweener;
    std::unique_ptr<np::PointerInput> pointer;
    std::unique_ptr<GameLoop::GameContent> content;
    np::Camera* camera = nullptr;
    CameraMovement::CameraMovementManager* views = nullptr;
    np::GameObject* customer = nullptr;
    np::GameObject* nailSet = nullptr;
};

TEST_F(ParlourRenderTest, CustomerViewShowsTheSeatedCustomerWhereTheCameraProjectsHer) {
    CustomerView();
    const auto parlour = Render();
    Save(parlour, "customer-view.png");
    // A full, detailed picture: nothing left at the clear colour, many colours.
    EXPECT_LT(render_test::CountNotNear(*parlour, camera->backgroundColor, 2), kWidth * kHeight + 1);
    EXPECT_GT(render_test::CountNotNear(*parlour, camera->backgroundColor, 2), kWidth * kHeight * 99 / 100);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            const np::Rgba8 p = parlour->GetPixel(x, y);
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 2000u);

    np::GameObject* face = Under(*customer, "Body/Hips/Spine/Chest/Neck/Head/Face");
    ASSERT_NE(face, nullptr);
    const glm::vec2 head = Project(*face, face->GetComponent<np::MeshFilter>()->sharedMesh()->bounds().center);
    ASSERT_TRUE(head.x > 20 && head.x < kWidth - 20 && head.y > 20 && head.y < kHeight - 20);
    const np::Rgba8 skin = render_test::At(*parlour, head.x, head.y);
    EXPECT_GT(skin.r, skin.b) << "warm skin at her face: " << render_test::Describe(skin);

    customer->SetActive(false);
    const auto empty = Render();
    customer->SetActive(true);
    EXPECT_GT(ChangedShare(*parlour, *empty, head, 12), 0.9f) << "the customer is where her head projects";
    EXPECT_LT(ChangedShare(*parlour, *empty, {30.0f, kHeight - 30.0f}, 12), 0.05f) << "and the parlour round her stays";
}

TEST_F(ParlourRenderTest, HandsCloseUpShowsBareAndPaintedNailsWhereTheyProject) {
    HandsView();
    const auto bare = Render();
    Save(bare, "hands-bare.png");
    np::GameObject* dummy = Under(*nailSet, "DummyNail");
    std::vector<glm::vec2> nails;
    for (int n = 0; n < 10; ++n) {
        np::GameObject& nail = dummy->transform().GetChild(n)->gameObject();
        const glm::vec2 p = Project(nail, {0.0f, 0.0f, 0.22f});
        EXPECT_TRUE(p.x > 10 && p.x < kWidth - 10 && p.y > 10 && p.y < kHeight - 10) << "nail " << n;
        nails.push_back(p);
    }
    // Ten nails, each at least this many pixels apart: large and clear.
    for (std::size_t i = 1; i < nails.size(); ++i) {
        if (i == 5) continue;  // the two hands
        EXPECT_GT(glm::distance(nails[i], nails[i - 1]), 25.0f) << i;
    }

    nailSet->SetActive(false);
    const auto without = Render();
    nailSet->SetActive(true);
    // A bare nail is only a little paler than the fingertip under it, but every pixel shows it.
    for (int n = 0; n < 10; ++n) EXPECT_GT(ChangedShare(*bare, *without, nails[static_cast<std::size_t>(n)], 2, 8), 0.9f) << "nail " << n;

    // Polish on her right hand (nails 5 to 9); the left stays bare.
    PaintNails({5, 6, 7, 8, 9}, {214, 30, 78, 255});
    const auto painted = Render();
    Save(painted, "hands-painted.png");
    for (int n = 0; n < 10; ++n) {
        const np::Rgba8 p = render_test::At(*painted, nails[static_cast<std::size_t>(n)].x, nails[static_cast<std::size_t>(n)].y);
        const bool red = p.r > 130 && p.g < 0.6f * p.r && p.b < 0.8f * p.r;
        EXPECT_EQ(red, n >= 5) << "nail " << n << " " << render_test::Describe(p);
    }
}

TEST_F(ParlourRenderTest, FaceExpressionsChangeThePixelsOfTheFace) {
    CustomerView();
    np::GameObject* face = Under(*customer, "Body/Hips/Spine/Chest/Neck/Head/Face");
    auto* renderer = face->GetComponent<np::MeshRenderer>();
    // Weights by target index: Smile, Frown, MouthOpen, BrowsUp, BrowsAngry, EyesClosed, EyesWide.
    auto express = [&](std::array<float, 7> weights) {
        for (int i = 0; i < 7; ++i) renderer->SetBlendShapeWeight(i, weights[static_cast<std::size_t>(i)]);
        return Render();
    };
    const auto happy = express({100, 0, 0, 0, 0, 0, 30});
    Save(happy, "face-happy.png");
    const auto angry = express({0, 80, 0, 0, 100, 0, 0});
    Save(angry, "face-angry.png");
    const auto excited = express({100, 0, 70, 80, 0, 0, 60});
    Save(excited, "face-excited.png");
    // The mouth and the brows change; the parlour far from her face does not.
    const glm::vec2 mouth = Project(*face, {0.0f, 1.75f - 0.88f, 1.75f});
    const glm::vec2 brow = Project(*face, {0.62f, 1.8f + 0.62f + 0.05f, 1.6f});
    EXPECT_GT(ChangedShare(*happy, *angry, mouth, 10), 0.08f);
    EXPECT_GT(ChangedShare(*happy, *excited, mouth, 10), 0.15f) << "the open mouth shows";
    EXPECT_GT(ChangedShare(*happy, *angry, brow, 12), 0.05f);
    EXPECT_LT(ChangedShare(*happy, *angry, {30.0f, kHeight - 30.0f}, 12), 0.01f);
}

TEST_F(ParlourRenderTest, FaceCameraCompositesTheFaceCloseUpIntoItsInset) {
    HandsView();
    const auto without = Render();
    np::GameObject* faceCam = Under(*engine.Find("Parlour"), "FaceCamera");
    ASSERT_NE(faceCam, nullptr);
    auto* inset = faceCam->GetComponent<np::Camera>();
    inset->SetEnabled(true);
    const auto with = Render();
    Save(with, "hands-face-inset.png");
    const glm::vec4 r = inset->viewportRect;
    const glm::vec2 middle(kWidth * (r.x + r.z * 0.5f), kHeight * (r.y + r.w * 0.5f));
    EXPECT_GT(ChangedShare(*without, *with, middle, 30), 0.5f) << "the inset shows her face";
    EXPECT_LT(ChangedShare(*without, *with, {kWidth * 0.5f, kHeight * 0.3f}, 20), 0.01f) << "the rest of the view is untouched";
    const np::Rgba8 skin = render_test::At(*with, middle.x, middle.y);
    EXPECT_GT(skin.r, skin.b) << render_test::Describe(skin);
}

}  // namespace
