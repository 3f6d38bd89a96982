// The fuzz targets' entries. Every target loads its input the way the game does: the bytes
// become the file at the resource path the game reads (in a copy of the packaged data
// folder whose other files are links to the shipped ones), the resource cache is dropped,
// and the game's own loader runs on it, inside one content-checking session that lives as
// long as the process.
#include "fuzz/FuzzTargets.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateResource.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UIPackage.h"
#include "game/GameState.h"
#include "game/framework/CharModel.h"
#include "game/framework/DailyDataModel.h"
#include "game/framework/LevelLoop.h"
#include "game/framework/text/GameText.h"
#include "game/framework/text/LangueModel.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/OffLineCoinTool.h"
#include "game/rewards/SevenRewardTool.h"
#include "game/rewards/ToolsModel.h"
#include "game/services/DiffConfig.h"
#include "game/services/LocalNotifications.h"
#include "game/services/ads/AdCfg.h"
#include "game/services/ads/AdScheduler.h"
#include "game/services/ads/LocalAdSettings.h"
#include "game/services/LocalSdk.h"
#include "game/services/RemoteConfigSetup.h"
#include "game/services/RmtCfg.h"
#include "game/services/ThirdInit.h"
#include "game/services/ThirdSDK.h"
#include "game/session/GameSetup.h"
#include "game/session/Script.h"
#include "game/session/Session.h"
#include "game/wheels/AiData.h"
#include "game/wheels/WheelAi.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Abort(const std::string& message) {
    std::fprintf(stderr, "fuzz: %s\n", message.c_str());
    std::abort();
}

// A temporary data folder mirroring the shipped one (every file a link to the shipped file)
// and a content-checking session on it. Inputs replace single files in it.
class FuzzWorld {
public:
    FuzzWorld() {
        const fs::path shipped = ROLL_DATA_DIR;
        std::string pattern = (fs::temp_directory_path() / "roll-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Abort("cannot make a temporary folder");
        root_ = pattern;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(shipped, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path target = root_ / fs::relative(it->path(), shipped);
            if (it->is_directory()) {
                fs::create_directories(target);
            } else {
                fs::create_symlink(it->path(), target);
            }
        }
        if (ec) Abort("cannot mirror " + shipped.string() + ": " + ec.message());

        session_ = std::make_unique<session::Session>(session::SessionDescription::ContentOnly(root_));
        if (!session_->problem().empty()) Abort("the session does not start: " + session_->problem());
        // Every input logs its problems; the console would spend most of the time on them.
        if (!std::getenv("ROLL_FUZZ_LOG")) engine::Log::SetConsoleLevel(engine::LogLevel::Assert);
    }

    ~FuzzWorld() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    // Makes `input` the file `file` (relative to the data folder) and drops cached resources.
    fs::path Write(const fs::path& file, std::span<const std::uint8_t> input) {
        const fs::path path = root_ / file;
        std::error_code ec;
        fs::remove(path, ec);  // the link to the shipped file, or the last input
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        out.close();
        if (!out) Abort("cannot write " + path.string());
        engine::Resources::ClearCache();
        return path;
    }

    engine::Engine& engine() { return session_->engine(); }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
    std::unique_ptr<session::Session> session_;
};

FuzzWorld& World() {
    static FuzzWorld world;
    return world;
}

std::string Text(std::span<const std::uint8_t> input) {
    return std::string(reinterpret_cast<const char*>(input.data()), input.size());
}

// --- Packaged data -----------------------------------------------------------------------

// An object template, as Template::Load reads a prefab.
void RunTemplate(std::span<const std::uint8_t> input) {
    World().Write("Prefabs/FuzzInput.json", input);
    engine::Template::Load("Prefabs/FuzzInput");
}

// A scene, as SceneManager::LoadScene reads one (without making its objects).
void RunScene(std::span<const std::uint8_t> input) {
    FuzzWorld& world = World();
    world.Write("scenes/FuzzInput.json", input);
    const engine::TemplateSource& source = engine::TemplateSource::Current();
    if (source.loadScene) source.loadScene("FuzzInput", world.engine().components());
}

// A level's piece list, as the race reads it before it builds.
void RunLevel(std::span<const std::uint8_t> input) {
    World().Write("LevelData/level/1.json", input);
    game::RacingWheelModel::inst().GetLevelJson(1);
}

// A recorded AI path, as the race reads one for an AI wheel.
void RunAiPath(std::span<const std::uint8_t> input) {
    World().Write("LevelData/Ai/1_1.json", input);
    auto text = engine::Resources::Load<engine::TextAsset>("LevelData/Ai/1_1");
    if (!text) return;
    std::string problem;
    game::AiData::FromJson(text->text, problem);
}

// The race tuning model reads its three files afresh, then answers what a race asks first.
void LoadWheelModel(const fs::path& file, std::span<const std::uint8_t> input) {
    World().Write(file, input);
    game::ResetGameState();
    const game::RacingWheelModel& model = game::RacingWheelModel::inst();
    if (!model.loaded()) return;
    for (int level = 0; level <= 3; ++level) {
        model.GetInitSpeed(level);
        model.GetSpeedUp(level);
    }
    model.GetEndSpeed(0, 0);
    model.GetEndSpeed(3, 1);
    model.GetEndSpeed(3, 3);
    // What an AI wheel draws from the first level bands when it is set up for a race.
    std::size_t bands = 0;
    for (const game::AiLevelData& band : model.aiLevelData) {
        if (++bands > 8) break;
        for (int player : {0, model.addSpeedLevel}) {
            const int pushLevel = game::WheelAi::DrawLevel(player, band.rangeMin, band.rangeMax, model.addSpeedLevel,
                                                           game::WheelAi::kLowestPushLevel);
            const float push = game::WheelAi::PushForLevel(pushLevel);
            const int capLevel = game::WheelAi::DrawLevel(player, band.rangeMin, band.rangeMax, model.maxSpeedLevel,
                                                          game::WheelAi::LowestCapLevel(push));
            game::WheelAi::CapForLevel(capLevel, push);
        }
    }
}

void RunWheelModel(std::span<const std::uint8_t> input) { LoadWheelModel("cfg/RacingWheelModelData.json", input); }
void RunAiLevels(std::span<const std::uint8_t> input) { LoadWheelModel("cfg/aiLevelData.json", input); }

void RunLevelLoop(std::span<const std::uint8_t> input) {
    LoadWheelModel("bundle/levelLoop.json", input);
    const game::LevelLoop loop = game::LevelLoop::Load();
    // The levels where the cycle starts and wraps, and far past it.
    const int pastLast = loop.levelLoopMax < std::numeric_limits<int>::max() ? loop.levelLoopMax + 1 : loop.levelLoopMax;
    for (int level : {1, loop.levelLoopMin, loop.levelLoopMax, pastLast, 1000, std::numeric_limits<int>::max()}) {
        game::AssetLevelFor(level, loop);
    }
}

// The skin catalogue.
void RunToolsData(std::span<const std::uint8_t> input) {
    World().Write("bundle/toolsData.json", input);
    game::ResetGameState();
    game::ToolsModel::inst().LoadData();
}

// A UI package, as a window loads it, and every component of it built once.
void RunUiPackage(std::span<const std::uint8_t> input) {
    World().Write("UI/FuzzInput.json", input);
    engine::ui::UIPackage::RemoveAllPackages();
    const engine::ui::UIPackage* package = engine::ui::UIPackage::AddPackage("UI/FuzzInput");
    if (package) {
        for (const auto& item : package->items()) {
            if (item->type == engine::ui::PackageItemType::Component) {
                engine::ui::UIPackage::CreateObject(package->name(), item->name);
            }
        }
    }
    engine::ui::UIPackage::RemoveAllPackages();
}

// The physics layer file, as the game reads it when it makes its physics world.
void RunPhysicsLayers(std::span<const std::uint8_t> input) {
    World().Write("bundle/physicsLayers.json", input);
    std::string problem;
    session::MakePhysicsWorld(problem);
}

// The code texts of a language, as the start-up loads them, then a text looked up and
// filled in as the race window does.
void RunLangueCode(std::span<const std::uint8_t> input) {
    World().Write("Langue/en_US_code.xml", input);
    game::ResetGameState();
    game::LangueModel& model = game::LangueModel::inst();
    model.LoadLangueText();
    const std::string args[] = {"7", "Ava"};
    game::FormatText(model.Translation("Level {0}"), args);
    for (const auto& [source, text] : model.dicCodeText()) game::FormatText(text, args);
}

// The UI texts of a language, installed as the start-up does, then every component of
// the shipped packages built with them.
void RunLangueUi(std::span<const std::uint8_t> input) {
    World().Write("Langue/en_US_ui.xml", input);
    game::ResetGameState();
    game::LangueModel::inst().LoadUIText();
    for (const char* path : {"UI/Common", "UI/Lobby"}) {
        const engine::ui::UIPackage* package = engine::ui::UIPackage::AddPackage(path);
        if (!package) continue;
        for (const auto& item : package->items())
            if (item->type == engine::ui::PackageItemType::Component)
                engine::ui::UIPackage::CreateObject(package->name(), item->name);
    }
    engine::ui::UIPackage::RemoveAllPackages();
    engine::ui::TranslationTable::active().Clear();
}

// --- Stored settings and scripts ---------------------------------------------------------

// A text record in the stored settings: the first byte picks the record, the rest is its
// stored text; the model that owns it reads it as the game does at start.
void RunStoredRecord(std::span<const std::uint8_t> input) {
    World();
    if (input.empty()) return;
    const std::string text = Text(input.subspan(1));
    engine::Prefs::DeleteAll();
    game::ResetGameState();
    switch (input[0] % 6) {
        case 0:
            engine::Prefs::SetString(game::DailyDataModel::kDailyDataKey, text);
            game::DailyDataModel::inst().Init();
            break;
        case 1:
            engine::Prefs::SetInt(game::ToolsModel::kToolsUseKey, 0);
            engine::Prefs::SetString(game::ToolsModel::kToolsAllGetKey, text);
            game::ToolsModel::inst().LoadData();
            break;
        case 2:
            engine::Prefs::SetString(game::OffLineCoinTool::kQuitAppTimeKey, text);
            game::OffLineCoinTool::inst().GetOffLineTime();
            break;
        case 4:
            // The daily reward's claim time and cycle day: the due check, then a claim.
            engine::Prefs::SetString(game::SevenRewardTool::kClaimTimeKey, text);
            engine::Prefs::SetString(game::CharModel::kRewardDayCountKey, text);
            if (game::SevenRewardTool::inst().IsRewardDue()) game::SevenRewardTool::inst().Claim(1);
            break;
        case 5:
            // The offline coins offered and not collected, with the quit time.
            engine::Prefs::SetString(game::OffLineCoinTool::kOfferKey, text);
            engine::Prefs::SetString(game::OffLineCoinTool::kQuitAppTimeKey, text);
            game::OffLineCoinTool::inst().OfferedCoin();
            game::OffLineCoinTool::inst().OnQuitApp();
            break;
        default:
            engine::Prefs::SetString(game::CharModel::kFirstAwakeKey, text);
            game::CharModel::inst().InitFirstAwake();
            break;
    }
}

// A headless input script file.
void RunScript(std::span<const std::uint8_t> input) {
    const fs::path file = World().Write("fuzz-script.json", input);
    std::string error;
    session::ReadScript(file.string(), error);
}

// --- The SDK layer ----------------------------------------------------------------------

// A script whose sdk_event steps the local services raise, through the dispatcher, to the SDK
// start-up, which reacts to each as the game does.
void RunSdkScript(std::span<const std::uint8_t> input) {
    const fs::path file = World().Write("fuzz-sdk-script.json", input);
    std::string error;
    const auto steps = session::ReadScript(file.string(), error);
    if (!steps) return;
    engine::Prefs::DeleteAll();
    game::ResetGameState();
    game::ThirdInit::inst().Init(nullptr);
    auto* local = dynamic_cast<game::LocalSdk*>(&game::ThirdSDK::inst().backend());
    if (!local) Abort("the SDK layer does not run on the local services");
    for (const session::ScriptStep& step : *steps) {
        if (step.op == session::ScriptStep::Op::SdkEvent) local->Raise(step.sdkEvent);
    }
    game::ThirdInit::inst().dispatcher()->Drain(0.0);
    game::ResetGameState();
}

// The local notification service's file, as a later run reads it; then one schedule, which
// writes it anew.
void RunNotificationFile(std::span<const std::uint8_t> input) {
    const fs::path folder = World().root() / "fuzz-user";
    std::error_code ec;
    fs::remove_all(folder, ec);  // and what an earlier input left beside it
    fs::create_directories(folder, ec);
    if (ec) Abort("cannot make " + folder.string());
    World().Write(fs::path("fuzz-user") / game::LocalNotifications::kFileName, input);
    game::LocalNotifications service(folder);
    service.Load();
    service.Schedule({.id = 0, .delaySeconds = 300, .title = "t", .text = "x"}, 1700000000.0);
    game::LocalNotifications again(folder);
    again.Load();
}

// An ad service that fills every load at once; the scheduler then runs every scene of the
// configuration through a load, a show and a close.
class FillingAdService : public game::AdService {
public:
    void Attach(ReportSink) override {}
    void InitNetwork(game::AD_CHANNEL, std::string_view) override {}
    void LoadUnit(std::string_view unit, game::AD_CHANNEL, std::string_view, game::AD_TYPE) override { loaded.emplace_back(unit); }
    bool IsReady(std::string_view) const override { return true; }
    void ShowUnit(std::string_view unit) override { shown.emplace_back(unit); }
    std::vector<std::string> loaded, shown;
};

// The ad configuration, as the packaged file (through the resource loader) and then as
// the remote text, with a country variant applied, run through the scheduler.
void RunAdCfg(std::span<const std::uint8_t> input) {
    World().Write("cfg/AdCfg.json", input);
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    for (const game::AdCfgText& source : {game::ChooseAdCfgText(""), game::ChooseAdCfgText(text)}) {
        game::AdCfgRead read = game::ReadAdCfg(source.text, source.source);
        game::ApplyCountryVariants(read.cfg, "US");
        FillingAdService service;
        double now = 0.0;
        game::AdScheduler ads(service, [&] { return now; });
        ads.Build(read.cfg);
        for (const game::AdSceneInfo& scene : read.cfg.scenes) {
            now += 500.0;
            ads.Load(scene.code);
            for (const std::string& unit : std::exchange(service.loaded, {})) {
                ads.Handle({game::AdServiceReport::Kind::Loaded, unit});
            }
            ads.Show(scene.code, [](bool) {});
            for (const std::string& unit : std::exchange(service.shown, {})) {
                ads.Handle({game::AdServiceReport::Kind::Closed, unit, true});
            }
            ads.Update();
        }
    }
    engine::Prefs::DeleteAll();
}

// The local ad service's settings file in the user data folder, as a run reads it.
void RunAdSettings(std::span<const std::uint8_t> input) {
    const fs::path folder = World().root() / "fuzz-user";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) Abort("cannot make " + folder.string());
    World().Write(fs::path("fuzz-user") / game::LocalAdSettings::kFileName, input);
    const game::LocalAdSettings settings = game::LocalAdSettings::Load(folder);
    for (std::string_view network : {"admob", "unity", "facebook"}) {
        const game::LocalAdNetworkSettings& n = settings.For(network);
        if (!(n.fillRate >= 0.0 && n.fillRate <= 1.0) || !(n.latency >= 0.0) || !(n.showSeconds >= 0.0)) {
            Abort("ad settings out of range were taken");
        }
    }
}

// The per-country flags file, as start-up reads it, and the flag worked out from it.
void RunDiffData(std::span<const std::uint8_t> input) {
    World().Write("cfg/DiffData.json", input);
    game::ResetGameState();
    game::DiffConfig::Init();
    game::DiffConfig::showResetInsert();
    game::ResetGameState();
}

// The local remote-configuration service's values file, fetched as the SDK start-up
// fetches it, then read through every typed reader.
void RunRemoteValues(std::span<const std::uint8_t> input) {
    const fs::path file = World().Write("fuzz-remote-config.json", input);
    engine::Prefs::DeleteAll();
    game::ResetGameState();
    game::LocalSdkSettings settings;
    settings.answerStart = false;
    settings.remoteConfigFile = file;
    game::ThirdSDK::inst().SetBackend(std::make_unique<game::LocalSdk>(std::move(settings)));
    game::InstallRemoteConfig(game::ThirdInit::inst().seams);
    game::ThirdInit::inst().Init(nullptr);
    auto* local = dynamic_cast<game::LocalSdk*>(&game::ThirdSDK::inst().backend());
    if (!local) Abort("the SDK layer does not run on the local services");
    game::SdkEvent ready;
    ready.kind = game::SdkEventKind::RemoteConfigReady;
    local->Raise(ready);
    // The ready event asks for the fetch; its answer is due after the file's latency.
    game::ThirdInit::inst().dispatcher()->Drain(0.0);
    game::ThirdInit::inst().dispatcher()->Drain(1e9);
    const game::RmtCfg& cfg = game::RmtCfg::inst();
    cfg.AdCfgJsonStr();
    cfg.AdNativeItstDailyClickMax();
    cfg.FbNativeAdTrapCount();
    cfg.ShowNativeAd();
    game::ThirdSDK::inst().SetIgnoreEvent(cfg.IgnoreEvent());
    cfg.AdIstPolicy();
    cfg.AdChPolicy();
    cfg.FBAdRequestIst();
    cfg.ItlCntToNewGiftOpen();
    cfg.GameOrder();
    game::ResetGameState();
}

}  // namespace

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"template", {"data/Prefabs", "data/FX", "data/Fx", "data/RankingName", "tests/game/ui/data/Prefabs"}, RunTemplate},
        {"scene", {"data/scenes"}, RunScene},
        {"level", {"data/LevelData/level"}, RunLevel},
        {"ai_path", {"data/LevelData/Ai"}, RunAiPath},
        {"wheel_model", {"data/cfg/RacingWheelModelData.json"}, RunWheelModel},
        {"level_loop", {"data/bundle/levelLoop.json"}, RunLevelLoop},
        {"ai_levels", {"data/cfg/aiLevelData.json"}, RunAiLevels},
        {"tools_data", {"data/bundle/toolsData.json"}, RunToolsData},
        {"ui_package",
         {"data/UI/Common.json", "data/UI/Lobby.json", "data/UI/Preload.json", "data/UI/Preview.json",
          "tests/engine/ui/data/UI", "tests/game/ui/data/UI", "tests/game/framework/data/UI"},
         RunUiPackage},
        {"physics_layers", {"data/bundle/physicsLayers.json"}, RunPhysicsLayers},
        {"langue_code", {"data/Langue", "tests/tools/data/langue_code"}, RunLangueCode},
        {"langue_ui", {"data/Langue", "tests/tools/data/langue_ui"}, RunLangueUi},
        {"stored_record", {}, RunStoredRecord},
        {"script", {}, RunScript},
        {"sdk_script", {}, RunSdkScript},
        {"notification_file", {}, RunNotificationFile},
        {"ad_cfg", {"data/cfg/AdCfg.json"}, RunAdCfg},
        {"ad_settings", {}, RunAdSettings},
        {"diff_data", {"data/cfg/DiffData.json"}, RunDiffData},
        {"remote_values", {}, RunRemoteValues},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& target : Targets()) {
        if (target.name == name) return &target;
    }
    return nullptr;
}

}  // namespace fuzz
