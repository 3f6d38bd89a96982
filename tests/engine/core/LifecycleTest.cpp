// Behaviour callbacks: their order over frames, activation changes, and when objects
// created or destroyed in the middle of a frame take part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FindObjects.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = EngineTest;

// TakeJournal empties the journal, so each check covers just what ran since the one before. A
// frame here holds exactly one FixedUpdate; another frame length or fixed step would change that
// and with it many journals in this file.
TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
    Make("A");
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable"));  // inside AddComponent
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Recorder* a = Make("A");
    Frames(1);
    TakeJournal();
    // Make runs B's Awake and OnEnable inside A's Update, so they stand between A.Update and
    // A.LateUpdate. B gets no LateUpdate in this frame because it has not started. The hook
    // removes itself last, or the next frame would create another B.
    a->hooks["Update"] = [this](Recorder& self) {
        Make("B");
        self.hooks.erase("Update");
    };
    Frames(1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                           "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, StartWaitsUntilTheBehaviourIsEnabled) {
    Recorder* a = Make("A");
    // Make has already run Awake and OnEnable, so switching off adds OnDisable at once; Start
    // stays pending through the frames that follow.
    a->SetEnabled(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    Frames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    a->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

// A behaviour that another one's Start enables starts in that same pass when it was created
// after it, and in the pass before Update (after the first FixedUpdate) when created before.
TEST_F(LifecycleTest, ABehaviourEnabledByAStartStartsInCreationOrder) {
    Recorder* early = Make("Early");
    Recorder* enabler = Make("Enabler");
    Recorder* late = Make("Late");
    early->SetEnabled(false);
    late->SetEnabled(false);
    // When Enabler's Start runs, the pass has already gone by Early but not yet reached Late.
    // Early therefore misses this frame's FixedUpdate yet gets its Update and LateUpdate.
    enabler->hooks["Start"] = [early, late](Recorder&) {
        early->SetEnabled(true);
        late->SetEnabled(true);
    };
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Enabler.Start", "Early.OnEnable", "Late.OnEnable", "Late.Start", "Enabler.FixedUpdate",
                            "Late.FixedUpdate", "Early.Start", "Early.Update", "Enabler.Update", "Late.Update",
                            "Early.LateUpdate", "Enabler.LateUpdate", "Late.LateUpdate"));
}

// Objects switched on from FixedUpdate, Update or LateUpdate start at the next pass: before
// that frame's Update, or before the next frame's first FixedUpdate.
TEST_F(LifecycleTest, AnObjectSwitchedOnDuringAFrameStartsAtTheNextPass) {
    Recorder* a = Make("A");
    Recorder* fromFixed = MakeDormant("FromFixed");
    Recorder* fromLate = MakeDormant("FromLate");
    Frames(1);
    a->hooks["FixedUpdate"] = [fromFixed](Recorder& self) {
        fromFixed->gameObject().SetActive(true);
        self.hooks.erase("FixedUpdate");
    };
    // FromLate is awake and enabled within this LateUpdate but has no LateUpdate of its own in the
    // frame, since it has not started. FromFixed, started before Update, does get one.
    a->hooks["LateUpdate"] = [fromLate](Recorder& self) {
        fromLate->gameObject().SetActive(true);
        self.hooks.erase("LateUpdate");
    };
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.FixedUpdate", "FromFixed.Awake", "FromFixed.OnEnable", "FromFixed.Start",
                                           "A.Update", "FromFixed.Update", "A.LateUpdate", "FromLate.Awake",
                                           "FromLate.OnEnable", "FromFixed.LateUpdate"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("FromLate.Start", "A.FixedUpdate", "FromFixed.FixedUpdate",
                                           "FromLate.FixedUpdate", "A.Update", "FromFixed.Update", "FromLate.Update",
                                           "A.LateUpdate", "FromFixed.LateUpdate", "FromLate.LateUpdate"));
}

TEST_F(LifecycleTest, AwakeWaitsForAnInactiveObjectAndRunsEvenWhenDisabled) {
    Recorder* a = MakeDormant("A");
    // Neither the component nor its object is on now, and no callback has run. Activating the
    // object is enough for Awake; OnEnable needs both the object active and the component enabled,
    // so it waits for SetEnabled below.
    a->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    a->gameObject().SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake"));
    a->SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable"));
}

TEST_F(LifecycleTest, DeactivationCascadesToChildren) {
    Recorder* parent = Make("P");
    Recorder* child = Make("C", &parent->transform());
    Recorder* grandchild = Make("G", &child->transform());
    Frames(1);
    TakeJournal();

    // Switches the whole branch off, parents before children. The children's own flags stay as
    // they were: activeSelf() is still true while activeInHierarchy() is false.
    parent->gameObject().SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable"));
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    Frames(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // A child switched off on its own stays off when the parent comes back.
    child->gameObject().SetActive(false);
    // C was switched off while already inactive through P, which logged nothing but changed its
    // own flag. That flag now stops the activation at C, so G below it stays off too, although its
    // own flag is still on.
    parent->gameObject().SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnEnable"));
    EXPECT_FALSE(grandchild->gameObject().activeInHierarchy());
    child->gameObject().SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("C.OnEnable", "G.OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    Recorder* a = Make("A");
    Recorder* off = MakeDormant("Off");
    TakeJournal();
    // Activity follows the hierarchy, so a change of parent alone disables A; moving it back to
    // the top with nullptr enables it again, with no second Awake.
    a->transform().SetParent(&off->transform());
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable"));
    a->transform().SetParent(nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable"));
}

TEST_F(LifecycleTest, LifecycleEventsArriveAtTheStartOfTheNextFrame) {
    Make("A");
    Frames(1);
    TakeJournal();
    engine.QueuePause(true);
    engine.QueueFocus(false);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Pause(true)", "A.Focus(false)", "A.FixedUpdate", "A.Update",
                                           "A.LateUpdate"));
    EXPECT_FALSE(engine.quitDelivered());
    engine.QueueQuit();
    Frames(1);
    EXPECT_EQ(TakeJournal().front(), "A.Quit");
    EXPECT_TRUE(engine.quitDelivered());
}

// --- Destroy -----------------------------------------------------------------------------

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Ref<GameObject> bObject = &b->gameObject();
    Ref<Recorder> bRef = b;
    Scene* scene = SceneManager::GetActiveScene();
    Frames(1);
    TakeJournal();

    std::size_t rootsInLateUpdate = 0;
    a->hooks["Update"] = [&](Recorder& self) {
        Object::Destroy(bObject);
        EXPECT_FALSE(bObject);  // reports itself destroyed at once
        EXPECT_FALSE(bRef);
        EXPECT_TRUE(bRef == nullptr);
        self.hooks.erase("Update");
    };
    // Reads the scene during the frame: B already counts as destroyed for Refs but is still one of
    // the two roots, and leaves the scene after LateUpdate.
    a->hooks["LateUpdate"] = [&](Recorder&) { rootsInLateUpdate = scene->rootCount(); };
    Frames(1);
    // B gets no Update after it was destroyed; it is removed after LateUpdate.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "A.LateUpdate",
                                           "B.OnDisable", "B.OnDestroy"));
    EXPECT_EQ(rootsInLateUpdate, 2u);
    EXPECT_EQ(scene->rootCount(), 1u);
    EXPECT_EQ(bObject.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledSeconds) {
    Recorder* a = Make("A");
    Ref<GameObject> object = &a->gameObject();
    Object::Destroy(object, 0.1f);
    // A frame is 0.02 s here, so four frames reach 0.08 s and the fifth reaches the 0.1 s delay.
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_TRUE(object) << "frame " << frame;
    }
    Frames(1);  // time reaches 0.1 s
    EXPECT_FALSE(object);

    // Scaled time: nothing happens while the game is paused.
    Recorder* c = Make("C");
    Ref<GameObject> other = &c->gameObject();
    Object::Destroy(other, 0.05f);
    // With a scale of 0 the ten frames add no scaled time, so the 0.05 s delay does not move on.
    // Once the scale is back at 1, three frames give 0.06 s and pass it.
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_TRUE(other);
    Time::SetTimeScale(1.0f);
    Frames(3);
    EXPECT_FALSE(other);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    Recorder* parent = Make("P");
    Recorder* child = Make("C", &parent->transform());
    Ref<Recorder> childRef = child;
    Frames(1);
    TakeJournal();
    Object::Destroy(&parent->gameObject());
    // The child counts as destroyed at once, although Destroy was given just the parent. At the
    // end of the frame P runs both of its callbacks before C runs its own.
    EXPECT_FALSE(childRef);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyInsideCallbacks) {
    // Destroy self in Update, another object in OnDestroy, and an object in its own Awake.
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Ref<GameObject> bObject = &b->gameObject();
    Frames(1);
    TakeJournal();
    a->hooks["Update"] = [](Recorder& self) { Object::Destroy(&self.gameObject()); };
    // Runs in the removal step after LateUpdate. An object destroyed during that step is still
    // handled in it, so B goes in the same frame as A.
    a->hooks["OnDestroy"] = [bObject](Recorder&) { Object::Destroy(bObject); };
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                           "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.OnDisable",
                                           "B.OnDestroy"));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0u);

    Recorder* c = MakeDormant("C");
    // The hook needs a dormant object, since Make would run Awake before it could be set.
    // Destroyed in its Awake, C is not enabled any more, so there is no OnEnable and no OnDisable,
    // but OnDestroy still pairs with the Awake that ran.
    c->hooks["Awake"] = [](Recorder& self) { Object::Destroy(&self.gameObject()); };
    Ref<Recorder> cRef = c;
    c->gameObject().SetActive(true);
    EXPECT_FALSE(cRef);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("C.Awake", "C.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Recorder* a = Make("A");
    Marker* marker = a->gameObject().AddComponent<Marker>();
    Ref<Marker> markerRef = marker;
    Frames(1);
    TakeJournal();
    // Destroys the component, not its object. Lookup passes over it from now on, but the memory
    // stays until the end of the frame, which is why a may still be used in the lines below.
    Object::Destroy(a);
    EXPECT_EQ(a->gameObject().GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a->gameObject().GetComponent<Marker>(), marker);
    GameObject* object = &a->gameObject();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(object->componentCount(), 1u);
    EXPECT_TRUE(markerRef);
}

TEST_F(LifecycleTest, ManyObjectsDestroyedAndCreatedWhileIterating) {
    // Each Update destroys the next object and creates a new one; nothing freed is touched.
    std::vector<Recorder*> all;
    for (int i = 0; i < 20; ++i) all.push_back(Make("R" + std::to_string(i)));
    for (int i = 0; i + 1 < 20; ++i) {
        // In the first frame R0 destroys R1 before R1 has its Update, so R2 is the next to run and
        // destroys R3, and so on; the ten even ones survive and each adds a New. In the other two
        // frames their Refs are empty, so Destroy gets an empty Ref, and ten more objects join
        // each time.
        Ref<GameObject> next = &all[static_cast<std::size_t>(i) + 1]->gameObject();
        all[static_cast<std::size_t>(i)]->hooks["Update"] = [this, next](Recorder&) {
            Object::Destroy(next);
            Make("New");
        };
    }
    Frames(3);
    TakeJournal();
    EXPECT_GT(SceneManager::GetActiveScene()->rootCount(), 0u);
}

TEST_F(LifecycleTest, EngineTeardownDestroysEverything) {
    {
        Engine* e = &engine;
        ASSERT_EQ(Engine::Current(), e);
    }
    Make("A");
    Frames(1);
    TakeJournal();
    // Reset destroys at once, without a frame. The frame count starts again at 0, and there is an
    // active scene afterwards, with no roots.
    engine.Reset();
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0u);
}

// --- Component lookup --------------------------------------------------------------------

TEST_F(LifecycleTest, GetComponentInParentLooksAtSelfFirstThenUp) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    // Markers are added from the top down, so each new one is nearer to the leaf and takes over
    // the answer.
    Marker* rootMarker = root->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), rootMarker);
    Marker* midMarker = mid->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), midMarker);
    Marker* leafMarker = leaf->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leafMarker);

    // Inactive objects are passed over unless asked for.
    leaf->SetActive(false);
    // The leaf itself is inactive and so is skipped even as the starting point. GetComponent below
    // takes no notice of activity.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), midMarker);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(true), leafMarker);
    EXPECT_EQ(leaf->GetComponent<Marker>(), leafMarker);
}

TEST_F(LifecycleTest, GetComponentsInChildrenIsDepthFirstAndSkipsInactive) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", &root->transform());
    GameObject* a1 = GameObject::Create("A1", &a->transform());
    GameObject* b = GameObject::Create("B", &root->transform());
    for (GameObject* go : {root, a, a1, b}) go->AddComponent<Marker>()->value = static_cast<int>(go->name().size());
    a1->GetComponent<Marker>()->value = 11;
    b->GetComponent<Marker>()->value = 22;
    a->GetComponent<Marker>()->value = 1;
    root->GetComponent<Marker>()->value = 0;

    std::vector<int> values;
    for (Marker* m : root->GetComponentsInChildren<Marker>()) values.push_back(m->value);
    // A1 comes before B because a branch is finished before its sibling; going level by level
    // would give 0, 1, 22, 11.
    EXPECT_THAT(values, ElementsAre(0, 1, 11, 22));

    a->SetActive(false);
    values.clear();
    for (Marker* m : root->GetComponentsInChildren<Marker>()) values.push_back(m->value);
    EXPECT_THAT(values, ElementsAre(0, 22));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 4u);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->value, 0);
    // Transform::Find walks through the inactive A, unlike the default component lookups above.
    EXPECT_EQ(root->transform().Find("A/A1")->GetComponent<Marker>()->value, 11);
}

TEST_F(LifecycleTest, FindByPathAndTag) {
    GameObject* sand = GameObject::Create("Sand");
    GameObject* shazi = GameObject::Create("shazi", &sand->transform());
    shazi->SetTag("N2");
    EXPECT_EQ(sand->transform().Find("shazi"), &shazi->transform());
    EXPECT_EQ(GameObject::Find("Sand/shazi"), shazi);
    EXPECT_EQ(GameObject::Find("shazi"), shazi);
    EXPECT_EQ(GameObject::Find("Sand/none"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("N2"), shazi);
    shazi->SetActive(false);
    EXPECT_EQ(GameObject::Find("Sand/shazi"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("N2"), nullptr);
    // Inactive objects are hidden from the global lookups but stay in the hierarchy, where the
    // transform still reaches them.
    EXPECT_EQ(sand->transform().GetChild(0), &shazi->transform());

    Marker* marker = shazi->AddComponent<Marker>();
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);  // inactive
    EXPECT_EQ(FindObjectOfType<Marker>(true), marker);
    shazi->SetActive(true);
    GameObject* kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    Marker* second = kept->AddComponent<Marker>();
    // The kept object is found along with the one in the scene. Comparing vectors also fixes the
    // order of the result.
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{marker, second}));
    Object::Destroy(marker);
    // The destroyed marker is passed over at once, before a frame has removed it.
    EXPECT_EQ(FindObjectOfType<Marker>(), second);
}

TEST_F(LifecycleTest, RefsConvertAndNeverDangle) {
    Recorder* a = Make("A");
    Ref<Recorder> derived = a;
    Ref<Behaviour> base = derived;
    Ref<Component> any = base;
    EXPECT_EQ(base.get(), a);
    EXPECT_TRUE(any == a);
    Object::Destroy(&a->gameObject());
    Frames(1);  // freed now
    EXPECT_FALSE(derived);
    EXPECT_FALSE(base);
    EXPECT_EQ(any.get(), nullptr);
    // Empty Refs of different types compare equal, just as two null pointers do.
    EXPECT_TRUE(derived == base);
}

}  // namespace
}  // namespace engine::test
