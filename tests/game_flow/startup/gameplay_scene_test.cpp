// The "Gameplay" scene's parlour: cameras, lights, fittings with their stages, and views that
// frame the customer and the nails.
#include "game_flow/game_manager/gameplay_fixture.h"
#include "camera/camera_movement_manager.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Checks the Gameplay scene's objects as built, then the geometry of its two camera views. Path
// walks a slash-separated name from a root object down through its children and gives null at the
// first missing step, so that a test can assert on it. The first test looks at components and
// stages; the second places the main camera by hand in each stored view and projects parts of the
// customer and the nails into viewport space, where 0 to 1 is the visible range.
np::GameObject* Path(np::Engine& engine, const std::string& path) {
    const std::size_t slash = path.find('/');
    np::GameObject* object = engine.Find(path.substr(0, slash));
    // A path with no slash starts at its own end, so the loop is skipped and the root itself comes
    // back.
    std::size_t start = slash == std::string::npos ? path.size() : slash + 1;
    while (object && start < path.size()) {
        // For the last name find gives npos, which min turns into the path's length; start then
        // lands one past it and ends the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        np::Transform* child = object->transform().Find(path.substr(start, end - start));
        object = child ? &child->gameObject() : nullptr;
        start = end + 1;
    }
    return object;
}

TEST_F(GameplayFixture, ParlourHasItsLightsCamerasAndEveryFittingInThreeStages) {
    LoadScene();
    np::GameObject* camera = engine->FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto* main = camera->GetComponent<np::Camera>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->orthographic);
    // Both sizes are valid: the views tested below use 6 for the customer and 5 for the hands.
    EXPECT_TRUE(main->orthographicSize == 5.0f || main->orthographicSize == 6.0f);
    auto* face = Path(*engine, "Parlour/FaceCamera")->GetComponent<np::Camera>();
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->enabled()) << "switched on by the expressions later";
    EXPECT_GT(face->depth, main->depth);
    // z and w are the inset's width and height as shares of the screen, so 0.3 by 0.3 covers 0.09
    // and passes.
    EXPECT_LT(face->viewportRect.z * face->viewportRect.w, 0.1f) << "a small inset";

    auto* key = Path(*engine, "Parlour/KeyLight")->GetComponent<np::Light>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->type, np::Light::Type::Directional);
    EXPECT_TRUE(key->castsShadows);
    // For a unit vector, y below -0.5 means the light points more than 30 degrees below the
    // horizontal.
    EXPECT_LT(key->transform().forward().y, -0.5f) << "daylight from above";
    for (const char* lamp : {"Parlour/Lamp.Table/Light", "Parlour/Lamp.Sconce/Light", "Parlour/Lamp.Floor/Light"}) {
        // A missing lamp becomes null here, so the assert can name it.
        auto* light = Path(*engine, lamp) ? Path(*engine, lamp)->GetComponent<np::Light>() : nullptr;
        ASSERT_NE(light, nullptr) << lamp;
        EXPECT_EQ(light->type, np::Light::Type::Point);
    }
    for (const char* fitting : {"Sofa", "CustomerChair", "PolishShelf", "Plant", "WallArt", "Rug", "Chandelier"}) {
        SCOPED_TRACE(fitting);
        np::GameObject* item = Path(*engine, std::string("Parlour/") + fitting);
        ASSERT_NE(item, nullptr);
        ASSERT_GE(item->transform().childCount(), 3);
        for (int s = 0; s < item->transform().childCount(); ++s) {
            np::GameObject& stage = item->transform().GetChild(s)->gameObject();
            EXPECT_EQ(stage.name(), "Stage" + std::to_string(s));
            EXPECT_EQ(stage.activeSelf(), s == 0);
            // Stages after the first are switched off, so the search is told to take in inactive
            // objects.
            EXPECT_NE(stage.GetComponentInChildren<np::MeshRenderer>(true), nullptr) << "every stage has a model";
        }
    }
    EXPECT_NE(Path(*engine, "Parlour/TipJar/CoinHeap"), nullptr);
    EXPECT_NE(engine->FindWithTag("ToolGlobalTarget"), nullptr);
    EXPECT_NE(Path(*engine, "Parlour/FakeNailsDisplay/FakeNails/Squoval"), nullptr);
}

TEST_F(GameplayFixture, CustomerViewFramesTheSeatedCustomerAndHandsViewTheNails) {
    LoadScene();
    auto* camera = engine->FindWithTag("MainCamera")->GetComponent<np::Camera>();
    auto* views = camera->gameObject().GetComponent<CameraMovement::CameraMovementManager>();
    np::GameObject* customer = gm()->customerModelSpawned.get();
    ASSERT_NE(customer, nullptr);
    // The viewport's shape decides how much width the camera takes in, so it is fixed before
    // anything is projected.
    engine->viewport().SetSize({540, 960});
    auto viewport = [&](const std::string& path) {
        np::Transform* t = &customer->transform();
        for (std::size_t start = 0; t && start < path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_NE(t, nullptr) << path;
        // A point at -1 fails the inside check, so a missing part can't pass as visible.
        if (!t) return glm::vec3(-1.0f);
        // The middle of the part's mesh (the face's origin is the head's pivot at the neck).
        auto* filter = t->gameObject().GetComponent<np::MeshFilter>();
        // A part without a mesh is measured at its own origin.
        const glm::vec3 local = filter ? filter->sharedMesh()->bounds().center : glm::vec3(0.0f);
        return camera->WorldToViewportPoint(t->TransformPoint(local));
    };
    auto inside = [](glm::vec3 p, float margin) { return p.x > margin && p.x < 1 - margin && p.y > margin && p.y < 1 - margin && p.z > 0; };

    camera->transform().SetPosition(views->customerViewPosition);
    camera->transform().SetEulerAngles(views->customerViewEuler);
    camera->orthographicSize = 6.0f;
    const glm::vec3 head = viewport("Body/Hips/Spine/Chest/Neck/Head/Face");
    EXPECT_TRUE(inside(head, 0.1f)) << head.x << "," << head.y;
    EXPECT_GT(head.y, 0.5f) << "her head in the upper half, the table below";
    EXPECT_NEAR(head.x, 0.5f, 0.05f);

    camera->transform().SetPosition(views->handsViewPosition);
    camera->transform().SetEulerAngles(views->handsViewEuler);
    camera->orthographicSize = 5.0f;  // focused while a tool works
    EXPECT_TRUE(inside(viewport("Hands/NailSpawnPoint"), 0.1f));
    np::GameObject* set = gm()->nailSetPrefabSpawned.get();
    ASSERT_NE(set, nullptr);
    // The bounds start crossed over, so the first nail sets both; nails from 0.1 to 0.9 would give
    // a span of 0.8.
    float left = 1, right = 0;
    for (int n = 0; n < 10; ++n) {
        const np::Transform* nail = set->transform().Find("DummyNail")->Find("Nail" + std::to_string(n));
        const glm::vec3 p = camera->WorldToViewportPoint(nail->TransformPoint({0, 0, 0.3f}));
        EXPECT_TRUE(inside(p, 0.02f)) << "nail " << n << " at " << p.x << "," << p.y;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_GT(right - left, 0.7f) << "the ten nails span the width of the close-up";
}

}  // namespace
