// The authored customers: the part hierarchy the animation clips drive, the expressive face, the
// hands' nail anchor, and looks that differ.
#include <set>

#include "nail_model/authored_models_fixture.h"
#include "nail_model/nail_spawn_point.h"

namespace {

// Both tests that loop over this list depend on its length: the look test expects as many distinct
// looks as there are names here.
constexpr const char* kCustomers[] = {"Customer.Ordinary.A", "Customer.Ordinary.B", "Customer.Ordinary.C",
                                      "Customer.Ordinary.D", "Customer.Ordinary.E", "Customer.Ordinary.F",
                                      "Customer.Vip.A",      "Customer.Vip.B",      "Customer.Vip.C"};

// Paths are relative to the customer's root object and spell out each parent, so moving a part
// under another parent fails the test just as removing it does.
constexpr const char* kSkeleton[] = {
    "Body", "Body/Hips", "Body/Hips/Spine", "Body/Hips/Spine/Chest", "Body/Hips/Spine/Chest/Neck",
    "Body/Hips/Spine/Chest/Neck/Head", "Body/Hips/Spine/Chest/Neck/Head/Face", "Body/Hips/Spine/Chest/Neck/Head/Hair",
    "Body/Hips/Spine/Chest/Neck/Head/LeftEye", "Body/Hips/Spine/Chest/Neck/Head/RightEye",
    "Body/Hips/Spine/Chest/LeftShoulder", "Body/Hips/Spine/Chest/LeftShoulder/LeftUpperArm",
    "Body/Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftForearm",
    "Body/Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftForearm/LeftHand",
    "Body/Hips/Spine/Chest/RightShoulder", "Body/Hips/Spine/Chest/RightShoulder/RightUpperArm",
    "Body/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightForearm",
    "Body/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightForearm/RightHand",
    "Body/Hips/LeftThigh", "Body/Hips/LeftThigh/LeftShin", "Body/Hips/LeftThigh/LeftShin/LeftFoot",
    "Body/Hips/RightThigh", "Body/Hips/RightThigh/RightShin", "Body/Hips/RightThigh/RightShin/RightFoot",
    "Hands", "Hands/NailSpawnPoint"};

// Order matters: the face mesh must carry its blend shapes at these same indices, so Smile is
// shape 0 and EyesWide is shape 6.
constexpr const char* kFaceTargets[] = {"Smile", "Frown", "MouthOpen", "BrowsUp", "BrowsAngry", "EyesClosed", "EyesWide"};

TEST_F(AuthoredModelsTest, EveryCustomerHasTheSkeletonTheFaceTargetsAndTheNailAnchor) {
    for (const char* name : kCustomers) {
        SCOPED_TRACE(name);
        np::GameObject& customer = Spawn(name);
        // A missing part is reported and the loop goes on, so one run lists every gap in a
        // customer's skeleton. The face and anchor checks below stop the test instead, since later
        // lines use those pointers.
        for (const char* path : kSkeleton) EXPECT_NE(At(customer, path), nullptr) << path;
        const auto face = MeshOf(At(customer, "Body/Hips/Spine/Chest/Neck/Head/Face"));
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->blendShapeCount(), 7);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(face->blendShapes()[static_cast<std::size_t>(i)].name, kFaceTargets[i]);
        np::GameObject* anchor = At(customer, "Hands/NailSpawnPoint");
        ASSERT_NE(anchor, nullptr);
        EXPECT_NE(anchor->GetComponent<Prefabs::NailSet::NailSpawnPoint>(), nullptr);
        // The search from the root must return the very component found by path. A second anchor
        // met earlier in the hierarchy would fail here even though Hands/NailSpawnPoint exists.
        EXPECT_EQ(customer.GetComponentInChildren<Prefabs::NailSet::NailSpawnPoint>(true), anchor->GetComponent<Prefabs::NailSet::NailSpawnPoint>())
            << "the level controller takes the first anchor it finds";
    }
}

TEST_F(AuthoredModelsTest, CustomersStandAtTheirOriginFacingAlongTheirForwardAxis) {
    // The half turn about y maps the model's local +z to world -z and its local -x to world +x.
    // The eye checks below rely on both, with x = 1.3 as the customer's middle line.
    np::GameObject& customer = Spawn("Customer.Ordinary.A", {1.3f, 0.0f, -3.0f}, {0.0f, 180.0f, 0.0f});
    const np::Transform& head = At(customer, "Body/Hips/Spine/Chest/Neck/Head")->transform();
    const np::Transform& eye = At(customer, "Body/Hips/Spine/Chest/Neck/Head/LeftEye")->transform();
    const np::Transform& foot = At(customer, "Body/Hips/LeftThigh/LeftShin/LeftFoot")->transform();
    // Spawned like the seat spawns her: the face looks towards the player (-z).
    EXPECT_LT(eye.position().z, head.position().z - 1.0f);
    // The tolerance accepts foot heights from -0.05 to 0.75, which leaves room for the pivot to
    // sit above the sole.
    EXPECT_NEAR(foot.position().y, 0.35f, 0.4f) << "feet on the floor";
    EXPECT_GT(head.position().y, 9.2f + 2.0f) << "head above the table";
    // Her left is the screen's right for a camera facing her.
    EXPECT_GT(eye.position().x, 1.3f);
}

// Builds one text key per customer and counts the distinct keys; two customers that agree in every
// part of the key make the set smaller than the list.
TEST_F(AuthoredModelsTest, CustomersLookDifferentFromEachOther) {
    std::set<std::string> looks;
    for (const char* name : kCustomers) {
        np::GameObject& customer = Spawn(name);
        // Turns a part's material colour into text such as "127,0,255". Channels are cut to whole
        // numbers, so 0.5 becomes 127, and shades closer than one step can read as the same
        // colour.
        auto colour = [&](const char* path) {
            const np::Color c = At(customer, path)->GetComponent<np::MeshRenderer>()->sharedMaterial()->color;
            return std::to_string(static_cast<int>(c.r * 255)) + "," + std::to_string(static_cast<int>(c.g * 255)) + "," +
                   std::to_string(static_cast<int>(c.b * 255));
        };
        const auto hair = MeshOf(At(customer, "Body/Hips/Spine/Chest/Neck/Head/Hair"));
        ASSERT_NE(hair, nullptr);
        // The key joins head colour, chest colour and hair vertex count. Two customers with equal
        // skin and outfit still differ if their hair meshes have different vertex counts; the bar
        // keeps the parts from running together.
        looks.insert(colour("Body/Hips/Spine/Chest/Neck/Head") + "|" + colour("Body/Hips/Spine/Chest") + "|" +
                     std::to_string(hair->vertexCount()));
    }
    EXPECT_EQ(looks.size(), std::size(kCustomers)) << "skin, outfit and hair style set every customer apart";
}

}  // namespace
