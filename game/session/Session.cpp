#include "game/session/Session.h"

#include <cstdlib>
#include <iostream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/services/CrashReportFile.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIFrameDriver.h"
#include "engine/ui/UIPackage.h"
#include "game/GameState.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/startup/LobbyUtils.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/services/LocalSdk.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/ui/AdScreen.h"
#include "game/services/ThirdInit.h"
#include "game/services/ThirdSDK.h"
#include "game/session/GameSetup.h"
#include "game/session/ScriptRunner.h"
#include "game/session/SeededUuid.h"
#include "game/session/TrackChoice.h"
#include "game/session/UiPreview.h"
#include "game/session/WheelTrace.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/bot/RaceFlow.h"

namespace session {
namespace {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder; empty when none can be made.
fs::path MakeFreshFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "rollgame-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

}  // namespace

std::filesystem::path SessionDescription::DefaultDataRoot() { return ROLL_DATA_DIR; }

void ResetProcessState() {
    game::ResetGameState();
    engine::ui::GRoot::Reset();
    engine::ui::UIPackage::RemoveAllPackages();
    engine::ui::UIConfig::Reset();
    engine::Prefs::Close();
    engine::Device::SetLanguageOverride({});
    engine::Device::SetCountryOverride({});
    engine::WallClock::SetReal();
    engine::Resources::ClearCache();
}

Session::Session(SessionDescription description, PlatformHooks hooks)
    : description_(std::move(description)), hooks_(std::move(hooks)) {
    SetUp();
}

Session::~Session() {
    onRaceStarted_ = {};
    script_.reset();
    autoplay_.reset();
    flow_.reset();
    // Nothing after the run's closing entry: the trace ends before the game is taken down.
    if (traceOpened_) engine::Trace::Close();
    if (engine_) {
        // Windows and their wrapped scene objects go while the engine can still destroy them.
        engine::ui::GRoot::Reset();
        engine_.reset();
    }
    if (plugged_ && hooks_.unplug) hooks_.unplug();
    ResetProcessState();
    if (crashReports_) engine::Log::SetCrashHook(nullptr);
    crashReports_.reset();
}

void Session::Fail(std::string problem, int status) {
    if (!problem_.empty()) return;
    problem_ = std::move(problem);
    problemStatus_ = status;
}

void Session::SetUp() {
    // Whatever an earlier session in this process left behind goes first.
    ResetProcessState();
    if (!OpenUserData()) return;
    if (!description_.tracePath.empty() && !engine::Trace::Open(description_.tracePath, description_.traceKinds)) {
        Fail(engine::Trace::WriteProblem());
        return;
    }
    traceOpened_ = !description_.tracePath.empty();
    if (description_.crashLog && !userDataDir_.empty()) {
        // Errors of the set-up go to the crash log from here; once the start-up object is
        // there it sends them on through the SDK layer's crash reports (the same file).
        crashReports_ = std::make_unique<engine::CrashReportFile>(userDataDir_ / "crash.log");
        engine::Log::SetCrashHook(
            [reports = crashReports_.get()](engine::LogLevel level, std::string_view text) { reports->Record(level, text); });
    }
    const SessionClock& clock = description_.clock;
    if (clock.simulated || clock.start) {
        engine::WallClock::SetSimulated(clock.start ? *clock.start : engine::WallClock::Now());
    }
    engine::Random::InitState(description_.seed);
    engine::Device::SetLanguageOverride(description_.language);
    engine::Device::SetCountryOverride(description_.country);
    engine::Resources::SetRoot(description_.dataRoot);
    if (!userDataDir_.empty()) {
        engine::Prefs::Open(userDataDir_ / "prefs.db");
        if (engine::Prefs::OpenStatus() == engine::PrefsOpenStatus::InUse) {
            Fail("the user data folder '" + userDataDir_.string() +
                     "' is in use by another copy of the game; close it or choose another --data-dir",
                 1);
            return;
        }
    }

    switch (description_.startScenes) {
        case StartScenes::Game: sceneName_ = std::string(kStartScene); break;
        case StartScenes::Named: sceneName_ = description_.scene; break;
        case StartScenes::None: break;
    }
    const bool built = BuildEngine();
    if (traceOpened_) {
        engine::Trace::Emit("run", {{"op", "start"}, {"seed", description_.seed}, {"scene", sceneName_},
                                    {"data_dir", userDataDir_.string()}});
        runStarted_ = true;
    }
    if (!built) return;

    // Before the scenes load and anything reads the profile, so the race is built for this level.
    if (description_.level) engine::Prefs::SetInt(game::CharModel::kLevelKey, *description_.level);
    // A run on simulated time replays from its seed: the device id, which the profile draws
    // from the system's entropy on a first start, comes from the seed instead.
    if (description_.clock.simulated && !engine::Prefs::HasKey(game::CharModel::kUuidKey)) {
        engine::Prefs::SetString(game::CharModel::kUuidKey, SeededUuid(description_.seed));
    }
    startUp_ = description_.startScenes == StartScenes::Game ||
               (description_.startScenes == StartScenes::Named && description_.scene == kStartScene);
    if (startUp_) {
        // The SDK layer on the local services; the start-up object of the start scene starts
        // it. A script that raises SDK events plays the platform alone.
        game::ThirdSDK::inst().SetBackend(std::make_unique<game::LocalSdk>(game::LocalSdkSettings{
            .userDataDir = userDataDir_,
            .crashReports = crashReports_.get(),
            .answerStart = !(description_.script && RaisesSdkEvents(*description_.script)),
            .remoteConfigFile = description_.remoteConfigFile}));
        // The local ad service behaves as the user data folder's "ads.json" says.
        game::ADTrader::inst().SetLocalSettings(game::LocalAdSettings::Load(userDataDir_));
        // Its ads and banner are drawn on our own UI, in the window and headless alike.
        game::ADTrader::inst().SetLocalDrawer(std::make_shared<game::AdScreen>());
    }
    // The race controller says it has started once the race scene is in (start-up loads it
    // over the first frames).
    // (The ad layer says THIRD_INITILIZED too when it starts: only the race controller's counts.)
    onRaceStarted_ = game::Message::Subscribe(game::MsgType::THIRD_INITILIZED, game::Listener::Of(this, [](Session* self) {
        const game::GameControl* race = game::GameControl::inst();
        if (race && race->controllerStarted()) self->raceStarted_ = true;
    }));
    if (!LoadScenes()) return;

    const bool scripted = description_.script.has_value();
    if (description_.raceFlow || scripted || description_.autoplay != bot::AutoplayPolicy::Off) {
        flow_ = std::make_unique<bot::RaceFlow>(description_.raceFlow.value_or(bot::RaceFlow::Settings{}));
    }
    if (input_ && description_.autoplay != bot::AutoplayPolicy::Off) {
        bot::Autoplay::Settings settings;
        settings.ads = description_.ads;
        autoplay_ = std::make_unique<bot::Autoplay>(description_.autoplay, description_.seed, *input_, *flow_, settings);
    }
    if (input_ && scripted) {
        script_ = std::make_unique<ScriptRunner>(std::move(*description_.script), description_.scriptFile, *engine_,
                                                 *input_, *flow_);
        description_.script.reset();
    }
}

bool Session::OpenUserData() {
    std::error_code ec;
    switch (description_.userData) {
        case UserData::InMemory: return true;
        case UserData::FreshFolder:
            userDataDir_ = MakeFreshFolder();
            if (userDataDir_.empty()) {
                Fail("cannot create a temporary user data folder");
                return false;
            }
            return true;
        case UserData::Folder:
            fs::create_directories(description_.userDataDir, ec);
            if (ec) {
                Fail("cannot create the user data folder '" + description_.userDataDir.string() + "'");
                return false;
            }
            userDataDir_ = fs::absolute(description_.userDataDir, ec);
            return true;
    }
    return false;
}

bool Session::BuildEngine() {
    engine_ = std::make_unique<engine::Engine>();
    // Particle effects are simulated only while a renderer draws them (a window run plugs one).
    engine_->SetUndrawnEffectsSimulated(false);
    RegisterAllComponents(*engine_);
    std::unique_ptr<engine::PhysicsWorld> physics;
    if (description_.physicsLayers == PhysicsLayers::Packaged) {
        std::string problem;
        physics = MakePhysicsWorld(problem);
        if (!physics) {
            Fail(problem);
            return false;
        }
    } else {
        physics = std::make_unique<engine::PhysicsWorld>();
    }
    engine_->SetPhysics(std::move(physics));
    if (hooks_.plug) {
        hooks_.plug(*engine_);
        plugged_ = true;
    }
    const bool botOrScript = description_.autoplay != bot::AutoplayPolicy::Off || description_.script.has_value();
    if (hooks_.playerInput && !botOrScript) {
        engine_->SetInputSource(hooks_.playerInput());
    } else {
        auto input = std::make_unique<engine::ScriptedInput>();
        input_ = input.get();
        engine_->SetInputSource(std::move(input));
    }
    if (description_.driveUi) {
        // The UI is driven once per frame, after the game's updates and before drawing.
        engine::GameObject* ui = engine::GameObject::Create("UIFrameDriver");
        ui->AddComponent<engine::ui::UIFrameDriver>();
        engine::Object::DontDestroyOnLoad(ui);
    }
    if (description_.startScenes != StartScenes::None) {
        // The player's wheel, sampled each physics step for the "wheel" trace entries.
        engine::GameObject* sampler = engine::GameObject::Create("WheelTrace");
        sampler->AddComponent<WheelTrace>();
        engine::Object::DontDestroyOnLoad(sampler);
    }
    return true;
}

bool Session::LoadScenes() {
    switch (description_.startScenes) {
        case StartScenes::None: break;
        case StartScenes::Game: {
            std::string problem;
            if (!LoadStartScenes(problem)) {
                Fail(problem);
                return false;
            }
            break;
        }
        case StartScenes::Named:
            if (!engine::SceneManager::LoadScene(description_.scene)) {
                Fail("cannot load the start scene 'scenes/" + description_.scene + "' from " +
                     engine::Resources::Root().string() + " (see the log above)");
                return false;
            }
            break;
    }
    if (!description_.track.empty()) {
        // The chosen pieces, checked against the race scene's catalogue (the loaded one's, else
        // the one start-up will load), go to the race model, which every build then races
        // instead of the level files.
        TrackChoice choice = ChooseTrack(description_.track, TrackCatalogue());
        if (!choice.error.empty()) {
            Fail("--track: " + choice.error, 2);
            return false;
        }
        game::RacingWheelModel::inst().chosenTrack = std::move(choice.pieces);
    }
    if (!description_.uiPreview.empty()) {
        std::string problem;
        if (!ShowUiPreview(description_.uiPreview, problem)) {
            Fail("--ui-preview " + description_.uiPreview + ": " + problem);
            return false;
        }
    }
    return true;
}

void Session::Frame() { Frame(description_.frameDt); }

void Session::Frame(double dt) {
    engine_->Frame(dt);
    // Stored settings that could not be written yet (a locked database) are retried now
    // and then; nothing is touched while none wait.
    engine::Prefs::Update(engine::Time::realtimeSinceStartupAsDouble());
    if (!raceChecked_) CheckRace();
}

void Session::CheckRace() {
    if (startUp_) {
        // Start-up brings the race scene over the first frames; its race is built in its first.
        const std::string& failed = game::LobbyUtils::failedScene();
        if (!failed.empty()) {
            raceChecked_ = true;
            buildProblem_ = "start-up cannot load the scene 'scenes/" + failed + "' from " +
                            engine::Resources::Root().string() + " (see the log above)";
            return;
        }
        if (!raceStarted_) return;
    }
    raceChecked_ = true;
    buildProblem_ = bot::RaceFlow::BuildProblem(description_.raceWanted);
}

int Session::Finish(int status, std::string_view kind) {
    if (!runStarted_ && !engine_) return status;
    if (finished_) return status;
    finished_ = true;
    const std::int64_t frames = engine::Time::frameCount();
    if (runStarted_) engine::Trace::Emit("run", {{"op", "end"}, {"status", status}, {"frames", frames}});
    // The closing entry is the trace's last line: closing here shows whether all of it reached
    // the file. A trace that lost lines fails the run, or a bot would read half a run as whole.
    if (traceOpened_ && !engine::Trace::Close()) {
        std::cerr << "rollgame: " << engine::Trace::WriteProblem() << "\n";
        if (status == 0) status = 1;
    }
    std::cerr << fmt::format("rollgame: {} run of scene {}: {} frames, {:.2f} {} seconds; user data in {}\n", kind,
                             sceneName_, frames, engine::Time::realtimeSinceStartupAsDouble(),
                             description_.clock.simulated ? "simulated" : "real", userDataDir_.string());
    return status;
}

}  // namespace session
