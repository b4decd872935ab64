// The active state every object keeps must always be what walking up the hierarchy says.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hook_recorder.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace {

using np::GameObject;

// What activeInHierarchy must read: the object and every parent switched on, not destroyed.
bool WalkedActive(const GameObject& object) {
    // Tested before the switches, because a destroyed object must read inactive even if it and all
    // its parents are switched on.
    if (!object.IsAlive()) return false;
    for (const np::Transform* t = &object.transform(); t; t = t->parent()) {
        // The first pass tests the object itself, the later ones its parents up to the root, whose
        // null parent ends the walk. One switch that is off settles the answer.
        if (!t->gameObject().activeSelf()) return false;
    }
    return true;
}

// A small parlour: Root > Table > {Tray > {Brush, Pad}, Lamp}, and a Shelf beside it.
class ActiveStateTest : public ::testing::Test {
protected:
    ActiveStateTest() {
        root = &engine.CreateObject("Root");
        table = &Under(*root, "Table");
        tray = &Under(*table, "Tray");
        brush = &Under(*tray, "Brush");
        pad = &Under(*tray, "Pad");
        lamp = &Under(*table, "Lamp");
        shelf = &engine.CreateObject("Shelf");
        // refs copies this order, and a test picks the tray out as refs[2], so a new object
        // belongs at the end.
        all = {root, table, tray, brush, pad, lamp, shelf};
        refs.assign(all.begin(), all.end());
    }

    GameObject& Under(GameObject& parent, const std::string& name) {
        GameObject& object = engine.CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        return object;
    }

    // Members are destroyed in reverse order of declaration, so log has to stay above engine.
    np::testing::HookLog log;  // outlives the engine, whose shutdown still runs hooks
    np::Engine engine;
    GameObject* root = nullptr;
    GameObject* table = nullptr;
    GameObject* tray = nullptr;
    GameObject* brush = nullptr;
    GameObject* pad = nullptr;
    GameObject* lamp = nullptr;
    GameObject* shelf = nullptr;
    // Plain pointers, fit only for tests that destroy nothing; refs holds the same objects but
    // reads null once one is gone.
    std::vector<GameObject*> all;
    std::vector<np::Ref<GameObject>> refs;
};

TEST_F(ActiveStateTest, FollowsEveryChangeOfTheHierarchy) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Each step starts from the hierarchy the one before it left, so their order matters. The
    // brush, for instance, is switched off in the third step and never on again, and the pad sits
    // under the shelf from the fifth, which is why it does not go with the tray.
    const std::vector<Step> steps = {
        {"deactivate a parent", [&] { tray->SetActive(false); }},
        {"reactivate it", [&] { tray->SetActive(true); }},
        {"deactivate a child, then its grandparent", [&] { brush->SetActive(false), table->SetActive(false); }},
        {"reactivate the grandparent: the child stays off", [&] { table->SetActive(true); }},
        {"reparent under an inactive parent", [&] { shelf->SetActive(false), pad->transform().SetParent(&shelf->transform()); }},
        {"move a whole subtree under it", [&] { tray->transform().SetParent(&shelf->transform()); }},
        {"switch that parent on", [&] { shelf->SetActive(true); }},
        {"make it a root again", [&] { tray->transform().SetParent(nullptr); }},
        {"deactivate the root of a deep tree", [&] { root->SetActive(false); }},
        {"move a child out of the inactive tree", [&] { lamp->transform().SetParent(&shelf->transform()); }},
        {"reactivate the root", [&] { root->SetActive(true); }},
        {"switch off an object that is already hidden by its parent", [&] { table->SetActive(false), table->SetActive(false); }},
        {"destroy a parent: its children read inactive", [&] { engine.Destroy(tray); }},
        {"destroy under an inactive parent", [&] { engine.Destroy(table); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Every surviving object is compared after every step, not just those the step touched, so
        // a stale state is reported at the change that caused it.
        for (const np::Ref<GameObject>& ref : refs) {
            if (GameObject* o = ref.get()) {
                EXPECT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << "after \"" << step.what << "\": " << o->name();
            }
        }
    }
    EXPECT_FALSE(refs[2]) << "the tray was destroyed";
    EXPECT_TRUE(shelf->activeInHierarchy());
    EXPECT_TRUE(lamp->activeInHierarchy()) << "moved to the shelf before the table went";
}

TEST_F(ActiveStateTest, HooksSeeTheWholeSubtreeAlreadyChanged) {
    // A child's OnDisable (run while its parent is being switched off) and an OnEnable that
    // looks down the tree must read the new state everywhere, parent and siblings included.
    std::map<std::string, bool> seen;
    // The recorder sits on the brush while the table is what gets switched, so its hooks run
    // because of a change two levels up.
    auto* recorder = brush->AddComponent<np::testing::HookRecorder>(log, "Brush");
    recorder->actions["OnDisable"] = [&](np::testing::HookRecorder&) {
        seen["tray on disable"] = tray->activeInHierarchy();
        // The pad was added to the tray after the brush. If states were updated one object at a
        // time between hooks, it could still read active here.
        seen["pad on disable"] = pad->activeInHierarchy();
    };
    recorder->actions["OnEnable"] = [&](np::testing::HookRecorder&) {
        seen["pad on enable"] = pad->activeInHierarchy();
    };
    table->SetActive(false);
    // at() throws for a missing key, so a hook that did not run fails the test; operator[] would
    // give false and let these checks pass.
    EXPECT_FALSE(seen.at("tray on disable"));
    EXPECT_FALSE(seen.at("pad on disable"));
    table->SetActive(true);
    EXPECT_TRUE(seen.at("pad on enable"));

    // A hook that reparents a sibling under an inactive object while the tree switches on.
    recorder->actions["OnEnable"] = [&](np::testing::HookRecorder&) {
        // This pulls the pad out of the tray while the tray is still being switched on. The pad
        // must end up following the shelf, not the change already under way.
        shelf->SetActive(false);
        pad->transform().SetParent(&shelf->transform());
    };
    // Switched off first so that the next call is a real change and runs OnEnable.
    tray->SetActive(false);
    tray->SetActive(true);
    for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << o->name();
    EXPECT_FALSE(pad->activeInHierarchy());
    // The OnDisable action writes to seen, a local that is gone by the time the fixture destroys
    // the engine.
    recorder->actions.clear();  // the engine's shutdown runs the hooks again
}

TEST_F(ActiveStateTest, ObjectsBuiltWithTheLifecycleHeldAreRightWhenItResumes) {
    GameObject* built = nullptr;
    const np::ObjectTemplate tmpl{"Card", [&](GameObject& card) {
                                      GameObject& face = np::testing::AddChild(engine, card, "Face");
                                      // Switched off before Print is added, so Print joins a
                                      // parent that is already inactive.
                                      face.SetActive(false);
                                      // Instantiate returns only the card, so the grandchild's
                                      // address is carried out through this captured pointer.
                                      built = &np::testing::AddChild(engine, face, "Print");
                                  }};
    GameObject* card = engine.Instantiate(tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0), &lamp->transform());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeInHierarchy());
    // Print's own switch was never touched; it is inactive only because of Face.
    EXPECT_FALSE(built->activeInHierarchy());
    lamp->SetActive(false);
    EXPECT_FALSE(card->activeInHierarchy());
    // Leaving Face for the active shelf is enough to make Print active, with no SetActive call of
    // its own, even though the lamp it came from is now off.
    built->transform().SetParent(&shelf->transform());
    EXPECT_TRUE(built->activeInHierarchy());
}

}  // namespace
