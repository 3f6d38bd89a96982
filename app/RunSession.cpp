#include "app/RunSession.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <fmt/format.h>

#include "app/UiPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/demo/DemoBehaviours.h"
#include "engine/resources/Resources.h"
#include "engine/services/CrashReportFile.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIFrameDriver.h"
#include "game/GameComponents.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The user data folder: the one asked for (created if needed), or a fresh temporary one.
fs::path PrepareDataDir(const std::string& asked) {
    std::error_code ec;
    if (!asked.empty()) {
        fs::create_directories(asked, ec);
        if (ec) return {};
        return fs::absolute(asked);
    }
    std::string pattern = (fs::temp_directory_path(ec) / "rollgame-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

// The physics world with the packaged layer matrix; null (logged, naming the file) when
// the matrix file is missing or malformed, since lanes must never meet each other.
std::unique_ptr<engine::PhysicsWorld> MakePhysics() {
    constexpr const char* kLayersResource = "bundle/physicsLayers";
    auto asset = engine::Resources::Load<engine::JsonAsset>(kLayersResource);
    engine::LayerMatrix layers;
    const std::string file =
        engine::Resources::Locate(kLayersResource, engine::ResourceTraits<engine::JsonAsset>::Extensions()).string();
    if (!asset || !layers.Read(asset->json, file)) {
        std::cerr << "rollgame: cannot use the physics layers '" << kLayersResource << "' (see the log above)\n";
        return nullptr;
    }
    auto world = std::make_unique<engine::PhysicsWorld>();
    world->SetLayers(layers);
    return world;
}

}  // namespace

void RegisterAllComponents(engine::Engine& engine) {
    engine::RegisterPhysicsComponents(engine.components());
    engine::RegisterAudioComponents(engine.components());
    engine::RegisterEffectsComponents(engine.components());
    engine::RegisterRenderComponents(engine.components());
    engine::RegisterDemoComponents(engine.components());
    game::RegisterGameComponents(engine.components());
}

int RunSession(const RunOptions& options, const SessionSetup& setup, const std::function<int(engine::Engine&)>& loop) {
    const std::string asked = options.dataDir.empty() ? setup.defaultDataDir : options.dataDir;
    const fs::path dataDir = PrepareDataDir(asked);
    if (dataDir.empty()) {
        std::cerr << "rollgame: cannot create the user data folder '" << asked << "'\n";
        return 1;
    }
    if (!options.tracePath.empty() && !engine::Trace::Open(options.tracePath, options.traceKinds)) {
        std::cerr << "rollgame: cannot write the trace file '" << options.tracePath << "'\n";
        return 1;
    }

    engine::CrashReportFile crashReports(dataDir / "crash.log");
    engine::Log::SetCrashHook([&](engine::LogLevel level, std::string_view text) { crashReports.Record(level, text); });

    if (setup.simulatedClock || options.clock) {
        engine::WallClock::SetSimulated(options.clock ? *options.clock : engine::WallClock::Now());
    }
    engine::Random::InitState(options.seed);
    engine::Device::SetLanguageOverride(options.language);
    engine::Device::SetCountryOverride(options.country);
    engine::Resources::SetRoot(options.dataRoot.empty() ? fs::path(ROLL_DATA_DIR) : fs::path(options.dataRoot));
    engine::Prefs::Open(dataDir / "prefs.db");

    int status = 0;
    {
        engine::Engine engine;
        RegisterAllComponents(engine);
        std::unique_ptr<engine::PhysicsWorld> physics = MakePhysics();
        if (physics) {
            engine.SetPhysics(std::move(physics));
            if (setup.plug) setup.plug(engine);
        }
        // The UI is driven once per frame, after the game's updates and before drawing.
        engine::GameObject* ui = engine::GameObject::Create("UIFrameDriver");
        ui->AddComponent<engine::ui::UIFrameDriver>();
        engine::Object::DontDestroyOnLoad(ui);
        engine::Trace::Emit("run", {{"op", "start"}, {"seed", options.seed}, {"scene", options.scene},
                                    {"data_dir", dataDir.string()}});
        if (!engine.physics()) {
            status = 1;
        } else if (!engine::SceneManager::LoadScene(options.scene)) {
            std::cerr << "rollgame: cannot load the start scene 'scenes/" << options.scene << "' from "
                      << engine::Resources::Root().string() << " (see the log above)\n";
            status = 1;
        } else if (std::string problem; !options.uiPreview.empty() && !ShowUiPreview(options.uiPreview, problem)) {
            std::cerr << "rollgame: --ui-preview " << options.uiPreview << ": " << problem << "\n";
            status = 1;
        } else {
            status = loop(engine);
        }
        engine::Trace::Emit("run", {{"op", "end"}, {"status", status}, {"frames", engine::Time::frameCount()}});
        std::cerr << fmt::format("rollgame: {} run of scene {}: {} frames, {:.2f} {} seconds; user data in {}\n",
                                 setup.kind, options.scene, engine::Time::frameCount(),
                                 engine::Time::realtimeSinceStartupAsDouble(),
                                 setup.simulatedClock ? "simulated" : "real", dataDir.string());
    }

    engine::Prefs::Close();
    engine::Log::SetCrashHook(nullptr);
    engine::Trace::Close();
    return status;
}

}  // namespace app
