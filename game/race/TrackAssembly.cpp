// GameControl's track assembly: a level's piece list into four lane copies of the track
// (lane k shifted by -1.4 k along x, on physics layer 9 + k), the key and charge pickups, the
// four wheels with their name tags, the ten finish slots, bridge replays, the sky cycle and
// the player's skin swap.
#include <cstddef>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/resources/Resources.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/race/RaceTexts.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/track/EndChangdColor.h"
#include "game/track/EndCollider.h"
#include "game/wheels/AiData.h"
#include "game/wheels/WheelAi.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {
namespace {

// Builds the race world in steps that depend on each other. A CreateScene overload lays the road
// and sets _runWayLength and, through PlaceKey, _keyPos; UpdateEndPos and CreateWheel read those
// values, so they have to run after it. Lane 0 is the measuring lane: its copy alone yields the
// end line, the key and the pickups, while the other copies are just shifted and put on their
// layer. Pickups, wheels and name tags hang under GameControl rather than under the road, so they
// are tracked in lists of their own and do not go away with it.
constexpr int kFirstLaneLayer = 9;      // lane k lives on layer 9 + k
// The shared layer (Default) that every lane's wheel meets, like the finish area: a charge
// pickup is one object for all four lanes, so an opponent that touches it takes it from the
// player.
constexpr int kSharedLayer = 0;
constexpr float kAeratePickupX = -2.2f; // charge pickups sit beside the lanes, serving all four
constexpr float kMultiPieceAerateZ = 10.0f;  // a tagged piece's pickup lies this far into it (metres)
constexpr int kEndPieceId = 1;          // the end piece: child 1 end line, child 2 key
constexpr int kSlotCount = 10;          // finish slots
constexpr float kSlotLength = 20.0f;    // metres between slots
constexpr int kAiPathFiles = 49;        // "LevelData/Ai/1_1" .. "LevelData/Ai/49_1"

const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// These are the ids ResetBridge places again. The range has a gap: 53 is not one of them.
bool IsBridgePiece(int id) { return id == 51 || id == 52 || id == 54 || id == 55; }

// Puts `object` and everything below it on `layer`, so the lane's wheel meets only its copy.
void SetLayerRecursively(engine::GameObject& object, int layer) {
    // The object's own layer is set before its children are visited, so a call on a lane root
    // covers what hangs below it at that moment. Objects attached later keep their own layer until
    // this runs again.
    object.SetLayer(layer);
    engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}

engine::Transform* Child(engine::Transform& t, std::size_t index) {
    // The bound check turns a missing child into null, which lets callers log a template with the
    // wrong layout instead of indexing past its children.
    return index < t.childCount() ? t.GetChild(index) : nullptr;
}

// The end line (child 1) and key marker (child 2) of an end group, logged when missing.
bool EndMarkers(engine::Transform& group, const char* what, engine::Transform*& endLine, engine::Transform*& key) {
    // Both outputs are written even on failure, and one of them may then be null; callers use them
    // only after a true result.
    endLine = Child(group, 1);
    key = Child(group, 2);
    if (endLine && key) return true;
    engine::Log::Errorf("GameControl: {} \"{}\" needs child 1 (end line) and child 2 (key position)", what,
                        group.gameObject().name());
    return false;
}

// Every descendant of `group` (the group itself excluded), depth first.
void CollectDescendants(engine::Transform& group, std::vector<engine::Transform*>& out) {
    for (std::size_t i = 0; i < group.childCount(); ++i) {
        engine::Transform* c = group.GetChild(i);
        // A parent is stored before its children, and nodes at every depth are stored, not just
        // the leaves. An empty grouping node under the pickup root therefore counts as a marker
        // too.
        out.push_back(c);
        CollectDescendants(*c, out);
    }
}

// An AI path file, or an empty path (logged) when it is missing or malformed.
AiData LoadAiPath(const std::string& path) {
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    if (!text) {
        engine::Log::Errorf("GameControl: AI path \"{}\" does not load; that AI plays an empty path", path);
        // An empty path instead of an error lets CreateWheel go on and initialise the opponent, so
        // the lane still gets its wheel.
        return {};
    }
    std::string problem;
    std::optional<AiData> data = AiData::FromJson(text->text, problem);
    if (!data) {
        engine::Log::Errorf("GameControl: AI path \"{}\": {}; that AI plays an empty path", path, problem);
        return {};
    }
    // *data is not a plain local variable, so without the move the path would be copied out of the
    // optional.
    return std::move(*data);
}

}  // namespace

// --- Track ------------------------------------------------------------------------------------

void GameControl::PlaceKey(engine::Transform& marker) {
    // The old key goes first, before any early return, so a rebuilt level does not keep the key of
    // the previous one, even when the new level shows none.
    if (_objKey) engine::Object::Destroy(_objKey);
    _objKey.reset();
    if (ToolsModel::inst().OnGetKey(_levelNumber)) return;
    if (!keyTemplate_) keyTemplate_ = engine::Template::Load(RacingWheelModel::KEY_PATH);
    const glm::vec3 at = marker.position();
    // Stored before the template check, so the player's wheel receives the key position even when
    // the key model itself fails to load.
    _keyPos = at.z;
    if (!keyTemplate_) {
        engine::Log::Errorf("GameControl: the key \"{}\" does not load; this level shows no key",
                            RacingWheelModel::KEY_PATH);
        return;
    }
    _objKey = engine::Object::Instantiate(keyTemplate_, at, kNoRotation, &transform());
}

void GameControl::CreateScene(int num) {
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    RacingWheelModel& model = RacingWheelModel::inst();
    // CreateAerate counts up from here, so the reset has to come before the first pickup is
    // placed.
    aerateNum = 0;
    road = &engine::GameObject::Create("road", &transform())->transform();
    if (!assets || !assets->WholeTrack(num)) {
        engine::Log::Errorf("GameControl: no whole-track template {} in AssetPrefabsManager.roadList", num);
        return;
    }
    const auto& original = assets->WholeTrack(num);
    // The lane count is kept as a float in the model; 4.0 gives the lanes 0 to 3.
    const int lanes = static_cast<int>(model.runWsyNum);
    for (int k = 0; k < lanes; ++k) {
        const glm::vec3 at(_sceneStartPoint.x - model.runWayInterval * static_cast<float>(k), _sceneStartPoint.y,
                           _sceneStartPoint.z);
        engine::GameObject* copy = engine::Object::Instantiate(original, at, kNoRotation, road.get());
        if (!copy) continue;
        // The end line, key and pickups are read from the first copy alone. Doing this for each
        // lane would place the key and every pickup four times.
        if (k == 0) {
            engine::Transform& t = copy->transform();
            engine::Transform *endLine = nullptr, *key = nullptr;
            engine::Transform* endGroup = Child(t, 1);
            if (endGroup && EndMarkers(*endGroup, "the end group of", endLine, key)) {
                // World z, not local z: the end line sits inside a group of the copy, and the
                // finish area and the wheels need its place in the scene. The model gets the same
                // value.
                _runWayLength = endLine->position().z;
                model.runWayLength = _runWayLength;
                PlaceKey(*key);
            } else if (!endGroup) {
                // Logged only when the whole group is missing; when just a marker is missing,
                // EndMarkers has already logged it.
                engine::Log::Errorf("GameControl: whole track \"{}\" has no end group (child 1)", copy->name());
            }
            if (engine::Transform* pickups = Child(t, 2)) {
                std::vector<engine::Transform*> markers;
                CollectDescendants(*pickups, markers);
                for (engine::Transform* m : markers) {
                    const glm::vec3 p = m->position();
                    // Only height and z come from the marker. Its x is replaced, so a marker at
                    // (0, 1, 60) gives a pickup at (-2.2, 1, 60).
                    CreateAerate(glm::vec3(kAeratePickupX, p.y, p.z));
                }
            }
        }
        SetLayerRecursively(*copy, kFirstLaneLayer + k);
    }
}

void GameControl::CreateScene(const std::vector<int>& length) {
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    RacingWheelModel& model = RacingWheelModel::inst();
    engine::GameObject* roadObj = engine::GameObject::Create("road", &transform());
    road = &roadObj->transform();
    // Reset ahead of the asset check, so a build without a catalogue leaves the count at zero.
    aerateNum = 0;
    if (!assets) return;
    const int lanes = static_cast<int>(model.runWsyNum);
    for (int k = 0; k < lanes; ++k) {
        engine::GameObject* laneRoot = engine::GameObject::Create("roads", road.get());
        const float x = -model.runWayInterval * static_cast<float>(k);
        // z is the running start of the next piece, and each lane begins again at 0. With lengths
        // 20, 30 and 25 the pieces start at 0, 20 and 50, and z ends at 75.
        float z = 0.0f;
        for (const int id : length) {
            if (id < 0 || id >= static_cast<int>(assets->lstAllRoadLength.size()) || !assets->RoadPiece(id)) {
                engine::Log::Errorf("GameControl: piece {} is not in the catalogue; skipped", id);
                // A skipped id adds no length, so the pieces after it move up and leave no gap.
                // ResetBridge has to skip by the same rule, or its bridges would land at other
                // places than here.
                continue;
            }
            engine::GameObject* piece = engine::Object::Instantiate(assets->RoadPiece(id), glm::vec3(x, 0.0f, z),
                                                                    kNoRotation, &laneRoot->transform());
            if (piece && k == 0) {
                // The run length comes from the end line inside the end piece, not from the sum of
                // the lengths. A list without piece 1 leaves _runWayLength as it was.
                if (id == kEndPieceId) {
                    engine::Transform *endLine = nullptr, *key = nullptr;
                    if (EndMarkers(piece->transform(), "end piece", endLine, key)) {
                        _runWayLength = endLine->position().z;
                        model.runWayLength = _runWayLength;
                        PlaceKey(*key);
                    }
                } else if (piece->CompareTag("N2")) {
                    const glm::vec3 p = piece->transform().position();
                    // For a tagged piece starting at z = 40 the pickup lands at z = 50.
                    CreateAerate(glm::vec3(kAeratePickupX, p.y, p.z + kMultiPieceAerateZ));
                }
            }
            z += static_cast<float>(assets->lstAllRoadLength[id]);
        }
        // Done once per lane after its pieces are attached, since the layer reaches only children
        // that already exist.
        SetLayerRecursively(*laneRoot, kFirstLaneLayer + k);
    }
    roadObj->SetStatic(true);
}

// Walks the list just as CreateScene does but instantiates only the bridge pieces, so it needs the
// same list the track was built from. It adds fresh copies and does not touch what already stands
// on the road.
void GameControl::ResetBridge(const std::vector<int>& length) {
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets || !road) return;
    RacingWheelModel& model = RacingWheelModel::inst();
    const int lanes = static_cast<int>(model.runWsyNum);
    for (int k = 0; k < lanes; ++k) {
        const float x = -model.runWayInterval * static_cast<float>(k);
        float z = 0.0f;
        for (const int id : length) {
            if (id < 0 || !assets->HasRoadPiece(id) || id >= static_cast<int>(assets->lstAllRoadLength.size())) {
                continue;
            }
            // The id test comes first, so RoadPiece is asked only for bridges; other pieces
            // contribute nothing but their length.
            if (IsBridgePiece(id) && assets->RoadPiece(id)) {
                // The new bridge hangs directly under the road, not under a lane root, so its
                // layer has to be set one by one on the next line.
                engine::GameObject* bridge =
                    engine::Object::Instantiate(assets->RoadPiece(id), glm::vec3(x, 0.0f, z), kNoRotation, road.get());
                if (bridge) SetLayerRecursively(*bridge, kFirstLaneLayer + k);
            }
            // Advances for every valid piece, bridge or not. Adding only bridge lengths would pull
            // the bridges towards the start.
            z += static_cast<float>(assets->lstAllRoadLength[id]);
        }
    }
}

void GameControl::SetBridge() { onBridge = true; }

// --- Charge pickups ---------------------------------------------------------------------------

void GameControl::CreateAerate(const glm::vec3& pos) {
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets || !assets->aerate) {
        engine::Log::Error("GameControl: AssetPrefabsManager.aerate is not set; no charge pickup placed");
        return;
    }
    engine::GameObject* pickup = engine::Object::Instantiate(assets->aerate, pos, kNoRotation, &transform());
    if (!pickup) return;
    // Overrides whatever layer the template brings, children included.
    SetLayerRecursively(*pickup, kSharedLayer);
    _lstAerateEff.emplace_back(pickup);
    // Counted only after the object exists, so aerateNum is the number of pickups really placed
    // since the last CreateScene.
    ++aerateNum;
}

void GameControl::UpdateAerate(bool onDes) {
    // True removes the pickups for a new track, false switches the existing ones back on for
    // another run on the same track. Neither changes aerateNum.
    if (onDes) {
        for (const auto& pickup : _lstAerateEff) engine::Object::Destroy(pickup);
        _lstAerateEff.clear();
        return;
    }
    for (const auto& pickup : _lstAerateEff) {
        if (pickup) pickup->SetActive(true);
    }
}

// --- Wheels -----------------------------------------------------------------------------------

WheelControl* GameControl::MakeWheel(const std::shared_ptr<const engine::Template>& original, int lane, bool player) {
    const RacingWheelModel& model = RacingWheelModel::inst();
    // Wheels start half a metre above the start point. Lane 2 begins 2.8 to the negative x side of
    // it and gets layer 11.
    const glm::vec3 at(_sceneStartPoint.x - model.runWayInterval * static_cast<float>(lane), _sceneStartPoint.y + 0.5f,
                       _sceneStartPoint.z);
    engine::GameObject* obj = engine::Object::Instantiate(original, at, kNoRotation, &transform());
    if (!obj) return nullptr;
    obj->SetName(fmt::format("wheel{}", lane));
    SetLayerRecursively(*obj, kFirstLaneLayer + lane);
    // Fetched before the specific component is added: WheelPlayer and WheelAi are WheelControls
    // too, so a later lookup could find the new one instead.
    WheelControl* generic = obj->GetComponent<WheelControl>();
    if (!generic) {
        engine::Log::Errorf("GameControl: wheel template \"{}\" has no WheelControl; default scales used",
                            original->file());
    }
    WheelControl* specific = player ? static_cast<WheelControl*>(obj->AddComponent<WheelPlayer>())
                                    : static_cast<WheelControl*>(obj->AddComponent<WheelAi>());
    if (generic) {
        // The scales are set on the template's plain WheelControl, so they are copied over before
        // that component is removed. Without one, the new component keeps its default scales.
        specific->minScale = generic->minScale;
        specific->maxScale = generic->maxScale;
        obj->RemoveComponent(generic);
    }
    return specific;
}

void GameControl::CreateWheel() {
    raceStarted_ = false;  // new wheels wait for their start signal
    // Only the lists are emptied here; the objects they pointed to are not destroyed by this
    // method.
    _lstAllGamePlayer.clear();
    _lstAllRanKingName.clear();
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets || assets->wheelList.empty()) {
        engine::Log::Error("GameControl: AssetPrefabsManager.wheelList is empty; no wheels");
        return;
    }
    const ToolsModel& tools = ToolsModel::inst();
    const int skins = static_cast<int>(tools.dicToolsData.size());
    _useToolType = tools.GetUseTools();
    if (!nameTagTemplate_) nameTagTemplate_ = engine::Template::Load(RANKING_NAME);
    const int lanes = static_cast<int>(RacingWheelModel::inst().runWsyNum);
    for (int k = 0; k < lanes; ++k) {
        // Without the template a bare object stands in, so there is still one tag per lane and a
        // tag's index stays equal to its lane.
        engine::GameObject* tag = nameTagTemplate_ ? engine::Object::Instantiate(nameTagTemplate_, &transform())
                                                   : engine::GameObject::Create("name", &transform());
        tag->SetName(fmt::format("name{}", k));
        _lstAllRanKingName.emplace_back(tag);

        // Lane 0 wears the skin in use, the opponents a random one. The skin count comes from
        // ToolsModel and not from wheelList, hence the range check that follows.
        int skin = k == 0 ? _useToolType : engine::Random::Range(0, skins);
        if (skin < 0 || skin >= static_cast<int>(assets->wheelList.size()) || !assets->wheelList[skin]) {
            engine::Log::Errorf("GameControl: no wheel template for skin {}; skin 0 used", skin);
            skin = 0;
        }
        WheelControl* wheel = MakeWheel(assets->wheelList[skin], k, k == 0);
        // A failed wheel is left out of _lstAllGamePlayer while its tag stays, so the two lists
        // can differ in length.
        if (!wheel) continue;
        if (k == 0) {
            auto* player = static_cast<WheelPlayer*>(wheel);
            // Lane 0 is handled first in the loop, so _wheel is set by the time the opponents take
            // its transform below.
            player->PlayerInit(RaceText("Player"), 0, tag, _runWayLength, _keyPos);
            _wheel = player;
            // The offset is taken once the new wheel stands at its start, as camera position minus
            // wheel position.
            if (_cameraParent) _cameraToWheelDis = _cameraParent->position() - player->transform().position();
        } else {
            // The upper bound is left out of the draw, as in Range(0, skins) above, so the + 1
            // makes file 49 reachable.
            const int file = engine::Random::Range(1, kAiPathFiles + 1);
            const AiData path = LoadAiPath(fmt::format("LevelData/Ai/{}_{}", file, 1));
            const std::string name = GetAiName();
            static_cast<WheelAi*>(wheel)->AiInit(name, k, tag, _runWayLength, _wheel ? &_wheel->transform() : nullptr,
                                                 path);
        }
        _lstAllGamePlayer.push_back(wheel);
    }
}

void GameControl::onWheelSkinChangd(const Payload& obj) {
    // The current skin is passed as the fallback value, so a payload that yields it ends at the
    // next line with nothing rebuilt.
    const int id = static_cast<int>(obj.Int(_useToolType));
    if (id == _useToolType) return;
    const std::string path = fmt::format("Prefabs/Wheel{}", id);
    // Loaded before anything is destroyed or stored: on failure the old wheel stays and
    // _useToolType still matches it.
    auto original = engine::Template::Load(path);
    if (!original) {
        engine::Log::Errorf("GameControl: skin {}: wheel \"{}\" does not load; the wheel is kept", id, path);
        return;
    }
    _useToolType = id;
    // The player's wheel: index 0 while no race runs (lane order).
    std::size_t slot = 0;
    // The list order cannot be relied on to be lane order, so the player is looked up by pointer
    // and the new wheel later takes the same slot.
    for (std::size_t i = 0; i < _lstAllGamePlayer.size(); ++i) {
        if (_lstAllGamePlayer[i] == _wheel) slot = i;
    }
    if (slot < _lstAllGamePlayer.size() && _lstAllGamePlayer[slot]) {
        engine::Object::Destroy(&_lstAllGamePlayer[slot]->gameObject());
    }
    // Built as lane 0, so the new wheel stands at the start point whatever place the old one had
    // reached.
    auto* player = static_cast<WheelPlayer*>(MakeWheel(original, 0, true));
    if (!player) return;
    // Tags are stored in lane order, so index 0 is the player's even when the wheel was found in
    // another slot.
    engine::GameObject* tag = _lstAllRanKingName.empty() ? nullptr : _lstAllRanKingName[0].get();
    player->PlayerInit(RaceText("Player"), 0, tag, _runWayLength, _keyPos);
    _wheel = player;
    if (slot < _lstAllGamePlayer.size()) {
        _lstAllGamePlayer[slot] = player;
    } else {
        // Reached when no wheels exist yet; the player goes to the front, where lane order expects
        // it.
        _lstAllGamePlayer.insert(_lstAllGamePlayer.begin(), player);
    }
}

// --- Finish area ------------------------------------------------------------------------------

void GameControl::UpdateEndPos(bool onNext) {
    (void)onNext;  // the slots are created once and reset after that, whichever rebuild asks
    engine::Transform* finish = Child(transform(), 1);
    if (!finish) {
        engine::Log::Errorf("GameControl: \"{}\" has no finish root (child 1)", gameObject().name());
        return;
    }
    const glm::vec3 p = finish->position();
    // Only the finish root is moved; the slots are its children and follow along. This is why a
    // new track length needs no new slots.
    finish->SetPosition(glm::vec3(p.x, p.y, _runWayLength));
    if (endPosCreated) {
        StartCoroutine(InitEndPos(this));
    } else {
        CreateEndPos();
    }
}

void GameControl::CreateEndPos() {
    _lstendPos.clear();
    // Set before the checks, so a failed setup is not tried again: later UpdateEndPos calls take
    // the reset branch.
    endPosCreated = true;
    engine::Transform* finish = Child(transform(), 1);
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!finish || !assets || !assets->endObj) {
        engine::Log::Error("GameControl: no finish slots: needs child 1 and AssetPrefabsManager.endObj");
        return;
    }
    EndChangdColor colors;
    for (int i = 0; i < kSlotCount; ++i) {
        engine::GameObject* slot = engine::Object::Instantiate(assets->endObj, finish);
        if (!slot) return;
        // Local to the finish root: slot 0 sits at the root itself and slot 9 lies 180 further
        // along.
        slot->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, kSlotLength * static_cast<float>(i)));
        auto* end = slot->GetComponent<EndCollider>();
        if (!end) {
            engine::Log::Errorf("GameControl: finish slot \"{}\" has no EndCollider", assets->endObj->file());
            continue;
        }
        _lstendPos.push_back(end);
        // Slot 0 is given 80, slot 1 gets 85 and slot 9 gets 125.
        end->Init(80 + 5 * i);
        for (const auto& floor : end->lstAllFloor) {
            // A colour is drawn for each floor entry, even a null one, from the single generator
            // shared by all slots.
            const glm::vec4 c = colors.GetColor().ToVec4();
            if (floor) SetColor(*floor, c);
        }
    }
}

void GameControl::InitEndPosNow() {
    // Resets the slots in this call, without a coroutine.
    for (EndCollider* slot : _lstendPos) {
        if (slot) slot->InitCubePos();
    }
}

int GameControl::GetEndPosCoin(int num) const {
    // An index out of range or an empty entry yields 0 coins, so callers may pass a slot number
    // before the slots exist.
    if (num < 0 || num >= static_cast<int>(_lstendPos.size()) || !_lstendPos[num]) return 0;
    return _lstendPos[num]->coin;
}

void GameControl::SetColor(engine::GameObject& obj, const glm::vec4& newColor) {
    auto* renderer = obj.GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    engine::MaterialPropertyBlock block;
    // The current block is read first so that other per-object values survive. The colour goes
    // into the block and not the material, so objects sharing that material keep theirs.
    renderer->GetPropertyBlock(block);
    block.SetColor("_Color", newColor);
    renderer->SetPropertyBlock(block);
}

// --- Sky --------------------------------------------------------------------------------------

void GameControl::ChangeSkyBox() {
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets || assets->skyBoxList.empty()) return;
    const int count = static_cast<int>(assets->skyBoxList.size());
    // Falls back to the first sky when the stored number does not fit the list.
    if (_skyBoxNum < 0 || _skyBoxNum >= count) _skyBoxNum = 0;
    const auto n = static_cast<std::size_t>(_skyBoxNum);
    if (_skyBox) _skyBox->material = assets->skyBoxList[n];
    // The fog list may be shorter than the sky list; the previous fog colour then stays.
    if (n < assets->fogColorList.size()) engine::RenderSettings::Current().fogColor = assets->fogColorList[n];
    RacingWheelModel::inst().ChangeRoadsMat(_skyBoxNum);
    // _skyBoxNum names the next sky, not the one on show, so it moves on only after the sky, fog
    // and roads have used it. With 5 skies, number 4 is shown and 0 is stored.
    _skyBoxNum = _skyBoxNum + 1 >= count ? 0 : _skyBoxNum + 1;
}

}  // namespace game
