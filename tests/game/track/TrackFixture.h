#pragma once
// Shared fixture of the track element tests: an Engine with physics (one fixed step per
// frame of 0.02 s), every component type registered, the framework reset with an empty
// store, a Core ticking the timers, a disabled race controller (a GameControl whose fields
// the tests set by hand), an AssetPrefabsManager, a device that notes its vibrations, and
// wheels built in code. Wheel behaviours are disabled: they are there for what the track
// elements read and call, and do not drive the bodies themselves. Bodies float without
// gravity or drag, so every change of velocity comes from the element under test.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/framework/Core.h"
#include "game/GameState.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game::test {

// Notes every vibration as "vibrate <ms>".
class VibrationLog final : public engine::DeviceBackend {
public:
    explicit VibrationLog(std::vector<std::string>* out) : out_(out) {}
    void Vibrate(int ms) override { out_->push_back("vibrate " + std::to_string(ms)); }
    bool OpenURL(const std::string&) override { return true; }
    engine::DeviceLocale PreferredLocale() const override { return {"en", "US"}; }
    glm::ivec2 ScreenSize() const override { return {720, 1280}; }
    void SetKeepScreenOn(bool) override {}

private:
    std::vector<std::string>* out_;
};

// Notes each "track" trace entry as "<element> <event> <lane>" while it lives.
class TrackEventLog {
public:
    TrackEventLog()
        : id_(engine::Trace::AddListener(
              [this](std::string_view, const engine::TraceFields& f) {
                  seen.push_back(f.value("element", "") + " " + f.value("event", "") + " " +
                                 std::to_string(f.value("lane", -1)));
              },
              "track")) {}
    ~TrackEventLog() { Stop(); }
    TrackEventLog(const TrackEventLog&) = delete;
    TrackEventLog& operator=(const TrackEventLog&) = delete;

    // Stops noting entries (the destructor does it too).
    void Stop() {
        if (id_ >= 0) engine::Trace::RemoveListener(id_);
        id_ = -1;
    }

    std::vector<std::string> seen;

private:
    int id_;
};

class TrackTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // seconds per frame, one physics step each

    TrackTest() {
        engine::Prefs::DeleteAll();
        ResetGameState();
        auto world = std::make_unique<engine::PhysicsWorld>();
        physics = world.get();
        engine.SetPhysics(std::move(world));
        engine::RegisterPhysicsComponents(engine.components());
        engine::RegisterEffectsComponents(engine.components());
        engine::RegisterRenderComponents(engine.components());
        RegisterGameComponents(engine.components());
        engine::Device::SetBackend(std::make_unique<VibrationLog>(&vibrations));

        engine::GameObject::Create("Core")->AddComponent<Core>();
        control = engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
        control->SetEnabled(false);
        assets = engine::GameObject::Create("AssetPrefabsManager")->AddComponent<AssetPrefabsManager>();
    }
    ~TrackTest() override {
        engine::Device::SetBackend(nullptr);
        ResetGameState();
        engine::Prefs::DeleteAll();
    }

    // Frames of one physics step each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kStep);
    }
    // Frames covering `seconds` of game time.
    void Run(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

    // A template built from JSON with the test's registry.
    std::shared_ptr<const engine::Template> MakeTemplate(const nlohmann::json& tree) {
        return engine::Template::Parse(tree, "test-template", engine.components());
    }

    // A wheel of type W (WheelControl, WheelPlayer, ...) at `position`, 10 kg, radius 0.5,
    // with a name tag, speed cap `speedUp` (m/s). The wheel behaviour is disabled.
    template <class W>
    W* MakeWheel(const std::string& name, int lane, PlayerState state, const glm::vec3& position, float speedUp = 100.0f) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.5f;
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 10.0f;
        body->useGravity = false;
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
        auto* wheel = go->AddComponent<W>();
        wheel->SetEnabled(false);
        wheel->runWayNumber = lane;
        wheel->playerState = state;
        wheel->_speedUp = speedUp;
        wheel->_rigidBody = body;  // what the wheel's Init would take
        wheel->_collider = sphere;
        wheel->_rankingName = engine::GameObject::Create(name + "Tag");
        return wheel;
    }
    // The race's player wheel (lane 0), known to the race controller.
    WheelPlayer* MakePlayer(const glm::vec3& position = {0, 10, 0}, float speedUp = 100.0f) {
        WheelPlayer* wheel = MakeWheel<WheelPlayer>("Player", 0, PlayerState::PLAYER, position, speedUp);
        control->_wheel = wheel;
        return wheel;
    }
    // An opponent: a plain wheel in the AI state (it adds nothing the track elements see).
    WheelControl* MakeAi(int lane, const glm::vec3& position, float speedUp = 100.0f) {
        return MakeWheel<WheelControl>("Ai" + std::to_string(lane), lane, PlayerState::AI, position, speedUp);
    }
    // A static box collider that belongs to no wheel.
    engine::Collider* MakeStone(const std::string& name = "Stone") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition({50, -50, 0});
        return go->AddComponent<engine::BoxCollider>();
    }

    static engine::Collider& ColliderOf(WheelControl* wheel) {
        return *wheel->GetComponent<engine::Collider>();
    }
    static engine::Rigidbody& BodyOf(WheelControl* wheel) { return *wheel->GetComponent<engine::Rigidbody>(); }

    engine::Engine engine;
    engine::PhysicsWorld* physics = nullptr;
    GameControl* control = nullptr;
    AssetPrefabsManager* assets = nullptr;
    std::vector<std::string> vibrations;
};

}  // namespace game::test
