// Scenes from data files: synchronous and asynchronous loads, objects kept across loads,
// templates loaded through Resources.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Checks scene loading by writing JSON files into a directory made for the test, pointing
// Resources at it and asserting on what SceneManager builds from them. The fixture registers the
// component types those files name, so that a load can turn text into live behaviours. Recorder
// entries in the shared journal then show which callbacks ran and in what order. Holder gives the
// scenes a reference field and a template path field to fill. Files and registrations have to be
// in place before a load, so the fixture constructor prepares both, and tests add or overwrite
// files through Write first.
class Holder : public Behaviour {
public:
    Ref<GameObject> start;
    std::string keyTemplate;
};

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        // The process id keeps parallel test processes apart, and the counter separates the tests
        // inside one process, so no two share a directory.
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("roll_scene_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Prefabs");
        Resources::SetRoot(dir);
        // The strings are what the JSON gives as "type"; a scene naming a type that is not
        // registered here is refused.
        engine.components().Register<Recorder>("Recorder");
        engine.components().Register<Marker>("Marker").Field("value", &Marker::value);
        engine.components()
            .Register<Holder>("Holder")
            .Field("start", &Holder::start)
            .Field("keyTemplate", &Holder::keyTemplate);

        Write("Prefabs/Key", R"({"name": "Key", "components": [{"type": "Marker", "value": 5}]})");
        Write("scenes/Preload", R"({
            "objects": [{"name": "Core", "components": [{"type": "Recorder"}]}]
        })");
        // Two roots: GameControl, whose Holder refers to its own child by a path from the root
        // name, and a nested template that is renamed to Key0.
        Write("scenes/Demo0", R"({
            "settings": {"fog": [0.5, 0.6, 0.7]},
            "objects": [
                {"name": "GameControl", "components": [{"type": "Recorder"},
                    {"type": "Holder", "start": "GameControl/StartPoint", "keyTemplate": "Prefabs/Key"}],
                 "children": [{"name": "StartPoint", "position": [0, 0, 2]}]},
                {"template": "Prefabs/Key", "name": "Key0"}
            ]
        })");
    }

    ~SceneTest() override {
        // The resource root is set through a static call and outlives the fixture, so it is put
        // back before the directory goes.
        Resources::SetRoot(ROLL_DATA_DIR);
        // With an error code remove_all reports failure instead of throwing, which would end the
        // process from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a load right after it sees the whole text. An existing file is replaced.
        std::ofstream(dir / (path + ".json")) << text;
    }

    std::filesystem::path dir;
};

TEST_F(SceneTest, LoadSceneBuildsTheObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Demo0"));
    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene->name(), "Demo0");
    EXPECT_EQ(scene->settings()["fog"][1], 0.6);
    ASSERT_EQ(scene->rootCount(), 2u);
    // No frame has run, so Start is not there yet. Key0 adds no lines because its only component
    // is a Marker, which records nothing.
    EXPECT_THAT(TakeJournal(), ElementsAre("GameControl.Awake", "GameControl.OnEnable"));
    GameObject* control = GameObject::Find("GameControl");
    ASSERT_TRUE(control);
    Holder* holder = control->GetComponent<Holder>();
    EXPECT_EQ(holder->start.get(), GameObject::Find("GameControl/StartPoint"));
    // The value comes from Prefabs/Key.json, although the scene gave the object another name.
    EXPECT_EQ(scene->Find("Key0")->GetComponent<Marker>()->value, 5);

    // A template named by a field loads through Resources, once.
    auto key = Template::Load(holder->keyTemplate);
    ASSERT_TRUE(key);
    // Comparing shared pointers compares addresses, so this asks for the same template object, not
    // an equal one.
    EXPECT_EQ(Template::Load("Prefabs/Key"), key);
    GameObject* spawned = Object::Instantiate(key, holder->start->transform().position(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(spawned->transform().position(), glm::vec3(0, 0, 2));
}

TEST_F(SceneTest, LoadingAnotherSceneDestroysAllButTheKeptObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Preload"));
    Recorder* core = GameObject::Find("Core")->GetComponent<Recorder>();
    Object::DontDestroyOnLoad(&core->gameObject());
    Recorder* loose = Make("Loose");
    Ref<Recorder> looseRef = loose;
    // Gets Start of both objects over with, so the journal checked below holds only what the load
    // and the frame after it cause.
    Frames(1);
    TakeJournal();

    ASSERT_TRUE(SceneManager::LoadScene("Demo0"));
    EXPECT_FALSE(looseRef);  // reports destroyed at once
    EXPECT_EQ(GameObject::Find("Loose"), nullptr);
    Frames(1);
    // The first two lines come from the load, the others from one frame of one fixed step. Core
    // has no second Awake or Start because it was kept. Loose gets no update any more, yet its
    // OnDisable and OnDestroy arrive only after LateUpdate.
    EXPECT_THAT(TakeJournal(), ElementsAre("GameControl.Awake", "GameControl.OnEnable", "GameControl.Start",
                                           "Core.FixedUpdate", "GameControl.FixedUpdate", "Core.Update",
                                           "GameControl.Update", "Core.LateUpdate", "GameControl.LateUpdate",
                                           "Loose.OnDisable", "Loose.OnDestroy"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Demo0");
    EXPECT_EQ(SceneManager::GetDontDestroyOnLoadScene()->rootCount(), 1u);
    EXPECT_EQ(GameObject::Find("Core"), &core->gameObject());

    // Only root objects can be kept.
    LogCapture log;
    // StartPoint is a child of GameControl, so the call is refused with a warning.
    Object::DontDestroyOnLoad(GameObject::Find("GameControl/StartPoint"));
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
}

TEST_F(SceneTest, AsyncLoadRisesToNineTenthsThenWaitsForActivation) {
    ASSERT_TRUE(SceneManager::LoadScene("Preload"));
    std::vector<std::string> loaded;
    // Added after Preload is in, so the list holds Demo0 alone.
    SceneManager::AddSceneLoadedListener([&loaded](Scene& s) { loaded.push_back(s.name()); });

    auto op = SceneManager::LoadSceneAsync("Demo0");
    ASSERT_TRUE(op);
    // Has to be cleared before the frames run; otherwise the second frame would activate the
    // scene.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Preload");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Demo0");
    EXPECT_THAT(loaded, ElementsAre("Demo0"));
    EXPECT_EQ(GameObject::Find("Core"), nullptr);  // not kept: removed with the old scene
}

TEST_F(SceneTest, AsyncLoadWithActivationAllowedTakesTwoFrames) {
    auto op = SceneManager::LoadSceneAsync("Demo0");
    ASSERT_TRUE(op);
    Frames(1);
    EXPECT_FALSE(op->isDone());
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(GameObject::Find("GameControl"));
}

// Fixed steps per frame of the scene's GameControl, over `frames` frames of 1/45 s.
std::vector<int> StepsPerFrame(Engine& engine, int frames) {
    std::vector<int> steps;
    for (int f = 0; f < frames; ++f) {
        TakeJournal();
        engine.Frame(1.0 / 45);
        int n = 0;
        // Counts one object's lines only; the journal was emptied before the frame, so n belongs
        // to this frame.
        for (const std::string& line : TakeJournal()) n += line == "GameControl.FixedUpdate" ? 1 : 0;
        steps.push_back(n);
    }
    return steps;
}

TEST_F(SceneTest, AScenesFixedStepsFallBetweenFramesTheSameHoweverManyFramesItsLoadingTook) {
    // 1/45 s frames and 0.02 s steps: a frame now and then holds two steps. The frames before
    // a scene comes in leave part of a step over; the new scene starts without it.
    std::vector<std::vector<int>> patterns;
    // Loading takes two more frames. With 4 before it, six frames leave 6 x 0.00222 = 0.0133 s
    // over; carried along, that would move the first double step from the ninth frame to the
    // third.
    for (int framesBefore : {0, 4, 7}) {
        SCOPED_TRACE(framesBefore);
        ASSERT_TRUE(SceneManager::LoadScene("Preload"));
        for (int f = 0; f < framesBefore; ++f) engine.Frame(1.0 / 45);
        auto op = SceneManager::LoadSceneAsync("Demo0");
        ASSERT_TRUE(op);
        while (!op->isDone()) engine.Frame(1.0 / 45);
        patterns.push_back(StepsPerFrame(engine, 18));
    }
    // Each frame of 0.02222 s leaves 0.00222 s over after one step. Nine frames make 0.2 s, which
    // is ten steps, so the ninth and the eighteenth frame hold two.
    EXPECT_EQ(patterns[0], (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(patterns[1], patterns[0]);
    EXPECT_EQ(patterns[2], patterns[0]);
}

TEST_F(SceneTest, BrokenOrMissingScenesLeaveTheCurrentOne) {
    ASSERT_TRUE(SceneManager::LoadScene("Preload"));
    // Valid JSON with an unregistered type, so the failure comes from building the template and
    // not from parsing the text.
    Write("scenes/Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(data/scenes/Broken.json: X/components[0] (Nope): unknown component type "Nope")"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(SceneManager: scene "Broken" could not be loaded)"));
    // A missing scene gives null at once, not an operation that would have to be polled.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Preload");
    EXPECT_TRUE(GameObject::Find("Core"));
}

// A scene's document is let go once its template is built: loading the scene again reads
// the file as it is now.
TEST_F(SceneTest, ASceneIsReadFromItsFileAtEachLoad) {
    ASSERT_TRUE(SceneManager::LoadScene("Preload"));
    EXPECT_TRUE(GameObject::Find("Core"));
    // Same name, new content. Templates differ here: loading one twice through Resources gives the
    // same object.
    Write("scenes/Preload", R"({"objects": [{"name": "Core2", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Preload"));
    EXPECT_TRUE(GameObject::Find("Core2"));
    EXPECT_FALSE(GameObject::Find("Core"));
}

TEST_F(SceneTest, SceneReferencesStartAtARootName) {
    // A refers to an object under B, which comes later in the file, so references cannot be
    // resolved while the objects are still being read one by one.
    Write("scenes/Refs", R"({"objects": [
        {"name": "A", "components": [{"type": "Holder", "start": "B/Child"}]},
        {"name": "B", "children": [{"name": "Child"}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Refs"));
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Holder>()->start.get(), GameObject::Find("B/Child"));

    // A path that leads nowhere fails the whole load; the field is not just left null.
    Write("scenes/BadRefs", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "start": "Child"}]}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("BadRefs"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(data/scenes/BadRefs.json: A/components[0] (Holder): field "start": no object at "Child")"));
}

}  // namespace
}  // namespace engine::test
