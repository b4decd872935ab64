// Layer names, masks and the default query mask.

#include "platform/physics/physics_layers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using np::LayerMask;
using np::PhysicsLayers;

// The layer names are static and shared by the whole process. They are reset before and after each
// test, so names set here do not leak into other tests and leftovers do not reach these.
class PhysicsLayersTest : public ::testing::Test {
protected:
    void SetUp() override { PhysicsLayers::Reset(); }
    void TearDown() override { PhysicsLayers::Reset(); }
};

TEST_F(PhysicsLayersTest, BuiltInAndGameNamesResolveBothWays) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreRaycast"), 2);
    // A name nobody has registered gives -1, which is not a layer index and must not be used as a
    // shift.
    EXPECT_EQ(LayerMask::NameToLayer("NailInteractablePart"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);

    PhysicsLayers::SetName(8, "NailInteractablePart");
    PhysicsLayers::SetName(9, "NailEdgeLayer");
    EXPECT_EQ(LayerMask::NameToLayer("NailInteractablePart"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("NailEdgeLayer"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "NailEdgeLayer");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name adds no bit and raises no error: the result is 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"NailInteractablePart", "NailEdgeLayer", "NoSuchLayer"}).value,
              (1u << 8) | (1u << 9));

    // Renaming frees the old name; clearing a name forgets it.
    PhysicsLayers::SetName(9, "");
    EXPECT_EQ(LayerMask::NameToLayer("NailEdgeLayer"), -1);
    // The name can move to another layer because it was cleared first; setting it while layer 9
    // still held it would count as a duplicate.
    PhysicsLayers::SetName(10, "NailEdgeLayer");
    EXPECT_EQ(LayerMask::NameToLayer("NailEdgeLayer"), 10);
}

TEST_F(PhysicsLayersTest, BadNamesAreRefusedAndSayWhichLayer) {
    try {
        PhysicsLayers::SetName(32, "Pickable");
        // Reached only when nothing was thrown; FAIL then ends the test.
        FAIL() << "layer 32 accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("32"), std::string::npos) << e.what();
    }
    PhysicsLayers::SetName(8, "NailInteractablePart");
    try {
        PhysicsLayers::SetName(11, "NailInteractablePart");
        FAIL() << "duplicate name accepted";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        // The message must name both layers, the one that holds the name and the one that asked
        // for it.
        EXPECT_NE(what.find("8"), std::string::npos) << what;
        EXPECT_NE(what.find("11"), std::string::npos) << what;
    }
    // The refused call leaves the first owner in place.
    EXPECT_EQ(LayerMask::NameToLayer("NailInteractablePart"), 8);
}

TEST_F(PhysicsLayersTest, DefaultQueryMaskLeavesOutIgnoreRaycastOnly) {
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) {
        EXPECT_EQ(np::kDefaultRaycastLayers.Contains(layer), layer != 2) << "layer " << layer;
        EXPECT_TRUE(np::kAllLayers.Contains(layer));
    }
    // Indices outside 0 to 31 are in no mask, not even the full one. Shifting a 32-bit value by
    // such an amount would be undefined, so Contains has to check the range.
    EXPECT_FALSE(np::kAllLayers.Contains(-1));
    EXPECT_FALSE(np::kAllLayers.Contains(32));
    // A mask written the usual way.
    const LayerMask pickable = 1u << 15;
    EXPECT_TRUE(pickable.Contains(15));
    EXPECT_FALSE(pickable.Contains(14));
    // -1 turns into a value with all 32 bits set, so it equals the mask of everything.
    EXPECT_EQ(LayerMask(-1), LayerMask::Everything());
}

}  // namespace
