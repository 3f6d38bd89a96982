/*
 * Gives every test a private folder on disk, real engine objects and a race it can step frame by
 * frame. The constructor writes the standard data, points Resources at it, clears saved state and
 * registers the component types. A test may then change data through SetLevel, WriteLevel, Write
 * or Remove, and calls StartRace afterwards, because MakeScene loads the templates and the first
 * frame builds the race. From then on it drives time with Step and inspects the scene through the
 * member pointers and small helpers. Resources, Prefs, Random and the game state are shared by the
 * whole process, so construction and destruction both reset what would leak between tests.
 */
#pragma once
// Shared fixture of the race controller tests: a data folder of the test's own (tuning,
// level loop, AI bands, a three-skin catalogue, 49 AI path files whose passTime is their
// number, tiny track pieces, a whole-track template, wheels, name tag, key, pickup and
// finish slot), an Engine with physics and every component registered, a fresh framework
// and store, a seeded Random, and the race scene built in code: camera rig with the main
// camera, AssetPrefabsManager with the lists filled from that folder, and the GameControl
// object (child 0 StartPoint, child 1 EndRoot) whose Start builds the first race.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/framework/CharModel.h"
#include "game/framework/Core.h"
#include "game/GameState.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelControl.h"

namespace game::test {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Complete tuning with round values; offline coins 10 per hour plus 10 per level.
inline constexpr const char* kRaceTuning = R"({
  "initSpeed": 35, "addInitSpeed": 10, "maxSpeed": 30, "addMaxSpeedM": 1,
  "initOffLineCoin": 10, "addOffLineCoin": 10, "biggerSpeed": 10, "wheelMass": 3,
  "wheelDrag": 0.5, "narrowSpeed": 0, "jumpSpeedAmplify": 3, "jumpSpeedNarrow": 1,
  "wheelRotate": 5, "GoldAddSpeed": [100], "GoldAddMaxSpeed": [100],
  "offLineCoin": [100], "GoldSkinGet": 500, "GoldShowAd": 100, "addSpeedLevel": 10,
  "maxSpeedLevet": 10, "maxOffLineLevel": 5, "gameStartPower": [3, 2, 1],
  "gameStartWheelEffTime": [1.0, 0.7, 0.4], "scaleSpeed": 2, "gravity": -10,
  "aiDisFor": 20, "aiSlowDown": 20, "aiReduceUpperLimit": 20, "aiCheckPosTimes": 5,
  "endMaxForce": [6, 12], "endMaxSpeed": [1.6, 2.6], "endTime": [1.2, 2.0]
})";

// A 1x1 PNG, for every sprite the scene names.
inline constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
    0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Piece ids of the test catalogue and their lengths along z (metres).
inline constexpr int kFlat = 0;      // 30 m
// The ids are indices into lstAllRoad and lstAllRoadLength. The lengths given here are repeated as
// numbers in the table inside MakeScene, so a change has to be made in both places.
inline constexpr int kEnd = 1;       // 20 m: child 1 end line at z + 5, child 2 key at z + 12 (y 1)
inline constexpr int kBoost = 2;     // 30 m, tagged "N2" (one charge pickup)
inline constexpr int kStraight = 3;  // 40 m
inline constexpr int kSlope = 7;     // 60 m
inline constexpr int kBridge = 51;   // 25 m, a bridge piece
// Must stay above the highest piece id, now 51, because MakeScene writes lstAllRoad[id] without
// growing the list.
inline constexpr int kCatalogueSize = 56;

// Whole-track template 0: end line at local z 160, key at local (0, 1, 155), three pickup
// markers (local z 20, 40 and, nested, 45).
inline constexpr float kWholeEndLine = 160.0f;
inline const glm::vec3 kStartPoint{0.5f, 1.0f, 3.0f};  // GameControl child 0 (world)
inline const glm::vec3 kRigHome{2.8f, 3.28f, -11.52f};

// GoogleTest constructs a new RaceTest for each test, so members start fresh by themselves, while
// the process-wide state has to be reset by hand.
class RaceTest : public ::testing::Test {
protected:
    // The time passed to each frame; Step(50) therefore advances 50 * 0.02 = 1.0 in total.
    static constexpr float kStep = 0.02f;
    // Sets the number of tool entries, wheel files and wheelList templates together, so index i
    // means the same skin in all three.
    static constexpr int kSkins = 3;
    // Sets the number of sky materials, fog colours and both road colour lists, which keeps the
    // four lists equally long.
    static constexpr int kSkies = 3;

    RaceTest() {
        // GoogleTest has already set the current test when it constructs the fixture, so info is
        // not null here.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test binaries running in parallel apart, and the suite and test
        // names separate tests within one process.
        std::string name = fmt::format("roll-race-{}-{}-{}", ::getpid(), info->test_suite_name(), info->name());
        // A slash left in the name would add a directory level, and removing dir_ at the end would
        // then leave the upper directory behind.
        for (char& c : name) {
            if (c == '/') c = '_';  // parameterised test names
        }
        dir_ = fs::temp_directory_path() / name;
        // Clears leftovers of an earlier run that had the same process id and did not reach its
        // destructor; a missing folder is no error.
        fs::remove_all(dir_);
        // Works before SetRoot because Write builds its paths from dir_, not from the Resources
        // root.
        WriteStandardData();
        engine::Resources::SetRoot(dir_);
        engine::Prefs::DeleteAll();
        ResetGameState();
        auto world = std::make_unique<engine::PhysicsWorld>();
        // Ownership of the physics world moves to the engine, so the local pointer is empty after
        // this line.
        engine.SetPhysics(std::move(world));
        // The JSON files name their components by type string, such as "Rigidbody" or
        // "WheelControl", so all four registrations come before MakeScene loads and uses them.
        engine::RegisterPhysicsComponents(engine.components());
        engine::RegisterEffectsComponents(engine.components());
        engine::RegisterRenderComponents(engine.components());
        RegisterGameComponents(engine.components());
        // The fixed seed gives each test the same random sequence. Adding or reordering draws in
        // the race code can therefore change what a test sees.
        engine::Random::InitState(7);
    }
    ~RaceTest() override {
        // The scene goes first, while the resources it uses are still cached and on disk; the
        // cache and then the folder follow. The scene pointers must not be used after this.
        engine.Reset();
        ResetGameState();
        engine::Prefs::DeleteAll();
        engine::Resources::ClearCache();
        fs::remove_all(dir_);
    }

    // --- The data folder ---------------------------------------------------------------------

    void Write(const std::string& relative, std::string_view text) {
        // The path includes the extension, and missing parent folders are created. An existing
        // file is replaced, which is how a test overrides one piece of the standard data.
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps PNG bytes from being altered by newline translation. The temporary
        // stream closes at the end of this statement, so the file is complete before the cache is
        // cleared.
        std::ofstream(file, std::ios::binary) << text;
        // Without this a later load could return the content cached before the change.
        engine::Resources::ClearCache();
    }
    // Adds ".json" itself, so the name is given without an extension, unlike in Write and Remove.
    void WriteJson(const std::string& relative, const json& j) { Write(relative + ".json", j.dump(1)); }
    void Remove(const std::string& relative) {
        // Needs the full file name with its extension; removing a file that does not exist does
        // nothing.
        fs::remove(dir_ / relative);
        engine::Resources::ClearCache();
    }
    // "LevelData/level/<n>" with this piece list.
    void WriteLevel(int n, const std::vector<int>& pieces) {
        // The piece ids are stored under the key "allAi". For example, WriteLevel(6, {kFlat,
        // kEnd}) writes {"allAi": [0, 1]} to LevelData/level/6.json.
        WriteJson(fmt::format("LevelData/level/{}", n), json{{"allAi", pieces}});
    }
    // The constructor wipes Prefs, so the level has to be set in the test body, and before
    // StartRace if the first race is to see it.
    static void SetLevel(int n) { engine::Prefs::SetInt(CharModel::kLevelKey, n); }

    static json Box(const std::string& name, const glm::vec3& at = {0, 0, 0}) {
        // The collider is 1 by 0.2 by 1 whatever length the catalogue gives the piece. A 30 m
        // piece is thus solid only around its origin, and the pieces do not form a continuous
        // floor.
        return json{{"name", name},
                    {"position", {at.x, at.y, at.z}},
                    {"components", json::array({json{{"type", "BoxCollider"}, {"size", {1, 0.2, 1}}}})}};
    }
    // A track piece: a root with a collider box, a nested child, and `extra` children after.
    static json Piece(const std::string& name, const std::string& tag = "Untagged", json extra = json::array()) {
        // Deck is always child 0, so the first extra child becomes child 1. The End piece relies
        // on this for its end line and key position.
        json children = json::array({Box("Deck", {0, 0, 0})});
        // Rail sits one level below Deck, so code that handles only the direct children of a piece
        // misses it.
        children[0]["children"] = json::array({Box("Rail", {0, 0.5f, 0})});
        for (auto& c : extra) children.push_back(c);
        return json{{"name", name}, {"tag", tag}, {"children", children}};
    }

    void WriteStandardData() {
        Write("cfg/RacingWheelModelData.json", kRaceTuning);
        Write("bundle/levelLoop.json", R"({"min": 6, "max": 50})");
        // A single band covers levels 1 to 9999, and its range is 0 to 0.
        Write("cfg/aiLevelData.json", R"([{"levelMin": 1, "levelMax": 9999, "rangeMin": 0, "rangeMax": 0}])");
        json tools = json::array();
        for (int i = 0; i < kSkins; ++i) tools.push_back(json{{"type", i}});
        WriteJson("bundle/toolsData", json{{"allTools", tools}});
        for (int i = 1; i <= 49; ++i) {
            WriteJson(fmt::format("LevelData/Ai/{}_1", i),
                      json{{"passTime", i}, {"passScor", 0}, {"lstAllStep", json::array({{{"posZ", 1}, {"scaleType", 0}}})}});
        }
        // The length is passed explicitly because the image contains zero bytes; built from the
        // pointer alone, the string would end after eight bytes.
        const std::string png(reinterpret_cast<const char*>(kTinyPng), sizeof(kTinyPng));
        for (int i = 0; i < 4; ++i) {
            Write(fmt::format("Texture/rankingNumber/{}.png", i), png);
            Write(fmt::format("Texture/rankingBG/{}.png", i), png);
        }
        for (int i = 0; i < 10; ++i) Write(fmt::format("Texture/EndNum/{}.png", i), png);
        WriteJson("Materials/Materials/PlatformMaterial_3", json{{"shader", "Lit"}});
        WriteJson("Materials/Materials/PlatformMaterial_4", json{{"shader", "Lit"}});
        // Only the red part of the top colour varies, 0, 0.1 and 0.2, which tells the three skies
        // apart.
        for (int i = 0; i < kSkies; ++i) {
            WriteJson(fmt::format("Materials/Sky{}", i),
                      json{{"shader", "Skybox/Gradient"}, {"colors", {{"_TopColor", {0.1 * i, 0.2, 0.9, 1}}}}});
        }

        // Wheels: skin i is told apart by the name of its child 0.
        for (int i = 0; i < kSkins; ++i) {
            // The scales also differ by skin: the minimum x is 0.30, 0.31, 0.32 and the maximum y
            // is 1.10, 1.11, 1.12. SkinOf depends on the "skin<i>" object being child 0.
            WriteJson(fmt::format("Prefabs/Wheel{}", i),
                      json{{"name", "Wheel"},
                           {"components",
                            json::array({json{{"type", "Rigidbody"}, {"mass", 3}},
                                         json{{"type", "SphereCollider"}, {"radius", 0.48}},
                                         json{{"type", "WheelControl"},
                                              {"minScale", {0.3 + 0.01 * i, 0.3, 0.3}},
                                              {"maxScale", {1.1, 1.1 + 0.01 * i, 1.1}}}})},
                           {"children", json::array({json{{"name", fmt::format("skin{}", i)},
                                                          {"children", json::array({json{{"name", "model"},
                                                                                         {"scale", {0.3, 0.3, 0.3}}}})}}})}});
        }
        WriteJson("RankingName/rankingName",
                  json{{"name", "rankingName"},
                       {"children", json::array({json{{"name", "Name"}, {"components", json::array({json{{"type", "TextMesh"}}})}},
                                                 json{{"name", "Lane"}, {"components", json::array({json{{"type", "SpriteRenderer"}}})}},
                                                 json{{"name", "Rank"}, {"components", json::array({json{{"type", "SpriteRenderer"}}})}}})}});
        WriteJson("Prefabs/Key", json{{"name", "Key"}});
        WriteJson("Prefabs/Aerate", json{{"name", "Aerate"}});

        // Track pieces.
        WriteJson("Track/Flat", Piece("Flat"));
        // Both positions are relative to the piece root. Following Deck, EndLine becomes child 1
        // and KeyPos child 2.
        WriteJson("Track/End", Piece("End", "Untagged",
                                     json::array({json{{"name", "EndLine"}, {"position", {0, 0, 5}}},
                                                  json{{"name", "KeyPos"}, {"position", {0, 1, 12}}}})));
        WriteJson("Track/Boost", Piece("Boost", "N2"));
        WriteJson("Track/Straight", Piece("Straight"));
        WriteJson("Track/Slope", Piece("Slope"));
        WriteJson("Track/Bridge", Piece("Bridge"));
        // Nested offsets add up: End at 150 plus EndLine at 10 gives kWholeEndLine, 160, and 150
        // plus 5 puts the key at 155. Marker C is a child of B, so it lies at 40 + 5 = 45 and at
        // height 2. Moving End means changing kWholeEndLine too.
        WriteJson("Track/Whole",
                  json{{"name", "Whole"},
                       {"children",
                        json::array({Box("Road"),
                                     json{{"name", "End"},
                                          {"position", {0, 0, 150}},
                                          {"children", json::array({Box("Accel"),
                                                                    json{{"name", "EndLine"}, {"position", {0, 0, 10}}},
                                                                    json{{"name", "KeyPos"}, {"position", {0, 1, 5}}}})}},
                                     json{{"name", "Pickups"},
                                          {"children",
                                           json::array({json{{"name", "A"}, {"position", {0, 1, 20}}},
                                                        json{{"name", "B"},
                                                             {"position", {0, 2, 40}},
                                                             {"children", json::array({json{{"name", "C"},
                                                                                            {"position", {0, 0, 5}}}})}}})}}})}});

        // One finish slot: trigger on the root, two tinted floors, label with three digits, wall, loose cubes.
        json floor = [] (const char* name) {
            return json{{"name", name}, {"components", json::array({json{{"type", "MeshRenderer"}}})}};
        }("Floor0");
        // Copying a json value is deep, so renaming floor1 leaves floor as it was.
        json floor1 = floor;
        floor1["name"] = "Floor1";
        // The digits have no name, so only their child index under Label, 0 to 2, tells them
        // apart.
        json digit = json{{"components", json::array({json{{"type", "SpriteRenderer"}}})}};
        json label = json{{"name", "Label"}, {"children", json::array({digit, digit, digit})}};
        json loose = json{{"name", "Loose"},
                          {"children", json::array({json{{"name", "Cube"},
                                                         {"components", json::array({json{{"type", "Rigidbody"}},
                                                                                     json{{"type", "BoxCollider"}}})}}})}};
        // EndCollider refers to its floors and to the cube parent by name, so those strings must
        // match the children below. The child order is Floor0, Label, Wall, Floor1, Loose; the two
        // floors are not adjacent.
        WriteJson("Prefabs/EndPos",
                  json{{"name", "EndPos"},
                       {"components", json::array({json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 5, 1}}},
                                                   json{{"type", "EndCollider"},
                                                        {"lstAllFloor", {"Floor0", "Floor1"}},
                                                        {"cubeParent", "Loose"}}})},
                       {"children", json::array({floor, label, json{{"name", "Wall"}}, floor1, loose})}});
    }

    // --- The race scene ----------------------------------------------------------------------

    // Builds the scene objects; the GameControl's Start (the first race) runs on the next frame.
    void MakeScene() {
        rig = engine::GameObject::Create("CameraRig");
        rig->transform().SetPosition(kRigHome);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera", &rig->transform());
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        engine::GameObject::Create("Core")->AddComponent<Core>();

        // The lists below have to be filled before the next frame, when GameControl starts and
        // needs them.
        assets = engine::GameObject::Create("AssetPrefabsManager")->AddComponent<AssetPrefabsManager>();
        assets->roadList = {engine::Template::Load("Track/Whole")};
        // Templates are pushed in skin order, so wheelList[i] is the wheel whose child 0 is named
        // "skin<i>".
        for (int i = 0; i < kSkins; ++i) assets->wheelList.push_back(engine::Template::Load(fmt::format("Prefabs/Wheel{}", i)));
        // Each colour list varies a different channel by 0.1 per index: fog red, the first road
        // list green, the second blue. Index 2 gives 0.2 in each, so a test can read from a colour
        // which entry was chosen.
        for (int i = 0; i < kSkies; ++i) {
            assets->skyBoxList.push_back(engine::LoadSharedMaterial(fmt::format("Materials/Sky{}", i)));
            assets->fogColorList.push_back(glm::vec4(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f));
            assets->roadColorList_3.push_back(glm::vec4(1.0f, 0.1f * static_cast<float>(i), 0.0f, 1.0f));
            assets->roadColorList_4.push_back(glm::vec4(0.0f, 1.0f, 0.1f * static_cast<float>(i), 1.0f));
        }
        assets->endObj = engine::Template::Load("Prefabs/EndPos");
        for (int i = 0; i < 10; ++i) {
            // The list index equals the digit on disk, and the path has no extension, although the
            // file was written as .png.
            assets->endPosSprite.push_back(engine::Resources::Load<engine::Texture>(fmt::format("Texture/EndNum/{}", i)));
        }
        assets->aerate = engine::Template::Load("Prefabs/Aerate");
        // Ids without a piece keep a null template and length 0, so test levels should use only
        // the six ids in the table below.
        assets->lstAllRoad.assign(kCatalogueSize, nullptr);
        assets->lstAllRoadLength.assign(kCatalogueSize, 0);
        const std::pair<int, std::pair<const char*, int>> pieces[] = {
            {kFlat, {"Track/Flat", 30}},         {kEnd, {"Track/End", 20}},     {kBoost, {"Track/Boost", 30}},
            {kStraight, {"Track/Straight", 40}}, {kSlope, {"Track/Slope", 60}}, {kBridge, {"Track/Bridge", 25}}};
        // The id chooses the slot, not the row order: kSlope fills slot 7 with length 60.
        for (const auto& [id, p] : pieces) {
            assets->lstAllRoad[id] = engine::Template::Load(p.first);
            assets->lstAllRoadLength[id] = p.second;
        }

        engine::GameObject* gcObj = engine::GameObject::Create("GameControl");
        // Creation order fixes the child indices, so StartPoint has to be created before EndRoot.
        engine::GameObject::Create("StartPoint", &gcObj->transform())->transform().SetPosition(kStartPoint);
        engine::GameObject::Create("EndRoot", &gcObj->transform())->transform().SetPosition({1.0f, -2.0f, 0.0f});
        // Added last, when both children and all asset lists are in place for its Start.
        control = gcObj->AddComponent<GameControl>();
    }
    // The scene, and the frame in which GameControl starts and builds the first race.
    GameControl& StartRace() {
        MakeScene();
        // One frame is enough to run Start; before it, control exists but has no race yet.
        Step();
        return *control;
    }

    void Step(int frames = 1) {
        // Every frame gets the same fixed time, so results do not depend on the speed of the
        // machine.
        for (int i = 0; i < frames; ++i) engine.Frame(kStep);
    }

    // The skin a wheel was built from (its model's parent is named "skin<i>").
    static std::string SkinOf(const WheelControl* wheel) {
        // Works for wheels built from the fixture's own files; one made from Prefabs/Wheel2
        // returns "skin2".
        return wheel->transform().GetChild(0)->gameObject().name();
    }
    // The lane roots of a multi-piece build.
    std::vector<engine::Transform*> Lanes() const {
        // A snapshot in child order, valid for the present track; fetch it again after another
        // race has been built. It needs control to be set and its road to exist.
        std::vector<engine::Transform*> out;
        for (std::size_t i = 0; i < control->road->childCount(); ++i) out.push_back(control->road->GetChild(i));
        return out;
    }
    // Every object below (and including) `t` whose layer differs from `layer`.
    static std::vector<std::string> OffLayer(const engine::Transform& t, int layer) {
        // Walks parent before children through all depths. An empty result means the whole subtree
        // is on the layer; if only the nested rail of a piece was missed, the result is {"Rail"},
        // which makes a failed check easy to read.
        std::vector<std::string> out;
        if (t.gameObject().layer() != layer) out.push_back(t.gameObject().name());
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            for (auto& n : OffLayer(*t.GetChild(i), layer)) out.push_back(n);
        }
        return out;
    }

    // The member has the same name as the namespace. This works because a name before :: is looked
    // up only among namespaces and types, so engine::Prefs means the namespace and engine.Frame
    // the member.
    engine::Engine engine;
    // These four pointers do not own their objects. They are null until MakeScene sets them and
    // dangle once the engine is reset.
    engine::GameObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    AssetPrefabsManager* assets = nullptr;
    GameControl* control = nullptr;

private:
    // Private, so derived tests change the folder through Write and Remove, which also clear the
    // resource cache.
    fs::path dir_;
};

}  // namespace game::test
