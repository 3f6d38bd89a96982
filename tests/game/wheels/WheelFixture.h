#pragma once
// Shared set-up of the wheel tests: an engine with a physics world (lanes 9-12 meet only
// themselves and layer 0), scripted input, the Core timer tick, one fixed step per frame,
// a temp data folder with tiny effect templates, known tuning values, a disabled
// GameControl whose fields the tests set by hand, a main camera, and wheels built in code
// (body, collider, model at child 0/0, name tag with text and two sprites).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/framework/Core.h"
#include "game/framework/Message.h"
#include "game/GameState.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/track/EndCollider.h"
#include "game/wheels/WheelAi.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game::test {

namespace fs = std::filesystem;

// Model scales of the test wheels.
inline const glm::vec3 kMinScale{1.0f, 1.0f, 1.0f};
inline const glm::vec3 kMaxScale{3.0f, 3.0f, 3.0f};

// Every payload of one bus message, in order.
struct BusLog {
    std::vector<Payload> got;
    void On(const Payload& payload) { got.push_back(payload); }
};

// Every trace entry of one kind, in order (seen through a trace listener).
class TraceLog {
public:
    explicit TraceLog(std::string kind) : kind_(std::move(kind)) {
        id_ = engine::Trace::AddListener([this](std::string_view entryKind, const engine::TraceFields& fields) {
            if (entryKind == kind_) entries.push_back(fields);
        });
    }
    ~TraceLog() { engine::Trace::RemoveListener(id_); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    std::vector<engine::TraceFields> entries;

private:
    std::string kind_;
    int id_ = 0;
};

class WheelFixture : public ::testing::Test {
protected:
    WheelFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("roll-wheels-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir_);
        // Effects: a bare object each; the trail has one child that the end of the run hides.
        Write("FX/GetCoin.json", R"({"name": "GetCoin"})");
        Write("FX/FXAddSpeed.json", R"({"name": "FXAddSpeed"})");
        Write("FX/FXMaxSpeed.json", R"({"name": "FXMaxSpeed"})");
        Write("Prefabs/QuickenTrail.json", R"({"name": "Trail", "children": [{"name": "Glow"}]})");
        // Complete configuration files, so the model loads cleanly; Tune() then sets what
        // the tests rely on.
        Write("cfg/RacingWheelModelData.json", R"({
          "initSpeed": 20, "addInitSpeed": 10, "maxSpeed": 30, "addMaxSpeedM": 5,
          "initOffLineCoin": 10, "addOffLineCoin": 10, "biggerSpeed": 10, "wheelMass": 1,
          "wheelDrag": 0, "narrowSpeed": 4, "jumpSpeedAmplify": 30, "jumpSpeedNarrow": 10,
          "wheelRotate": 5, "GoldAddSpeed": [100], "GoldAddMaxSpeed": [100], "offLineCoin": [100],
          "GoldSkinGet": 500, "GoldShowAd": 100, "addSpeedLevel": 10, "maxSpeedLevet": 10,
          "maxOffLineLevel": 10, "gameStartPower": [3, 2, 1], "gameStartWheelEffTime": [1.0, 0.5, 0.25],
          "scaleSpeed": 2, "gravity": -5, "aiDisFor": 20, "aiSlowDown": 20, "aiReduceUpperLimit": 20,
          "aiCheckPosTimes": 5, "endMaxForce": [10, 20], "endMaxSpeed": [1, 2], "endTime": [1, 3]
        })");
        Write("bundle/levelLoop.json", R"({"min": 6, "max": 50})");
        Write("cfg/aiLevelData.json", "[]");
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(dir_);

        engine::Prefs::DeleteAll();
        ResetGameState();
        engine::Random::InitState(7);

        auto world = std::make_unique<engine::PhysicsWorld>();
        physics = world.get();
        engine::LayerMatrix layers;
        for (int lane = 9; lane <= 12; ++lane) {
            for (int other = 9; other <= 12; ++other) layers.SetCollides(lane, other, lane == other);
        }
        physics->SetLayers(layers);
        engine.SetPhysics(std::move(world));
        auto input = std::make_unique<engine::ScriptedInput>();
        pointer = input.get();
        engine.SetInputSource(std::move(input));
        engine::RegisterPhysicsComponents(engine.components());
        RegisterGameComponents(engine.components());

        Tune(RacingWheelModel::inst());

        engine::GameObject::Create("Core")->AddComponent<Core>();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        mainCamera = camera->AddComponent<engine::Camera>();

        engine::GameObject* control = engine::GameObject::Create("GameControl");
        gc = control->AddComponent<GameControl>();
        gc->SetEnabled(false);  // set up by hand: nothing is built
        gc->_levelNumber = 2;
    }

    ~WheelFixture() override {
        // One more physics step takes in every body a test made: the physics world cannot
        // yet remove a body that never went through a step.
        engine.Frame(0.02);
        engine::Trace::Close();
        ResetGameState();
        engine::Prefs::DeleteAll();
        engine::Resources::SetRoot(savedRoot_);
        fs::remove_all(dir_);
    }

    // Known tuning: 1 kg wheels without drag, push 20 (+2 per acceleration level), cap 30
    // (+5 per top-speed level), growth 2 scale units per second.
    static void Tune(RacingWheelModel& m) {
        m.wheelMass = 1.0f;
        m.wheelDrag = 0.0f;
        m.initSpeed = 20.0f;
        m.addInitSpeed = 10.0f;
        m.biggerSpeed = 10.0f;
        m.maxSpeed = 30.0f;
        m.addMaxSpeedM = 5.0f;
        m.scaleSpeed = 2.0f;
        m.gravity = -5.0f;
        m.wheelRotate = 5.0f;
        m.jumpSpeedAmplify = 30.0f;
        m.jumpSpeedNarrow = 10.0f;
        m.narrowSpeed = 4.0f;
        m.addSpeedLevel = 10;
        m.maxSpeedLevel = 10;
        m.gameStartPower = {3, 2, 1};
        m.gameStartWheelEffTime = {1.0f, 0.5f, 0.25f};
        m.endMaxForce = {10.0f, 20.0f};  // times the push
        m.endMaxSpeed = {1.0f, 2.0f};    // times the cap
        m.endTime = {1.0f, 3.0f};        // seconds
        m.aiDisFor = 20.0f;
        m.aiSlowDown = 20.0f;
        m.aiReduceUpperLimit = 20.0f;
        m.aiCheckPosTimes = 5.0f;
        m.aiLevelData.clear();
        m.aiLevelRandmRangeSpeed = 0;
        m.aiLevelRandmRangeSpeedUp = 0;
        m.lstRankingSprite.clear();
        m.lstRankingSpriteColor.clear();
        for (int i = 0; i < 4; ++i) {
            m.lstRankingSprite.push_back(std::make_shared<engine::Texture>(1, 1));
            m.lstRankingSpriteColor.push_back(std::make_shared<engine::Texture>(1, 1));
        }
    }

    void Write(const std::string& relative, std::string_view text) {
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        engine::Resources::ClearCache();
    }

    // One frame of exactly one physics step.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(0.02);
    }
    void Seconds(float seconds) { Frame(static_cast<int>(seconds / 0.02f + 0.5f)); }

    // A name tag: child 0 text, child 1 lane colour, child 2 rank number.
    static engine::GameObject* NameTag() {
        engine::GameObject* tag = engine::GameObject::Create("name");
        engine::GameObject::Create("Text", &tag->transform())->AddComponent<engine::TextMesh>();
        engine::GameObject::Create("Lane", &tag->transform())->AddComponent<engine::SpriteRenderer>();
        engine::GameObject::Create("Rank", &tag->transform())->AddComponent<engine::SpriteRenderer>();
        return tag;
    }

    // A wheel object on lane `lane`'s layer at `position`, carrying a T with the test scales.
    template <class T>
    static T* Wheel(int lane, const glm::vec3& position) {
        engine::GameObject* root = engine::GameObject::Create("wheel" + std::to_string(lane));
        root->SetLayer(9 + lane);
        root->transform().SetPosition(position);
        root->AddComponent<engine::Rigidbody>();
        root->AddComponent<engine::SphereCollider>()->radius = 0.48f;
        engine::GameObject* holder = engine::GameObject::Create("Body", &root->transform());
        engine::GameObject::Create("Model", &holder->transform())->transform().SetLocalScale(kMinScale);
        T* wheel = root->AddComponent<T>();
        wheel->minScale = kMinScale;
        wheel->maxScale = kMaxScale;
        return wheel;
    }

    WheelPlayer* Player(const glm::vec3& position, float endLine = 1000.0f, float keyZ = 500.0f) {
        WheelPlayer* wheel = Wheel<WheelPlayer>(0, position);
        wheel->PlayerInit("Player", 0, NameTag(), endLine, keyZ);
        gc->_wheel = wheel;
        gc->_lstAllGamePlayer.push_back(wheel);
        return wheel;
    }

    WheelAi* Ai(int lane, const glm::vec3& position, const AiData& path = {}, float endLine = 1000.0f) {
        WheelAi* wheel = Wheel<WheelAi>(lane, position);
        wheel->AiInit("Ai" + std::to_string(lane), lane, NameTag(), endLine, nullptr, path);
        gc->_lstAllGamePlayer.push_back(wheel);
        return wheel;
    }

    // A flat floor 40 m wide on `layer`, its top at y = 0, from z = -50 to 950.
    static engine::GameObject* Floor(int layer) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(layer);
        floor->transform().SetPosition({0.0f, -0.5f, 450.0f});
        floor->AddComponent<engine::BoxCollider>()->size = {40.0f, 1.0f, 1000.0f};
        return floor;
    }

    // A low bar tagged "scene" on `layer` centred at `position`.
    static engine::GameObject* SceneBar(int layer, const glm::vec3& position) {
        engine::GameObject* bar = engine::GameObject::Create("Bar");
        bar->SetLayer(layer);
        bar->SetTag("scene");
        bar->transform().SetPosition(position);
        bar->AddComponent<engine::BoxCollider>()->size = {3.0f, 0.4f, 0.4f};
        return bar;
    }

    // The ten finish slots paying 80 + 5 * i.
    void FinishSlots() {
        for (int i = 0; i < 10; ++i) {
            auto* slot = engine::GameObject::Create("Slot" + std::to_string(i))->AddComponent<EndCollider>();
            slot->coin = 80 + 5 * i;
            gc->_lstendPos.push_back(slot);
        }
        gc->endPosCreated = true;
    }

    static void Listen(MsgType type, BusLog& log) { Message::AddListener(type, Listener::Of(&log, &BusLog::On)); }

    static glm::vec3 ModelScale(const WheelControl& wheel) { return wheel._lstAllFoot->localScale(); }

    engine::Engine engine;
    engine::PhysicsWorld* physics = nullptr;
    engine::ScriptedInput* pointer = nullptr;
    engine::Camera* mainCamera = nullptr;
    GameControl* gc = nullptr;

private:
    fs::path dir_;
    fs::path savedRoot_;
};

}  // namespace game::test
