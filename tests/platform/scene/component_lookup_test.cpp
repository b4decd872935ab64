/*
 * Checks how components and objects are found: on one object, down its children, up its parents,
 * across scenes and by tag. Each test builds a small tree in the fixture's engine, mostly hangs
 * markers with string ids on it, and compares the ids that come back, so a wrong search order
 * shows up as a wrong name. Lookups are made straight after the tree is built or changed. Only the
 * scene test runs a frame, between asking for a scene and checking that it is active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hook_recorder.h"
#include "platform/engine.h"
#include "platform/scene/scene_loader.h"

namespace {

using np::GameObject;
using np::testing::AddChild;

// An interface that a component implements besides Component, as interactors do.
class Pickable {
public:
    virtual ~Pickable() = default;
    virtual std::string PickName() const = 0;
};

// With two polymorphic bases, the Pickable part normally sits at another address than the
// Component part, so a lookup by interface has to convert the pointer. Calling PickName through
// the result proves that it did.
class Marker : public np::Component, public Pickable {
public:
    explicit Marker(std::string markerId = "added") : id(std::move(markerId)) {}
    std::string PickName() const override { return id; }
    std::string id;
};

// Not Pickable and not a Marker: lookups for those must pass over it, and tests that never add one
// use it as the type that is absent.
class Other : public np::Component {};

// A missed lookup becomes "none", an id no marker here carries, so it fails as a readable
// comparison instead of a null dereference.
std::string IdOf(const Marker* m) { return m ? m->id : "none"; }

class ComponentLookupTest : public ::testing::Test {
protected:
    np::Engine engine;

    // Hands the same object back, so that creating and marking can be one expression.
    GameObject& Marked(GameObject& object, const std::string& id) {
        object.AddComponent<Marker>(id);
        return object;
    }
};

TEST_F(ComponentLookupTest, GetComponentFindsByConcreteTypeBaseAndInterface) {
    GameObject& object = engine.CreateObject("Polish");
    // Added ahead of the markers so the search has to step past a component of the wrong type.
    object.AddComponent<Other>();
    Marker* marker = object.AddComponent<Marker>("first");
    // A second match: the single lookup must still give the first one added, while the plural one
    // counts both.
    object.AddComponent<Marker>("second");

    EXPECT_EQ(object.GetComponent<Marker>(), marker);
    ASSERT_NE(object.GetComponent<Pickable>(), nullptr);
    EXPECT_EQ(object.GetComponent<Pickable>()->PickName(), "first");
    EXPECT_EQ(object.GetComponents<Pickable>().size(), 2u);
    EXPECT_NE(object.GetComponent<np::Component>(), nullptr);
    EXPECT_EQ(&marker->gameObject(), &object) << "component to owning object";

    engine.CreateObject("Bare");
    EXPECT_EQ(engine.Find("Bare")->GetComponent<Pickable>(), nullptr);
    EXPECT_EQ(object.GetOrAddComponent<Marker>(), marker) << "an existing one is reused";
}

TEST_F(ComponentLookupTest, GetComponentInChildrenSearchesDepthFirstAndSkipsInactiveUnlessAsked) {
    // root ── a (inactive) ── a1 [a1]
    //      │               └─ [a]
    //      └─ b ── b1 [b1]
    //           └─ [b]       (added after its child)
    GameObject& root = engine.CreateObject("Root");
    GameObject& a = AddChild(engine, root, "A");
    GameObject& a1 = AddChild(engine, a, "A1");
    GameObject& b = AddChild(engine, root, "B");
    GameObject& b1 = AddChild(engine, b, "B1");
    // Children are marked before their parents on purpose. Results in order of adding would read
    // a1, a, b1, b; the expected a, a1, b, b1 can only come from walking the tree. The root has no
    // marker, so a search from it must descend.
    Marked(a1, "a1");
    Marked(a, "a");
    Marked(b1, "b1");
    Marked(b, "b");
    // a1 keeps its own active flag and counts as inactive only through its parent.
    a.SetActive(false);

    struct Case {
        const char* name;
        GameObject* from;
        bool includeInactive;
        std::string expected;
        std::vector<std::string> all;
    };
    // The starting object is held to the same rule as its children: from a, which is off, nothing
    // is found unless inactive objects are asked for. In each row the single result is the first
    // of the full list, or "none" when the list is empty.
    const std::vector<Case> cases = {
        {"active only, inactive branch skipped", &root, false, "b", {"b", "b1"}},
        {"with inactive, first branch first", &root, true, "a", {"a", "a1", "b", "b1"}},
        {"own component before children", &b, false, "b", {"b", "b1"}},
        {"from an inactive object", &a, false, "none", {}},
        {"from an inactive object when asked", &a, true, "a", {"a", "a1"}},
        {"leaf", &b1, false, "b1", {"b1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdOf(c.from->GetComponentInChildren<Marker>(c.includeInactive)), c.expected) << c.name;
        std::vector<std::string> all;
        for (Marker* m : c.from->GetComponentsInChildren<Marker>(c.includeInactive)) all.push_back(m->id);
        EXPECT_EQ(all, c.all) << c.name;
    }
    EXPECT_NE(root.GetComponentInChildren<Pickable>(), nullptr);
}

TEST_F(ComponentLookupTest, GetComponentInParentTakesTheNearestStartingWithItself) {
    GameObject& hand = engine.CreateObject("Hand");
    GameObject& finger = AddChild(engine, hand, "Finger");
    GameObject& nail = AddChild(engine, finger, "Nail");
    GameObject& tip = AddChild(engine, nail, "Tip");
    Marked(hand, "hand");
    Marked(nail, "nail");

    struct Case {
        GameObject* from;
        std::string expected;
    };
    // Tip has no marker and takes the one a step up, nail takes its own, and finger climbs to hand
    // without looking down at nail.
    for (const Case& c : std::vector<Case>{{&tip, "nail"}, {&nail, "nail"}, {&finger, "hand"}, {&hand, "hand"}}) {
        EXPECT_EQ(IdOf(c.from->GetComponentInParent<Marker>()), c.expected) << c.from->name();
    }
    // Nothing on the chain has this type, so the climb runs out above hand and gives null.
    EXPECT_EQ(tip.GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(tip.GetComponentInParent<Pickable>()->PickName(), "nail");
}

TEST_F(ComponentLookupTest, DestroyedComponentsAreInvisibleToLookups) {
    GameObject& root = engine.CreateObject("Root");
    GameObject& child = AddChild(engine, root, "Child");
    Marker* gone = child.AddComponent<Marker>("gone");
    Marked(child, "kept");
    // This marker was added first and would win each lookup below if it still counted. No frame
    // runs in between, so it must vanish at once.
    engine.Destroy(gone);
    EXPECT_EQ(IdOf(child.GetComponent<Marker>()), "kept");
    EXPECT_EQ(IdOf(root.GetComponentInChildren<Marker>()), "kept");
    EXPECT_EQ(IdOf(engine.FindObjectOfType<Marker>()), "kept");
}

TEST_F(ComponentLookupTest, FindObjectOfTypeSearchesEveryLoadedSceneIncludingTheSurvivingOne) {
    engine.scenes().Register("Gameplay", {[](np::Engine& e, np::Scene&) {
                                 e.CreateObject("Scene marker").AddComponent<Marker>("scene");
                             }});
    GameObject& survivor = Marked(engine.CreateObject("Survivor"), "surviving");
    engine.DontDestroyOnLoad(survivor);
    EXPECT_EQ(&survivor.scene(), &engine.persistentScene());

    engine.scenes().LoadScene("Gameplay");
    engine.Frame(0.02);
    ASSERT_EQ(engine.activeScene().name(), "Gameplay");
    std::vector<std::string> found;
    for (Marker* m : engine.FindObjectsOfType<Marker>()) found.push_back(m->id);
    // Sorted because the order in which scenes are searched is not part of what is tested.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"scene", "surviving"}));
    EXPECT_NE(engine.FindObjectOfType<Pickable>(), nullptr);

    survivor.SetActive(false);
    EXPECT_EQ(IdOf(engine.FindObjectOfType<Marker>()), "scene");
    // Leaves the switched-off survivor as the only marker, so the next two lookups differ only in
    // whether inactive objects are included.
    engine.Destroy(engine.Find("Scene marker"));
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr) << "inactive objects are skipped";
    EXPECT_EQ(IdOf(engine.FindObjectOfType<Marker>(true)), "surviving");
    EXPECT_EQ(engine.FindObjectOfType<Other>(true), nullptr);
}

TEST_F(ComponentLookupTest, FindWithTagReturnsActiveLiveObjectsOfEveryScene) {
    GameObject& camera = engine.CreateObject("Camera");
    camera.SetTag("MainCamera");
    GameObject& coin1 = engine.CreateObject("Coin 1");
    GameObject& coin2 = engine.CreateObject("Coin 2");
    GameObject& hiddenCoin = engine.CreateObject("Coin 3");
    for (GameObject* coin : {&coin1, &coin2, &hiddenCoin}) coin->SetTag("CoinTrack");
    hiddenCoin.SetActive(false);
    // Moves the camera out of the coins' scene, so the tag search has to cover both.
    engine.DontDestroyOnLoad(camera);

    EXPECT_EQ(engine.FindWithTag("MainCamera"), &camera);
    EXPECT_TRUE(camera.CompareTag("MainCamera"));
    // Order matters here: the coins come back as they were created, without the hidden one.
    EXPECT_EQ(engine.FindGameObjectsWithTag("CoinTrack"), (std::vector<GameObject*>{&coin1, &coin2}));
    EXPECT_EQ(engine.FindWithTag("ClaimPoint"), nullptr);
    EXPECT_EQ(engine.CreateObject("Plain").tag(), "Untagged");

    engine.Destroy(&coin1);
    EXPECT_EQ(engine.FindWithTag("CoinTrack"), &coin2);
    engine.Destroy(&camera);
    EXPECT_EQ(engine.FindWithTag("MainCamera"), nullptr);
}

}  // namespace
