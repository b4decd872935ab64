/*
 * Exercises the two kinds of single instance in a running engine: one that ends with its scene,
 * and a persistent one that lives in the surviving scene. The tests load and reload scenes, then
 * ask for the instance again to see whether it was found, created or kept. Loads are followed by a
 * frame before the result is checked. Ref handles show whether an old object still exists, which a
 * raw pointer could not do once the object is gone.
 */
#include <gtest/gtest.h>

#include "game_core/singletons/singleton.h"
#include "platform/engine.h"
#include "platform/scene/hook_recorder.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_loader.h"

namespace {

using np::GameObject;
using np::Ref;

class Till : public GameLoop::Singleton<Till> {
public:
    // Marks one particular instance: a newly made one starts at 0.
    int coins = 0;
};

class CustomerQueue : public GameLoop::SingletonPersistent<CustomerQueue> {
public:
    int handedOut = 0;
    // Counts OnSingletonAwake calls, so a repeated awakening of the surviving instance would show.
    int singletonAwakenings = 0;

protected:
    void OnSingletonAwake() override { ++singletonAwakenings; }
};

// A face the lower parts see and the single instance that is it, as the game hub and the
// level controller are.
class TillFace : public GameLoop::Singleton<TillFace> {
public:
    virtual int Count() const = 0;
};

// The second template argument ties this class to its face, so TillFace::InstanceIfAny() can
// return a CornerTill.
class CornerTill : public GameLoop::Singleton<CornerTill, TillFace> {
public:
    int Count() const override { return 7; }
};

class SingletonTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // engine.
    np::testing::HookLog log;  // outlives the engine, whose shutdown still logs hooks
    np::Engine engine;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    // Loads a registered scene, runs a frame and confirms that it became active. The name must be
    // registered first. An ASSERT here leaves only this helper, so the calling test carries on
    // after a failure.
    void Load(const std::string& name) {
        ASSERT_TRUE(engine.scenes().LoadScene(name));
        Frames(1);
        ASSERT_EQ(engine.scenes().activeSceneName(), name);
    }
};

TEST_F(SingletonTest, InstanceReturnsTheOneAlreadyInTheScene) {
    GameObject& counter = engine.CreateObject("Counter");
    Till* placed = counter.AddComponent<Till>();
    // The placed component must be returned as it is. The object count at the end shows that no
    // second one was created beside it.
    EXPECT_EQ(Till::Instance(), placed);
    EXPECT_EQ(Till::InstanceIfAny(), placed);
    EXPECT_FALSE(counter.hidden());
    EXPECT_EQ(engine.FindObjectsOfType<Till>().size(), 1u);
}

TEST_F(SingletonTest, InstanceCreatesAHiddenOneWhenThereIsNone) {
    // Has to come before Instance(), which would create the object and hide what this check is
    // for.
    EXPECT_EQ(Till::InstanceIfAny(), nullptr) << "asking without creating makes nothing";
    Till* made = Till::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->gameObject().hidden());
    EXPECT_EQ(&made->gameObject().scene(), &engine.activeScene());
    // A non-default value proves that the later calls return this same object and not a new one
    // with 0 coins.
    made->coins = 12;
    EXPECT_EQ(Till::Instance(), made);
    EXPECT_EQ(Till::Instance()->coins, 12);
    EXPECT_EQ(engine.FindObjectsOfType<Till>().size(), 1u);
}

TEST_F(SingletonTest, InstanceEndsWithItsSceneAndIsFoundAfreshInTheNextOne) {
    // The builder runs on every load of the scene, so each reload brings a new Till with 0 coins.
    engine.scenes().Register("Gameplay", {[](np::Engine& e, np::Scene&) {
                                 e.CreateObject("Counter").AddComponent<Till>();
                             }});
    engine.scenes().Register("MainMenu", {});
    Load("Gameplay");
    // The handle turns false when its object is destroyed, so it can be tested after the reload.
    Ref<Till> first(Till::Instance());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->gameObject().hidden());
    first->coins = 30;

    engine.scenes().ReloadActiveScene();
    Frames(1);
    EXPECT_FALSE(first);
    Till* second = Till::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->gameObject().hidden()) << "the reloaded scene's own instance is found";
    EXPECT_EQ(&second->gameObject().scene(), &engine.activeScene());
    // The 30 coins belonged to the destroyed instance; 0 shows that nothing was carried over.
    EXPECT_EQ(second->coins, 0);

    // A made-up one ends with its scene too.
    Load("MainMenu");
    // This scene was registered without a builder, so the call has to create a hidden Till.
    Till* made = Till::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->gameObject().hidden());
    Ref<Till> madeRef(made);
    Load("Gameplay");
    EXPECT_FALSE(madeRef);
    // Gameplay brings its own Till again, and that visible one must be found in place of the
    // hidden one that ended.
    EXPECT_FALSE(Till::Instance()->gameObject().hidden());
}

TEST_F(SingletonTest, PersistentInstanceIsCreatedInTheSurvivingSceneAndOutlivesSceneLoads) {
    engine.scenes().Register("Gameplay", {});
    EXPECT_EQ(CustomerQueue::InstanceIfAny(), nullptr);
    // Created before any scene is loaded, so the instance has to survive both a load and a reload
    // below.
    CustomerQueue* queue = CustomerQueue::Instance();
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->gameObject().hidden());
    EXPECT_EQ(&queue->gameObject().scene(), &engine.persistentScene());
    queue->handedOut = 4;
    Ref<CustomerQueue> ref(queue);

    Load("Gameplay");
    engine.scenes().ReloadActiveScene();
    Frames(1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(CustomerQueue::Instance(), queue);
    EXPECT_EQ(queue->handedOut, 4);
    // One awakening in total: neither the scene changes nor the repeated Instance() calls trigger
    // it again.
    EXPECT_EQ(queue->singletonAwakenings, 1);
}

TEST_F(SingletonTest, SecondCopyArrivingWithAReloadedSceneDestroysItselfAndTheFirstKeepsItsState) {
    // The recorder sits on the same object as the queue, which lets the test see what happens to
    // the rest of the object when a duplicate queue appears.
    engine.scenes().Register("Gameplay", {[this](np::Engine& e, np::Scene&) {
                                  GameObject& holder = e.CreateObject("Level generator");
                                  holder.AddComponent<CustomerQueue>();
                                  holder.AddComponent<np::testing::HookRecorder>(log, "Holder");
                              }});
    Load("Gameplay");
    CustomerQueue* first = CustomerQueue::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject().scene(), &engine.persistentScene()) << "the first moves to the surviving scene";
    EXPECT_FALSE(first->gameObject().hidden());
    // The reload builds a second queue with 0, so a 9 afterwards proves that the earlier one won.
    first->handedOut = 9;
    Ref<CustomerQueue> firstRef(first);

    engine.scenes().ReloadActiveScene();
    Frames(1);
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(CustomerQueue::Instance(), first);
    EXPECT_EQ(first->handedOut, 9);
    EXPECT_EQ(first->singletonAwakenings, 1);
    EXPECT_EQ(engine.FindObjectsOfType<CustomerQueue>(true).size(), 1u);
    // The copy took its whole object with it, other components included.
    const auto holders = engine.FindObjectsOfType<np::testing::HookRecorder>(true);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(&holders[0]->gameObject(), &first->gameObject());
    EXPECT_EQ(engine.Find("Level generator"), &first->gameObject());
    // Drops the entries from loading and reloading, so the count covers exactly one frame. A
    // leftover copy would also log an update and make it 2.
    log.clear();
    Frames(1);
    EXPECT_EQ(np::testing::CountOf(log, "Holder.Update"), 1);
}

// The remembered instance must not outlast its engine. Inside the block the calls use the newer
// engine, and once that is destroyed they must return to the fixture's engine.
TEST_F(SingletonTest, SingleInstancesOfAnEarlierEngineAreNotReused) {
    Ref<Till> old;
    {
        np::Engine earlier;
        old = Till::Instance();
        ASSERT_TRUE(old);
        ASSERT_NE(CustomerQueue::Instance(), nullptr);
    }
    EXPECT_FALSE(old);
    // Checks that the persistent instance was forgotten too, without creating a new one.
    EXPECT_EQ(CustomerQueue::InstanceIfAny(), nullptr);
    ASSERT_NE(Till::Instance(), nullptr);
    EXPECT_EQ(&Till::Instance()->gameObject().scene(), &engine.activeScene());
}

// TillFace is abstract, so asking through it can only find an existing CornerTill. The lookup must
// give the same object as the concrete class, both before and after a reload.
TEST_F(SingletonTest, AFaceFindsTheInstanceThatIsItAndFollowsItIntoTheNextScene) {
    engine.scenes().Register("Gameplay", {[](np::Engine& e, np::Scene&) {
                                 e.CreateObject("Till").AddComponent<CornerTill>();
                             }});
    EXPECT_EQ(TillFace::InstanceIfAny(), nullptr) << "a face alone is never made";
    Load("Gameplay");
    Ref<CornerTill> first(CornerTill::Instance());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->gameObject().hidden()) << "the scene's own instance, not a made one";
    // Asking here also makes the face remember the first instance, which sets up the check after
    // the reload.
    ASSERT_EQ(TillFace::InstanceIfAny(), first.get());
    EXPECT_EQ(TillFace::InstanceIfAny()->Count(), 7);

    engine.scenes().ReloadActiveScene();
    Frames(1);
    EXPECT_FALSE(first);
    CornerTill* second = CornerTill::InstanceIfAny();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TillFace::InstanceIfAny(), second) << "the face's remembered instance ended with its scene";
    EXPECT_EQ(engine.FindObjectsOfType<TillFace>().size(), 1u);
}

}  // namespace
