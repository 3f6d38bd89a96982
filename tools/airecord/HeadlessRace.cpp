#include "tools/airecord/HeadlessRace.h"

#include <system_error>

#include <fmt/format.h>

#include "app/bot/GameSetup.h"
#include "app/bot/SeededUuid.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIFrameDriver.h"
#include "game/framework/CharModel.h"
#include "game/GameState.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace racetools {
namespace {

namespace fs = std::filesystem;

}  // namespace

HeadlessRace::HeadlessRace(const RaceSetup& setup) : setup_(setup) {
    // Whatever an earlier race in this process left in the singletons goes first.
    game::ResetGameState();
    engine::WallClock::SetSimulated(setup.clock);
    engine::Random::InitState(setup.seed);
    engine::Device::SetLanguageOverride("en");
    engine::Device::SetCountryOverride("US");
    engine::Resources::SetRoot(setup.dataRoot);
    if (setup.dataDir.empty()) {
        engine::Prefs::Close();  // a fresh in-memory store
    } else {
        std::error_code ec;
        fs::create_directories(setup.dataDir, ec);
        if (!engine::Prefs::Open(setup.dataDir / "prefs.db")) {
            problem_ = fmt::format("cannot open the stored settings in '{}'", setup.dataDir.string());
        }
    }

    engine_ = std::make_unique<engine::Engine>();
    bot::RegisterAllComponents(*engine_);
    std::string problem;
    std::unique_ptr<engine::PhysicsWorld> physics = bot::MakePhysicsWorld(problem);
    if (!physics) {
        problem_ = problem;
        return;
    }
    engine_->SetPhysics(std::move(physics));
    auto input = std::make_unique<engine::ScriptedInput>();
    input_ = input.get();
    engine_->SetInputSource(std::move(input));
    engine::GameObject* ui = engine::GameObject::Create("UIFrameDriver");
    ui->AddComponent<engine::ui::UIFrameDriver>();
    engine::Object::DontDestroyOnLoad(ui);

    // Before the scenes load and anything reads the profile, so the race is built for this level.
    engine::Prefs::SetInt(game::CharModel::kLevelKey, setup.level);
    if (!engine::Prefs::HasKey(game::CharModel::kUuidKey)) {
        engine::Prefs::SetString(game::CharModel::kUuidKey, bot::SeededUuid(setup.seed));
    }
    flow_ = std::make_unique<bot::RaceFlow>(bot::RaceFlow::Settings{.rebuildDelay = 1e9, .startOnTap = false});
    if (!problem_.empty()) return;
    if (!bot::LoadStartScenes(problem)) problem_ = problem;
}

HeadlessRace::~HeadlessRace() {
    flow_.reset();
    engine_.reset();
    game::ResetGameState();
    engine::Prefs::Close();
}

std::optional<bot::RaceResult> HeadlessRace::Run(const FrameHook& beforeFrame) {
    if (!problem_.empty() || ran_) return std::nullopt;
    ran_ = true;
    bool firstFrame = true;
    float furthest = 0.0f;       // the player's furthest z since progress was last noted
    double progressAt = -1.0;    // when it was noted; < 0: the race has not started
    while (engine::Time::realtimeSinceStartupAsDouble() + setup_.frameDt * 0.5 < setup_.maxSeconds &&
           !engine_->quitDelivered()) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        flow_->BeforeFrame(now);
        if (flow_->racesFinished() >= 1) return flow_->lastResult();
        if (beforeFrame) beforeFrame(now);
        if (setup_.stallSeconds > 0.0 && flow_->racing()) {
            const float z = game::GameControl::inst()->_wheel->transform().position().z;
            if (progressAt < 0.0 || z >= furthest + kStallMetres) {
                furthest = z;
                progressAt = now;
            } else if (now - progressAt >= setup_.stallSeconds) {
                stalled_ = true;
                return std::nullopt;
            }
        }
        engine_->Frame(setup_.frameDt);
        if (firstFrame) {
            // The race is built in the race scene's first frame.
            firstFrame = false;
            problem_ = bot::RaceFlow::BuildProblem(true);
            if (!problem_.empty()) return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace racetools
