// GameControl: the race itself: scene start, building a race from the level's piece list,
// the start signal, the per-step camera follow and ranking, rebuilds (NextLevel, GameClose),
// AI names, offline coins and the application focus events. The track assembly operations
// are in TrackAssembly.cpp.
#include "game/race/GameControl.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Skybox.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowExtend.h"
#include "game/framework/WindowId.h"
#include "game/framework/WindowManager.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/KeyAnimTarget.h"
#include "game/race/LevelStructure.h"
#include "game/race/RaceTexts.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/OffLineCoinTool.h"
#include "game/rewards/OffLineWindow.h"
#include "game/rewards/SevenRewardTool.h"
#include "game/rewards/ToolsModel.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {

GameControl::GameControl() = default;
GameControl::~GameControl() = default;

// --- Scene start ------------------------------------------------------------------------------

void GameControl::Awake() { inst_ = this; }

void GameControl::Start() {
    inst_ = this;
    // Camera rig, sky and animator come from the main camera when there is one.
    if (engine::Camera* camera = engine::Camera::main()) {
        if (engine::Transform* rig = camera->transform().parent()) _cameraParent = rig;
        engine::GameObject& camObj = camera->gameObject();
        auto* sky = camObj.GetComponent<engine::Skybox>();
        if (!sky) sky = camObj.AddComponent<engine::Skybox>();
        _skyBox = sky;
        if (auto* anim = camObj.GetComponent<engine::Animator>()) cameraAnim = anim;
    }
    ChangeSkyBox();
    if (transform().childCount() > 0) _sceneStartPoint = transform().GetChild(0)->position();
    _levelNumber = CharModel::inst().GetLevel();

    // The skin catalogue is read by the start-up scene; a race scene started on its own reads it here.
    if (!ToolsModel::inst().loaded()) ToolsModel::inst().LoadData();
    Init(false);

    Message::Send(MsgType::THIRD_INITILIZED);
    onGameStart_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_START, Listener::Of(this, &GameControl::GameStart));
    onSkinChange_ = Message::Subscribe(MsgType::VESKOR_TOOL_CHANGE, Listener::Of(this, &GameControl::onWheelSkinChangd));
    RacingWheelModel::inst().InitEff();
    CharModel::inst().SetScreenAssetUp(_levelNumber);
}

void GameControl::OnDestroy() {
    if (inst_ == this) inst_ = nullptr;
}

// Common exit for builds that cannot go ahead. It records and logs the reason but does not stop
// the build, so the caller has to return right after it.
void GameControl::NotReady(std::string problem) {
    raceReady_ = false;
    raceError_ = std::move(problem);
    engine::Log::Errorf("GameControl: no race: {}", raceError_);
}

// --- Building a race --------------------------------------------------------------------------

void GameControl::Init(bool onNext) {
    RacingWheelModel& model = RacingWheelModel::inst();
    model.aiLevelRandmRangeSpeed = RacingWheelModel::StoredUpgradeLevel(RacingWheelModel::kAddSpeedLevelKey);
    model.aiLevelRandmRangeSpeedUp = RacingWheelModel::StoredUpgradeLevel(RacingWheelModel::kMaxSpeedLevelKey);
    if (!model.loaded()) {
        NotReady(model.loadError().empty() ? std::string("the race tuning data did not load") : model.loadError());
        return;
    }
    const int assetLevel = CharModel::inst().GetAssetLevel();
    const bool chosen = !model.chosenTrack.empty();
    std::vector<int> pieces = chosen ? model.chosenTrack : model.GetLevelJson(assetLevel);
    if (!CheckPieces(pieces, assetLevel, chosen)) return;
    raceReady_ = true;
    raceError_.clear();
    levelPieces_ = std::move(pieces);
    if (levelPieces_.size() == 1 && !chosen) {
        CreateScene(levelPieces_.front());
    } else {
        CreateScene(levelPieces_);
    }
    CreateWheel();
    UpdateEndPos(onNext);
}

bool GameControl::CheckPieces(const std::vector<int>& pieces, int assetLevel, bool chosen) {
    const std::string file = fmt::format("LevelData/level/{}", assetLevel);
    // How the message names the list: the level file as content authors find it.
    const std::string name = chosen ? std::string("the chosen track") : fmt::format("data/{}.json", file);
    const AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets) {
        NotReady("the scene has no AssetPrefabsManager");
        return false;
    }
    if (pieces.empty()) {
        // No race on an empty list: built piece by piece it would be four lanes without road,
        // with the finish area left at the last end line (at z 0, under the start, on the
        // first build). The model has logged the file's problem; say here which kind it was.
        static constexpr std::string_view kJson[] = {".json"};
        const bool missing = engine::Resources::Locate(file, kJson).empty();
        NotReady(fmt::format("{}: {}", name, missing ? "the level file is missing" : "no usable piece list (allAi)"));
        return false;
    }
    // The same rules as the content validator's: known pieces, the end piece once and last,
    // a bounded length. Every problem is logged; the first says why there is no race.
    TrackCatalogue catalogue;
    const std::size_t wholeTracks = std::max(assets->roadList.size(), assets->roadListPath.size());
    for (std::size_t num = 0; num < wholeTracks; ++num) {
        catalogue.wholeTracks.push_back(assets->HasWholeTrack(static_cast<int>(num)));
    }
    const std::size_t pieceIds = std::max(assets->lstAllRoad.size(), assets->lstAllRoadPath.size());
    for (std::size_t id = 0; id < pieceIds; ++id) catalogue.pieces.push_back(assets->HasRoadPiece(static_cast<int>(id)));
    catalogue.lengths = assets->lstAllRoadLength;
    const std::vector<LevelProblem> problems = CheckLevelPieces(pieces, catalogue, !chosen);
    if (!problems.empty()) {
        for (std::size_t i = 1; i < problems.size(); ++i) {
            engine::Log::Errorf("{}: {}: {}", name, problems[i].where, problems[i].what);
        }
        NotReady(fmt::format("{}: {}: {}", name, problems.front().where, problems.front().what));
        return false;
    }
    const std::size_t skins = std::max<std::size_t>(ToolsModel::inst().dicToolsData.size(), 1);
    if (assets->wheelList.size() < skins ||
        std::any_of(assets->wheelList.begin(), assets->wheelList.begin() + static_cast<std::ptrdiff_t>(skins),
                    [](const auto& t) { return !t; })) {
        NotReady(fmt::format("AssetPrefabsManager.wheelList has {} wheel templates for {} skins",
                             assets->wheelList.size(), skins));
        return false;
    }
    return true;
}

void GameControl::GameStart(const Payload& obj) {
    // One start per set of wheels: a second signal (a script's start step and a tap on the
    // race window, or a start sent while the finished race rolls out) changes nothing.
    if (raceStarted_) return;
    raceStarted_ = true;
    raceStartTime = engine::Time::time();
    aerateGet = 0;
    const int power = static_cast<int>(obj.Int(0));
    for (std::size_t i = 0; i < _lstAllGamePlayer.size(); ++i) {
        if (WheelControl* wheel = _lstAllGamePlayer[i]) wheel->GameStart(power);
    }
}

// --- Each physics step ------------------------------------------------------------------------

void GameControl::FixedUpdate() {
    // There is no player wheel after DestroyWheel or a failed build; the camera then stays put and
    // no ranking or progress message goes out.
    if (!_wheel) return;
    if (engine::Transform* rig = _cameraParent.get()) {
        const glm::vec3 player = _wheel->transform().position();
        const glm::vec3 from = rig->position();
        // The rig keeps its own x, so it follows the player in height and along the track but not
        // sideways.
        _CameraTargetPos = glm::vec3(from.x, player.y + _cameraToWheelDis.y, player.z + _cameraToWheelDis.z);
        // Covers a share of the remaining distance per step: at 0.02 s t is 0.2, so a gap of 1 m
        // shrinks to 0.8 m. The clamp matters for steps above 0.1 s, where the rig would otherwise
        // shoot past its target.
        const float t = glm::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
        rig->SetPosition(from + (_CameraTargetPos - from) * t);
    }
    // Once onPass is set the list is no longer sorted, so the order stays as it was at that moment
    // while progress messages may go on.
    if (!onPass) {
        UpdateRanking();
    } else if (onUpdateProgressBar) {
        Message::Send(MsgType::UPDATE_PROGRESS_BAR, Payload::Ref(_lstAllGamePlayer));
    }
}

void GameControl::UpdateRanking() {
    // Bubble sort by z, leader first. The compare is strict, so equal z keeps the order; a
    // wheel that has crossed the end line leaves its pair alone.
    const std::size_t n = _lstAllGamePlayer.size();
    // With z values 3, 5, 4 the first pass gives 5, 3, 4 and then 5, 4, 3. As many passes as
    // wheels are enough for any starting order. A finished wheel is not overtaken by the one
    // behind it, but can itself still move ahead of an unfinished wheel with a smaller z.
    for (std::size_t pass = 0; pass < n; ++pass) {
        for (std::size_t j = 0; j + 1 < n; ++j) {
            WheelControl* a = _lstAllGamePlayer[j];
            if (a->onendLine) continue;
            WheelControl* b = _lstAllGamePlayer[j + 1];
            if (a->transform().position().z < b->transform().position().z) std::swap(_lstAllGamePlayer[j], _lstAllGamePlayer[j + 1]);
        }
    }
    Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(_lstAllGamePlayer));
}

// --- AI names ---------------------------------------------------------------------------------

void GameControl::InitAiName() {
    // Names left from the previous fill are dropped and the whole set is loaded again, so a name
    // already handed out can come back after a refill.
    lstName.clear();
    lstName.reserve(kAiNameCount);
    for (int i = 1; i <= kAiNameCount; ++i) lstName.push_back(RaceText(fmt::format("name{}", i)));
    lstNameCreated = true;
}

std::string GameControl::GetAiName() {
    if (!lstNameCreated || lstName.size() <= 2) InitAiName();
    // The result is used directly as an index, so this relies on the upper bound being exclusive.
    // The refill above guarantees a list that is not empty as long as kAiNameCount is positive.
    const int index = engine::Random::Range(0, static_cast<int>(lstName.size()));
    std::string name = std::move(lstName[static_cast<std::size_t>(index)]);
    // Removing the entry keeps it from being drawn again before the next refill.
    lstName.erase(lstName.begin() + index);
    return name;
}

// --- Rebuilds ---------------------------------------------------------------------------------

void GameControl::DestroyScene() {
    // Cleared with the old track; bridge pieces of the next one set it again through SetBridge
    // when they start.
    onBridge = false;
    if (road) engine::Object::Destroy(&road->gameObject());
    road.reset();
}

void GameControl::DestroyWheel() {
    // Wheels may be in race order while the tags are in lane order, so index i need not pair a
    // wheel with its own tag. That does not matter here because both lists are emptied together.
    for (std::size_t i = 0; i < _lstAllGamePlayer.size(); ++i) {
        if (WheelControl* wheel = _lstAllGamePlayer[i]) engine::Object::Destroy(&wheel->gameObject());
        if (i < _lstAllRanKingName.size()) engine::Object::Destroy(_lstAllRanKingName[i]);
    }
    _lstAllGamePlayer.clear();
    _lstAllRanKingName.clear();
    // The wheel object is being destroyed, and FixedUpdate and the speed forwards test this
    // pointer before using it.
    _wheel = nullptr;
}

namespace {

// The camera zoom of the finish run ends with every rebuild.
void ResetCamera(const engine::Ref<engine::Animator>& anim) {
    if (anim) anim->SetBool("onMove", false);
    if (engine::Camera* camera = engine::Camera::main()) camera->fieldOfView = 60.0f;
}

}  // namespace

// The old track and wheels go before Init builds new ones. The rig must also be home by then,
// because the camera offset is taken from rig and player wheel when the wheel is created; a rig
// still near the finish would give a far too large distance for the whole next race.
void GameControl::NextLevel() {
    DestroyScene();
    DestroyWheel();
    UpdateAerate(true);
    if (_cameraParent) _cameraParent->SetPosition(_cameraPos);
    onUpdateProgressBar = false;
    onPass = true;
    _levelNumber = CharModel::inst().GetLevel();
    ResetCamera(cameraAnim);
    Init(true);
    ChangeSkyBox();
}

// Unlike NextLevel, this keeps the road and does not call Init, so the level file is not read
// again. Bridges are rebuilt from the stored piece list, and the rig goes home before CreateWheel
// for the same reason as there.
void GameControl::GameClose() {
    // After a failed build there is no valid piece list to replay.
    if (!raceReady_) return;
    if (onBridge) ResetBridge(levelPieces_);
    ResetCamera(cameraAnim);
    if (endPosCreated) StartCoroutine(InitEndPos(this));
    onPass = true;
    onUpdateProgressBar = false;
    DestroyWheel();
    UpdateAerate(false);
    if (_cameraParent) _cameraParent->SetPosition(_cameraPos);
    CreateWheel();
}

engine::Routine GameControl::InitEndPos(GameControl* self) {
    // The reset is done before the first wait; the following frame adds no further work.
    self->InitEndPosNow();
    co_await engine::NextFrame();
}

// --- Offline coins, key, speed upgrades -------------------------------------------------------

void GameControl::CheckOffLineCoin() {
    const RacingWheelModel& model = RacingWheelModel::inst();
    const int hours = OffLineCoinTool::inst().GetOffLineTime();
    const float coins = model.OffLineCoinPerHour(model.OffLineLevel()) * static_cast<float>(hours);
    OffLineWindow::Offer(static_cast<int>(coins));
}

void GameControl::KeyAnimShow() {
    // The cast gives null both when no window is open and when the window does not implement
    // KeyAnimTarget.
    auto* target = dynamic_cast<KeyAnimTarget*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
    if (target) target->KeyMove(_objKey.get());
}

void GameControl::EditorUpdateWheelSpeed() {
    if (_wheel) _wheel->EditorUpdateWheelSpeed();
}

void GameControl::AddWheelSpeed() {
    if (_wheel) _wheel->AddWheelSpeed();
}

void GameControl::MaxWheelSpeed() {
    if (_wheel) _wheel->MaxWheelSpeed();
}

// --- Application focus ------------------------------------------------------------------------

void GameControl::OnApplicationPause(bool paused) {
    // Resuming is not handled here; the coins are checked when focus returns. One departure can
    // reach OnQuitApp through both pause and focus loss.
    if (paused) OffLineCoinTool::inst().OnQuitApp();
}

void GameControl::OnApplicationFocus(bool focused) {
    if (focused) {
        CheckOffLineCoin();
        // Back in the game on a new day: the daily reward, over the race window.
        if (WindowManager::IsOpened(WindowId::RACING_WHEEL)) SevenRewardTool::inst().OfferWhenDue();
    } else {
        OffLineCoinTool::inst().OnQuitApp();
    }
}

void GameControl::OnApplicationQuit() { OffLineCoinTool::inst().OnQuitApp(); }

}  // namespace game
