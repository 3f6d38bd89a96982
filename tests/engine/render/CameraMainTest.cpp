// Camera::main picks the same camera a walk over every object of the loaded scenes would:
// the first enabled camera tagged MainCamera in hierarchy order, else the first enabled
// one; cameras on inactive objects, disabled or destroyed ones are passed over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// The plain walk, as a reference.
Camera* WalkForMain() {
    // The first enabled camera is only a fallback, so the loop has to run on past it: a tagged
    // camera later in the order still wins. With Plain and then Main, first holds Plain but Main
    // is returned. With no enabled camera the result stays null.
    Camera* first = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        // Only the component's own switch is tested here. For inactive objects the walk leans on
        // FindObjectsOfType to leave them out, or Hidden would be returned in its case.
        if (!c->enabled) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Camera* AddCamera(const char* name, Transform* parent = nullptr, const char* tag = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    if (tag) go->SetTag(tag);
    return go->AddComponent<Camera>();
}

TEST(CameraMainTest, PicksWhatAWalkOverTheScenesPicks) {
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* expected;  // the chosen camera's object, or "" for none
    };
    const Case cases[] = {
        {"no camera", [] { GameObject::Create("Empty"); }, ""},
        {"one camera", [] { AddCamera("Only"); }, "Only"},
        {"the first of two untagged", [] { AddCamera("A"); AddCamera("B"); }, "A"},
        {"a tagged one after an untagged one", [] { AddCamera("Plain"); AddCamera("Main", nullptr, "MainCamera"); },
         "Main"},
        {"the first of two tagged",
         [] {
             AddCamera("Plain");
             AddCamera("Main1", nullptr, "MainCamera");
             AddCamera("Main2", nullptr, "MainCamera");
         },
         "Main1"},
        {"a disabled tagged one is passed over",
         [] {
             AddCamera("Plain");
             AddCamera("Off", nullptr, "MainCamera")->enabled = false;
         },
         "Plain"},
        {"a camera on an inactive object is passed over",
         [] {
             AddCamera("Hidden", nullptr, "MainCamera")->gameObject().SetActive(false);
             AddCamera("Shown");
         },
         "Shown"},
        {"deep in a tree before a later root",
         [] {
             GameObject* rig = GameObject::Create("Rig");
             GameObject* arm = GameObject::Create("Arm", &rig->transform());
             // Late is created before Deep, but Rig comes before Late among the roots, so a
             // depth-first walk meets Deep first.
             AddCamera("Late");
             AddCamera("Deep", &arm->transform());
         },
         "Deep"},
        {"a child placed before its sibling",
         [] {
             GameObject* rig = GameObject::Create("Rig");
             AddCamera("Second", &rig->transform());
             AddCamera("First", &rig->transform())->transform().SetAsFirstSibling();
         },
         "First"},
        {"the active scene before the objects kept across loads",
         [] {
             // Kept is created first and still loses, so the order of the scenes counts here, not
             // that of creation.
             Camera* kept = AddCamera("Kept");
             Object::DontDestroyOnLoad(&kept->gameObject());
             AddCamera("Here");
         },
         "Here"},
        {"a tagged kept one over an untagged one here",
         [] {
             Camera* kept = AddCamera("KeptMain", nullptr, "MainCamera");
             Object::DontDestroyOnLoad(&kept->gameObject());
             AddCamera("Here");
         },
         "KeptMain"},
        {"a destroyed camera is passed over",
         [] {
             AddCamera("Plain");
             Camera* gone = AddCamera("Gone", nullptr, "MainCamera");
             Object::Destroy(gone);
         },
         "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built before the case's objects, and anew for each case, so that cameras of an earlier
        // case can't be picked in a later one.
        Engine engine;
        c.build();
        Camera* reference = WalkForMain();
        Camera* chosen = Camera::main();
        // Agreement alone would pass if both lookups were wrong in the same way; the expected name
        // on the next line pins the answer.
        EXPECT_EQ(chosen, reference);
        EXPECT_EQ(chosen ? chosen->gameObject().name() : std::string(), c.expected);
        engine.Frame(0.0);  // destroyed ones go
        // The walk is done again instead of reusing reference, because the frame removes objects
        // that were only marked as destroyed before it.
        EXPECT_EQ(Camera::main(), WalkForMain()) << "after the frame";
    }
}

}  // namespace
}  // namespace engine
