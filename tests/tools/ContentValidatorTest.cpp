// The content validator on a small data folder that is clean as written here; each case
// breaks one thing and expects the one fault line that names it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/race/GameControl.h"
#include "game/session/Session.h"
#include "tools/validate/ContentValidator.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A solid floor box along z from z0 to z1 with its top at y = 0.
Json Floor(const std::string& name, double z0, double z1) {
    // The box is 0.5 high and centred at y = -0.25, which puts its top at 0. A width of 1.3
    // reaches x = 0.65, inside the lane limit of 0.7. Floor("Floor", 0, 20) is centred at z = 10.
    return {{"name", name},
            {"position", {0, -0.25, (z0 + z1) / 2}},
            {"components", {{{"type", "BoxCollider"}, {"size", {1.3, 0.5, z1 - z0}}}}}};
}

// The trigger is 2 m long, so it covers z - 1 to z + 1, and it stands on the road from y = 0 to 4.
// At z = 16 it spans 15 to 17, past the end line at 14.
Json Accelerator(double z) {
    return {{"name", "Accelerate"},
            {"position", {0, 2, z}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {1.3, 4, 2}}, {"isTrigger", true}}, {{"type", "AccelerateCollider"}}}}};
}

// The files of a small race: two pieces (a straight and the end piece), one whole track,
// levels 1-3 (the level loop ends at 3), one skin, and the 49 AI paths.
struct Content {
    // A case edits these before Validate writes them. They are applied in the order files, texts,
    // removed, raw, so a text replaces a JSON file of the same path.
    std::map<std::string, Json> files;        // resource path -> JSON
    std::map<std::string, std::string> texts;  // resource path -> file text, written after `files`
    std::vector<std::string> removed;          // resource paths of shipped files to leave out
    std::map<std::string, std::string> raw;    // file path (with extension) -> bytes

    Content() {
        // The upper end of the loop sets how far level files must exist: with max 3 the game reads
        // levels 1 to 3.
        files["bundle/levelLoop"] = {{"min", 2}, {"max", 3}};
        // One entry here means one skin, and skin 0 belongs to Prefabs/Wheel0, which wheelList in
        // the scene has to match.
        files["bundle/toolsData"] = {{"allTools",
                                      {{{"type", 0},
                                        {"bgImageName", "bg"},
                                        {"brushImageName", "brush"},
                                        {"cornerImageName", "corner"},
                                        {"lstBrushColor", {255, 90, 60}}}}}};
        // The nesting matters: child 0 of child 0, here the Tyre, is the model that grows and
        // shrinks.
        files["Prefabs/Wheel0"] = {
            {"name", "Wheel0"},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 3}, {"constraints", 98}},
              {{"type", "SphereCollider"}, {"radius", 0.48}},
              {{"type", "WheelControl"}, {"minScale", {0.306, 0.306, 0.306}}, {"maxScale", {1.146, 1.146, 1.146}}}}},
            {"children", {{{"name", "Body"}, {"children", {{{"name", "Tyre"}}}}}}}};
        // The position in lstAllRoad is the piece number used in level files: 0 is the straight, 1
        // the end piece. lstAllRoadLength runs parallel to it, and roadList holds the whole
        // tracks, numbered on their own.
        files["scenes/Demo0"] = {
            {"objects",
             {{{"name", "Assets"},
               {"components",
                {{{"type", "AssetPrefabsManager"},
                  {"roadList", {"Prefabs/Road/Whole"}},
                  {"wheelList", {"Prefabs/Wheel0"}},
                  {"lstAllRoad", {"Prefabs/Road/Straight", "Prefabs/Road/End"}},
                  {"lstAllRoadLength", {20, 20}}}}}}}}};
        // The floor fills the 20 m that lstAllRoadLength gives this piece, with no gap at either
        // join.
        files["Prefabs/Road/Straight"] = {{"name", "Straight"}, {"children", {Floor("Floor", 0, 20)}}};
        // The order of the children is part of the format: child 1 is the end line and child 2 the
        // key position. The broken cases also rely on the accelerator being child 3.
        files["Prefabs/Road/End"] = {{"name", "End"},
                                     {"children",
                                      {{{"name", "Road"}, {"children", {Floor("Floor", 0, 20)}}},
                                       {{"name", "EndLine"}, {"position", {0, 0, 14}}},
                                       {{"name", "KeyPos"}, {"position", {0, 1.2, 6}}},
                                       Accelerator(16)}}};
        // Child 1 is the end group and child 2 holds the pickup markers. The group sits at z = 20,
        // so its end line at 14 lies 34 m along the track, and the road runs on to 40. Within the
        // group, too, the end line is child 1 and the key child 2.
        files["Prefabs/Road/Whole"] = {
            {"name", "Whole"},
            {"children",
             {{{"name", "Road"}, {"children", {Floor("Floor", 0, 40)}}},
              {{"name", "End"},
               {"position", {0, 0, 20}},
               {"children",
                {Accelerator(16), {{"name", "EndLine"}, {"position", {0, 0, 14}}}, {{"name", "KeyPos"}, {"position", {0, 1, 6}}}}}},
              {{"name", "Pickups"}, {"children", {{{"name", "P0"}, {"position", {0, 0, 10}}}}}}}}};
        // A single entry names a whole track of roadList, so this 0 is Prefabs/Road/Whole. In the
        // longer lists of levels 2 and 3 a 0 is the straight, and they close with the end piece 1.
        files["LevelData/level/1"] = {{"allAi", {0}}};
        files["LevelData/level/2"] = {{"allAi", {0, 0, 1}}};
        files["LevelData/level/3"] = {{"allAi", {0, 1}}};
        // The race picks from 1_1 to 49_1, so a gap in the numbers would be a fault. The steps of
        // a path go forward in posZ, here from 0 to 30.
        for (int n = 1; n <= 49; ++n) {
            files[fmt::format("LevelData/Ai/{}_1", n)] = {
                {"passTime", 20}, {"passScor", 1}, {"lstAllStep", {{{"posZ", 0}, {"scaleType", 0}}, {{"posZ", 30}, {"scaleType", 1}}}}};
        }
    }

    // Uses at(), so a misspelled piece name in a case throws instead of quietly adding an empty
    // file.
    Json& piece(const std::string& name) { return files.at("Prefabs/Road/" + name); }
    // Relies on Assets being the scene's first object and the prefabs manager its first component.
    // RaceContent appends its object after it for that reason.
    Json& assets() { return files.at("scenes/Demo0")["objects"][0]["components"][0]; }
};

class ContentValidatorTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the counter separates
    // the tests within one process. Leftovers from an earlier process with the same id are
    // removed. The folder itself is not created here.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("roll-validate-{}-{}", ::getpid(), counter_++);
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes `content` with the shipped tuning, layer matrix and the assets the tuning
    // model loads, then validates the folder.
    validate::ValidationReport Validate(const Content& content) {
        // Shipped files go in first, so that whatever the content holds under the same path
        // replaces them.
        const fs::path shipped = ROLL_DATA_DIR;
        for (const char* f : {"bundle/physicsLayers.json", "cfg/RacingWheelModelData.json", "cfg/aiLevelData.json",
                              "scenes/Preload.json"}) {
            fs::create_directories((dir_ / f).parent_path());
            // copy_file without options fails when the target exists, as does the folder copy
            // below. Validate therefore needs an empty folder, and a test that calls it twice
            // clears dir_ in between.
            fs::copy_file(shipped / f, dir_ / f);
        }
        for (const char* folder : {"Texture/rankingNumber", "Texture/rankingBG", "Materials/Materials", "Sound", "UI"}) {
            fs::create_directories(dir_ / folder);
            fs::copy(shipped / folder, dir_ / folder, fs::copy_options::recursive);
        }
        for (const auto& [path, json] : content.files) {
            const fs::path file = dir_ / (path + ".json");
            fs::create_directories(file.parent_path());
            std::ofstream(file) << json.dump(1);
        }
        // Written byte for byte, which lets a case hold what a Json value cannot: numbers too
        // large for a double, broken UTF-8 or extreme nesting.
        for (const auto& [path, text] : content.texts) {
            const fs::path file = dir_ / (path + ".json");
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
        }
        // Runs after the copying and writing, since a shipped file has to be there before it can
        // be taken out.
        for (const std::string& path : content.removed) fs::remove(dir_ / (path + ".json"));
        // These paths bring their own extension, as the language files are XML and not JSON.
        for (const auto& [path, bytes] : content.raw) {
            fs::create_directories((dir_ / path).parent_path());
            std::ofstream(dir_ / path, std::ios::binary) << bytes;
        }
        // The folder stays in place until TearDown, so a test can open the same files with the
        // game afterwards.
        return validate::ValidateContent(dir_);
    }

    fs::path dir_;
    // Static, because gtest makes a new fixture object for each test; a plain member would start
    // at 0 again.
    static inline int counter_ = 0;
};

TEST_F(ContentValidatorTest, LanguageFilesAreReadAsTheGameReadsThem) {
    Content content;
    content.raw["Langue/en_US_code.xml"] =
        "<langue>\n<text original=\"Player\">P</text>\n<text original=\"Player\">Q</text>\n</langue>";
    // Text names are looked up in the UI packages, which Validate copies from the shipped data. n4
    // exists there and n99 does not.
    content.raw["Langue/en_US_ui.xml"] =
        "<resources>\n<string name=\"cmn0c2-n4\">OK</string>\n<string name=\"cmn0c2-n99\">x</string>\n</resources>";
    // The language is taken from the front of the file name, so "xx" is refused although the
    // file's content is well formed.
    content.raw["Langue/xx_code.xml"] = "<langue><text original=\"MAX\">MAX</text></langue>";
    content.raw["Langue/notes.xml"] = "<notes/>";
    const validate::ValidationReport report = Validate(content);
    EXPECT_THAT(report.faults, Contains(StartsWith("Langue/en_US_code.xml: line 3: original \"Player\" is repeated")));
    EXPECT_THAT(report.faults,
                Contains("Langue/en_US_ui.xml: line 3: name \"cmn0c2-n99\" is not a text of a UI package"));
    EXPECT_THAT(report.faults, Contains("Langue/xx_code.xml: \"xx\" is not a language the game offers"));
    EXPECT_THAT(report.faults, Contains(HasSubstr("Langue/notes.xml: not a language file")));
    // The exact count shows that the good entries, such as n4, bring no fault of their own.
    EXPECT_EQ(report.faults.size(), 4u) << ::testing::PrintToString(report.faults);
    // Three and not four: notes.xml is reported but does not count as a language file.
    EXPECT_EQ(report.languageFiles, 3);

    // The second Validate copies the shipped files again and needs an empty folder for it.
    fs::remove_all(dir_);
    // The small race has no language files and is clean, but once another language is present the
    // English pair is required.
    Content french;
    french.raw["Langue/fr_code.xml"] = "<langue><text original=\"MAX\">MAX</text></langue>";
    EXPECT_THAT(Validate(french).faults,
                AllOf(Contains(HasSubstr("Langue/en_US_code.xml: missing")), Contains(HasSubstr("Langue/en_US_ui.xml: missing"))));
}

// The base of the other cases: because the unbroken content gives no fault, a fault found there
// comes from the change made to it.
TEST_F(ContentValidatorTest, TheSmallRaceIsClean) {
    const validate::ValidationReport report = Validate(Content());
    EXPECT_THAT(report.faults, ::testing::IsEmpty());
    EXPECT_TRUE(report.ok());
    // The counts follow from Content: two entries in lstAllRoad, one in roadList, a level loop
    // ending at 3, 49 path files and one tool entry. They also show that the files were visited
    // and not skipped.
    EXPECT_EQ(report.pieces, 2);
    EXPECT_EQ(report.wholeTracks, 1);
    EXPECT_EQ(report.levels, 3);
    EXPECT_EQ(report.aiPaths, 49);
    EXPECT_EQ(report.skins, 1);
    EXPECT_THAT(report.Summary(), StartsWith("content ok: "));
}

// Loose boards (put back by BoardReset) and tipping boards (DontFall) are the moving parts a
// piece may carry: a rigid body on them is no fault.
class MovingBoardTest : public ContentValidatorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MovingBoardTest, MayCarryARigidbody) {
    Content content;
    // The board is 0.1 high and centred at y = 0.05, so it lies on the road. It spans z 9.75 to
    // 10.25, away from both ends of the piece, where the road has to be at y = 0.
    content.piece("Straight")["children"].push_back(
        {{"name", "Board"},
         {"position", {0, 0.05, 10}},
         {"children", {{{"name", "CentreOfMass"}}}},
         {"components",
          {{{"type", "BoxCollider"}, {"size", {1.3, 0.1, 0.5}}}, {{"type", "Rigidbody"}, {"mass", 1}}, {{"type", GetParam()}}}}});
    EXPECT_THAT(Validate(content).faults, ::testing::IsEmpty());
}

// The type is the one thing that differs. The same rigid body beside a GlassCollider is a fault,
// as MovingPartThatIsNoBoard shows.
INSTANTIATE_TEST_SUITE_P(Content, MovingBoardTest, ::testing::Values("BoardReset", "DontFall"));

struct BrokenCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits and underscores.
    const char* name;
    // Changes a fresh Content in place, before anything is written to disk.
    std::function<void(Content&)> breakIt;
    std::string fault;  // the expected line
};

class BrokenContentTest : public ContentValidatorTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, NamesTheFileThePlaceAndTheProblem) {
    Content content;
    GetParam().breakIt(content);
    const validate::ValidationReport report = Validate(content);
    // Looks for the line among the faults and does not demand that it stands alone, since one
    // change can break several rules: EndPieceWithoutKey drops the accelerator together with the
    // key.
    EXPECT_THAT(report.faults, Contains(GetParam().fault));
    EXPECT_FALSE(report.ok());
    // The summary's wording depends on the count, so singular and plural are both accepted,
    // matched to the number of faults found.
    EXPECT_THAT(report.Summary(), HasSubstr(report.faults.size() == 1 ? "1 problem in" : "problems in"));
}

// The lines begin with data/ whatever the scratch folder is called. Numbers in them follow from
// Content: a floor moved to x = 0.5 reaches 0.5 + 0.65 = 1.15, and one raised to y = 0.25 has its
// top at 0.25 + 0.25 = 0.50. An accelerator at z = 10 ends at 11, before the end line at 14, and a
// road ending at 14.2 is missing at 14.5, where the run-out is probed.
const BrokenCase kBrokenCases[] = {
    {"UnknownPiece", [](Content& c) { c.files["LevelData/level/2"]["allAi"] = {0, 7, 1}; },
     "data/LevelData/level/2.json: allAi[1]: piece 7 is not in the race scene's lstAllRoad"},
    {"NoEndPiece", [](Content& c) { c.files["LevelData/level/2"]["allAi"] = {0, 0}; },
     "data/LevelData/level/2.json: allAi: no end piece 1: the level has no end line"},
    {"EndPieceNotLast", [](Content& c) { c.files["LevelData/level/2"]["allAi"] = {1, 0}; },
     "data/LevelData/level/2.json: allAi[0]: the end piece 1 comes last"},
    {"TwoEndPieces", [](Content& c) { c.files["LevelData/level/2"]["allAi"] = {0, 1, 1}; },
     "data/LevelData/level/2.json: allAi[2]: a second end piece 1: a level has exactly one"},
    {"OneEntryBeyondRoadList", [](Content& c) { c.files["LevelData/level/1"]["allAi"] = {3}; },
     "data/LevelData/level/1.json: allAi[0]: 3: a one-entry level names a whole track of the race scene's roadList "
     "(entries 0 to 0)"},
    {"LevelMissingInsideTheLoop", [](Content& c) { c.files.erase("LevelData/level/3"); },
     "data/LevelData/level/3.json: missing: the game reads levels 1 to 3"},
    {"LevelFileNotNumbered", [](Content& c) { c.files["LevelData/level/three"] = {{"allAi", {0, 1}}}; },
     "data/LevelData/level/three.json: file name: level files are named by their level number (1.json, 2.json, ...)"},
    {"PieceLongerThanItsLength", [](Content& c) { c.assets()["lstAllRoadLength"] = {10, 20}; },
     "data/Prefabs/Road/Straight.json: Straight/Floor: collider spans z 0.00 to 20.00, outside the piece's 0 to 10 m "
     "(lstAllRoadLength[0])"},
    {"LengthsDoNotMatchPieces", [](Content& c) { c.assets()["lstAllRoadLength"] = {20}; },
     "data/scenes/Demo0.json: Assets/components[0] (AssetPrefabsManager): lstAllRoadLength has 1 lengths for 2 "
     "pieces in lstAllRoad"},
    {"ColliderOnALaneLayer", [](Content& c) { c.piece("Straight")["children"][0]["layer"] = 9; },
     "data/Prefabs/Road/Straight.json: Straight/Floor: layer 9: track colliders stay on layer 0 (the race moves "
     "each lane's copy to its lane layer)"},
    {"ColliderIntoTheNextLane", [](Content& c) { c.piece("Straight")["children"][0]["position"][0] = 0.5; },
     "data/Prefabs/Road/Straight.json: Straight/Floor: collider reaches x = 1.15, outside its lane (|x| <= 0.7)"},
    {"RoadRaisedWhereItJoins", [](Content& c) { c.piece("Straight")["children"][0]["position"][1] = 0.25; },
     "data/Prefabs/Road/Straight.json: Straight: the road at z = 0.05 is at y = 0.50 (Straight/Floor): pieces join "
     "with the road at y = 0"},
    {"GapAtThePieceEnd",
     [](Content& c) { c.piece("Straight")["children"][0] = Floor("Floor", 0, 15); },
     "data/Prefabs/Road/Straight.json: Straight: no road at z = 19.95: pieces join with the road at y = 0"},
    {"PickupOverAHill",
     [](Content& c) {
         // The tag is what asks for a level road in the middle. The hump reaches from y = 0 to 0.4
         // over z 9 to 11, so it is met at z = 10 while the joins at the ends stay at 0.
         c.piece("Straight")["tag"] = "N2";
         c.piece("Straight")["children"].push_back({{"name", "Hump"}, {"position", {0, 0.2, 10}},
                                                    {"components", {{{"type", "BoxCollider"}, {"size", {1.3, 0.4, 2}}}}}});
     },
     "data/Prefabs/Road/Straight.json: Straight: the road at z = 10 is at y = 0.40 (Straight/Hump): a piece tagged N2 "
     "gets its charge pickup at y = 0 there, on the road"},
    {"DrawnPartWithACollider",
     [](Content& c) {
         // The lamp stays inside the lane and the piece's length, so the collider on a part named
         // Deco is the rule it breaks.
         c.piece("Straight")["children"].push_back({{"name", "DecoLamp"}, {"position", {0, 2, 5}},
                                                    {"components", {{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}}}});
     },
     "data/Prefabs/Road/Straight.json: Straight/DecoLamp: drawn-only parts (named Deco...) carry no collider"},
    {"SceneTagWithoutCollider",
     [](Content& c) { c.piece("Straight")["children"].push_back({{"name", "Bar"}, {"tag", "scene"}}); },
     "data/Prefabs/Road/Straight.json: Straight/Bar: tagged \"scene\" without a collider: the grow test finds "
     "obstacles by their colliders"},
    {"MovingPiece", [](Content& c) { c.piece("Straight")["components"] = {{{"type", "Rigidbody"}}}; },
     "data/Prefabs/Road/Straight.json: Straight: Rigidbody: track pieces are static scenery (only boards with "
     "BoardReset or DontFall move)"},
    {"MovingPartThatIsNoBoard",
     [](Content& c) {
         // A rigid body is allowed beside BoardReset or DontFall. GlassCollider is neither, so the
         // pane counts as scenery that moves.
         c.piece("Straight")["children"].push_back(
             {{"name", "Pane"},
              {"position", {0, 0.5, 10}},
              {"components",
               {{{"type", "BoxCollider"}, {"size", {1.3, 1, 0.1}}}, {{"type", "Rigidbody"}}, {{"type", "GlassCollider"}}}}});
     },
     "data/Prefabs/Road/Straight.json: Straight/Pane: Rigidbody: track pieces are static scenery (only boards with "
     "BoardReset or DontFall move)"},
    {"EndPieceWithoutAccelerator", [](Content& c) { c.piece("End")["children"].erase(3); },
     "data/Prefabs/Road/End.json: End: no AccelerateCollider trigger past the end line (z = 14)"},
    {"AcceleratorBeforeTheEndLine", [](Content& c) { c.piece("End")["children"][3]["position"][2] = 10; },
     "data/Prefabs/Road/End.json: End: no AccelerateCollider trigger past the end line (z = 14)"},
    {"EndPieceWithoutKey", [](Content& c) { c.piece("End")["children"] = {c.piece("End")["children"][0], c.piece("End")["children"][1]}; },
     "data/Prefabs/Road/End.json: End: needs child 1 (the end line) and child 2 (the key position)"},
    {"NoRunOutIntoTheFinish", [](Content& c) { c.piece("End")["children"][0]["children"][0] = Floor("Floor", 0, 14.2); },
     "data/Prefabs/Road/End.json: End: no road at z = 14.5: the road runs on past the end line into the finish area"},
    {"WholeTrackWithoutPickupGroup",
     [](Content& c) { c.files["Prefabs/Road/Whole"]["children"].erase(2); },
     "data/Prefabs/Road/Whole.json: Whole: a whole track has child 1 (the end group) and child 2 (the charge pickup "
     "markers)"},
    {"WholeTrackEndGroupWithoutKey",
     [](Content& c) { c.files["Prefabs/Road/Whole"]["children"][1]["children"].erase(2); },
     "data/Prefabs/Road/Whole.json: Whole/End: needs child 1 (the end line) and child 2 (the key position)"},
    {"WheelListAgainstTheSkins", [](Content& c) { c.assets()["wheelList"] = {"Prefabs/Wheel1"}; },
     "data/scenes/Demo0.json: Assets/components[0] (AssetPrefabsManager): wheelList[0]: \"Prefabs/Wheel1\" where "
     "skin 0 is Prefabs/Wheel0"},
    {"WheelWithoutItsModel", [](Content& c) { c.files["Prefabs/Wheel0"].erase("children"); },
     "data/Prefabs/Wheel0.json: Wheel0: no child 0 -> child 0: the wheel's model that grows and shrinks"},
    {"WheelWithoutCollider",
     [](Content& c) { c.files["Prefabs/Wheel0"]["components"].erase(1); },
     "data/Prefabs/Wheel0.json: Wheel0: no SphereCollider: a wheel's root carries Rigidbody, SphereCollider and "
     "WheelControl"},
    {"AiPathMissing", [](Content& c) { c.files.erase("LevelData/Ai/7_1"); },
     "data/LevelData/Ai: 7_1 missing: the race picks its AI paths from 1_1 to 49_1"},
    {"AiPathBadName", [](Content& c) { c.files["LevelData/Ai/extra"] = c.files["LevelData/Ai/1_1"]; },
     "data/LevelData/Ai/extra.json: file name: AI paths are named {level}_{n}, e.g. 12_1"},
};

// Names the tests after their case; without this function gtest would number them.
INSTANTIATE_TEST_SUITE_P(Content, BrokenContentTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

// A file the game cannot read is a fault of that file, never an abort of the validator:
// one file of each kind the engine reads, broken in a way the JSON library throws on or
// the game refuses.
struct HostileCase {
    const char* name;
    const char* path;  // resource path written with `text`
    std::string text;
    // Just the start, because what follows can be the JSON library's or a reader's own wording.
    std::string fault;  // the start of the fault line expected
};

// Gives `levels` objects around one empty object, so the depth is levels + 1. Nested(1) is
// {"name": "n", "children": [{}]}. The text is put together in loops, so even 30000 levels need no
// recursion here.
std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

class HostileFileTest : public ContentValidatorTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFileTest, IsAFaultOfThatFile) {
    const HostileCase& c = GetParam();
    Content content;
    // Texts are written after `files` and after the shipped copies, so this replaces a file of the
    // same path from either source.
    content.texts[c.path] = c.text;
    // An exception escaping from the validator would fail the test at this point; reaching the
    // checks means the bad file was turned into a fault.
    const validate::ValidationReport report = Validate(content);
    EXPECT_THAT(report.faults, Contains(StartsWith(c.fault)));
    EXPECT_FALSE(report.ok());
}

// 1e999 and 1e400 are beyond the range of a double, so the JSON library refuses to parse them.
// Depth is caught in two places: Nested(kMaxDepth) is one object over the limit and is reported by
// its path n/n/n/, while 30000 levels are already refused as bad JSON. PreloadFrame names its own
// id "c" as the source of its child, which would nest without end but for the limit of 32.
const HostileCase kHostileCases[] = {
    {"TemplateHugeNumber", "Prefabs/Road/Straight", R"({"name": "Straight", "position": [0, 0, 1e999]})",
     "data/Prefabs/Road/Straight.json: Resources: bad JSON in"},
    {"TemplateTooDeep", "Prefabs/Road/Straight", Nested(engine::Template::kMaxDepth),
     "data/Prefabs/Road/Straight.json: n/n/n/"},
    {"TemplateThirtyThousandDeep", "Prefabs/Deep", Nested(30000), "data/Prefabs/Deep.json: Resources: bad JSON in"},
    {"SceneHugeNumber", "scenes/Preload", R"({"objects": [{"name": "Core", "scale": [1e400, 1, 1]}]})",
     "data/scenes/Preload.json: Resources: bad JSON in"},
    {"SceneTooDeep", "scenes/Extra", std::string(R"({"objects": [)") + Nested(150) + "]}",
     "data/scenes/Extra.json: n/n/n/"},
    {"MaterialHugeNumber", "Materials/Bad", R"({"shader": "Standard", "color": [1e999, 1, 1, 1]})",
     "data/Materials/Bad.json: Resources: bad JSON in"},
    {"MeshHugeNumber", "Meshes/Bad", R"({"vertices": [[0, 0, 1e999]]})", "data/Meshes/Bad.json: Resources: bad JSON in"},
    {"AnimatorHugeNumber", "Animators/Bad", R"({"states": [{"name": "Idle", "speed": -1e999}]})",
     "data/Animators/Bad.json: Resources: bad JSON in"},
    {"LayersHugeNumber", "bundle/physicsLayers", R"({"ignore": [[9, 1e999]]})",
     "data/bundle/physicsLayers.json: Resources: bad JSON in"},
    {"LayersNotUtf8", "bundle/physicsLayers", "{\"ignore\": [[9, \"\xff\"]]}",
     "data/bundle/physicsLayers.json: "},
    {"UiPackageHugeNumber", "UI/Common", R"({"id": "c0", "name": "Common", "items": [], "x": 1e999})",
     "data/UI/Common.json: Resources: bad JSON in"},
    {"UiPackageNotAnObject", "UI/Lobby", "[1, 2]", "data/UI/Lobby.json: UIPackage: "},
    {"UiPackageItemWithoutId", "UI/Preload", R"({"id": "p0", "name": "Preload", "items": [{"id": "", "type": "image"}]})",
     "data/UI/Preload.json: UIPackage: "},
    {"UiComponentContainsItself", "UI/Preload",
     R"({"id": "p0", "name": "Preload", "items": [{"id": "c", "type": "component", "name": "PreloadFrame",
         "children": [{"type": "component", "id": "e", "name": "self", "src": "c"}]}]})",
     "data/UI/Preload.json: UIPackage Preload: component \"PreloadFrame\" nests more than 32 components deep"},
    {"UiPackageRenamed", "UI/Preload", R"({"id": "p0", "name": "Start", "items": []})",
     "data/UI/Preload.json: no UI package named \"Preload\": the game's windows need it"},
    {"UiWindowWithoutContent", "UI/Preload", R"({"id": "p0", "name": "Preload", "items": []})",
     "data/UI/Preload.json: PreloadFrame: no component of this name: a window of the game shows it"},
};

INSTANTIATE_TEST_SUITE_P(Content, HostileFileTest, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

TEST_F(ContentValidatorTest, TheStartSceneMustExist) {
    Content content;
    // Preload comes from the shipped data and is not in `files`, so erasing it there would have no
    // effect; `removed` deletes the copy.
    content.removed.push_back("scenes/Preload");
    EXPECT_THAT(Validate(content).faults, Contains("data/scenes/Preload.json: missing: the game starts from this scene"));
}

// Faults whose wording belongs to the reader that finds them: the validator must pass them
// on under the file's name.
TEST_F(ContentValidatorTest, PassesOnTheReadersOwnFaults) {
    Content content;
    // The steps go back from 10 to 3, and the fault belongs to the second one, index 1.
    content.files["LevelData/Ai/5_1"]["lstAllStep"] = {{{"posZ", 10}, {"scaleType", 0}}, {{"posZ", 3}, {"scaleType", 1}}};
    // An unknown key next to the correct "size": the collider is still complete, so the complaint
    // is about the misspelling itself.
    content.piece("Straight")["children"][0]["components"][0]["sise"] = 1;
    // A word where a piece number is expected. Together with the two changes above this puts three
    // broken files into one run, which shows that a fault in one does not hide the others.
    content.files["LevelData/level/2"]["allAi"] = {0, "wide", 1};
    const validate::ValidationReport report = Validate(content);
    EXPECT_THAT(report.faults, Contains(StartsWith("data/LevelData/Ai/5_1.json: lstAllStep[1].posZ: ")));
    EXPECT_THAT(report.faults,
                Contains(AllOf(StartsWith("data/Prefabs/Road/Straight.json: "), HasSubstr("\"sise\""))));
    EXPECT_THAT(report.faults, Contains(AllOf(StartsWith("data/LevelData/level/2.json: "), HasSubstr("allAi[1]"))));
}

TEST_F(ContentValidatorTest, AMissingFolderIsOneFault) {
    // SetUp does not create dir_, so neither the folder nor its parent exists.
    const validate::ValidationReport report = validate::ValidateContent(dir_ / "nowhere");
    // An ASSERT, because the next line reads the first fault. Exactly one means the validator
    // stops there and does not go on to list each missing file.
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_THAT(report.faults[0], HasSubstr("not a data folder"));
}

// --- The game and the validator agree ---------------------------------------------------------

// The shipped tuning with one key replaced by `value` (JSON text, written as is).
std::string TuningWith(const std::string& key, const std::string& value) {
    Json tuning = Json::parse(std::ifstream(fs::path(ROLL_DATA_DIR) / "cfg/RacingWheelModelData.json"));
    // A Json value cannot hold a number such as 1e999, so a marker string takes its place and is
    // swapped for the raw text after the dump.
    tuning[key] = "@VALUE@";
    std::string text = tuning.dump(1);
    // The 9 characters are the 7 of the marker and its two quotes. Taking the quotes out as well
    // lets `value` stand as a number or a list and not as a string.
    text.replace(text.find("\"@VALUE@\""), 9, value);
    return text;
}

// `count` straights and then the end piece, as a level file.
std::string LongLevel(int count) {
    // The result has count + 1 entries: LongLevel(2) gives [0,0,1], and LongLevel(66665) gives the
    // 66666 pieces named in the fault.
    std::string text = R"({"allAi": [)";
    for (int i = 0; i < count; ++i) text += "0,";
    return text + "1]}";
}

struct RefusedFile {
    const char* name;
    const char* path;   // resource path of the file replaced
    std::string text;   // its text
    // The part before the first ": " is the file, which the test cuts out and compares with the
    // race's message.
    std::string fault;  // the validator's line; the race names the same file
};

// Files that building level 1 depends on: the level itself, the level loop, the AI bands and the
// tuning. In the case of the gap, the first band ends at level 5, so the next has to begin at 6
// and not at 8. Both sides must refuse each file, or a folder could pass the validator and still
// fail to give a race.
const RefusedFile kRefusedFiles[] = {
    {"LevelWithoutEndPiece", "LevelData/level/1", R"({"allAi": [0, 0, 0]})",
     "data/LevelData/level/1.json: allAi: no end piece 1: the level has no end line"},
    {"LevelEndPieceFirst", "LevelData/level/1", R"({"allAi": [1, 0]})",
     "data/LevelData/level/1.json: allAi[0]: the end piece 1 comes last"},
    {"LevelUnknownPiece", "LevelData/level/1", R"({"allAi": [0, 7, 1]})",
     "data/LevelData/level/1.json: allAi[1]: piece 7 is not in the race scene's lstAllRoad"},
    {"LevelOfManyPieces", "LevelData/level/1", LongLevel(66665),
     "data/LevelData/level/1.json: allAi: 66666 pieces: a level has at most 200"},
    {"LevelNegativePiece", "LevelData/level/1", R"({"allAi": [0, -1, 1]})",
     "data/LevelData/level/1.json: allAi[1]: expects a non-negative integer, got number -1"},
    {"LevelNumberTooLarge", "LevelData/level/1", R"({"allAi": [0, 1e999]})",
     "data/LevelData/level/1.json: not valid JSON"},
    {"LoopReachingLevelZero", "bundle/levelLoop", R"({"min": 1, "max": 1})",
     "data/bundle/levelLoop.json: need 2 <= min <= max, got 1..1"},
    {"LoopOfMillionsOfLevels", "bundle/levelLoop", R"({"min": 6, "max": 2147483647})",
     "data/bundle/levelLoop.json: max: expects at most 1000 levels, got 2147483647"},
    {"LoopNumberTooLarge", "bundle/levelLoop", R"({"min": 6, "max": 1e999})",
     "data/bundle/levelLoop.json: not valid JSON"},
    {"NoAiBands", "cfg/aiLevelData", "[]", "data/cfg/aiLevelData.json: empty: the AI bands start at level 1"},
    {"InvertedAiBand", "cfg/aiLevelData", R"([{"levelMin": 1, "levelMax": 0, "rangeMin": 0, "rangeMax": 0}])",
     "data/cfg/aiLevelData.json: [0].levelMax: expects an integer of at least 1, got number 0"},
    {"GapBetweenAiBands", "cfg/aiLevelData",
     R"([{"levelMin": 1, "levelMax": 5, "rangeMin": 0, "rangeMax": 0},
         {"levelMin": 8, "levelMax": 99, "rangeMin": 3, "rangeMax": 3}])",
     "data/cfg/aiLevelData.json: [1].levelMin: 8 where the bands go on at level 6 (in order, without gaps)"},
    {"AiBandPastAnyLevel", "cfg/aiLevelData",
     R"([{"levelMin": 1, "levelMax": 2147483647, "rangeMin": 2147483647, "rangeMax": 2147483647}])",
     "data/cfg/aiLevelData.json: [0].rangeMin: expects an integer from -1000 to 1000, got number 2147483647"},
    {"NegativeAdReward", "cfg/RacingWheelModelData", TuningWith("GoldShowAd", "-100"),
     "data/cfg/RacingWheelModelData.json: GoldShowAd: expects an integer of at least 0, got number -100"},
    {"EmptyPriceList", "cfg/RacingWheelModelData", TuningWith("GoldAddSpeed", "[]"),
     "data/cfg/RacingWheelModelData.json: GoldAddSpeed: empty: a price list needs the price of the first upgrade "
     "at least"},
    {"UpgradeLevelOverflow", "cfg/RacingWheelModelData", TuningWith("maxSpeedLevet", "2147483647"),
     "data/cfg/RacingWheelModelData.json: maxSpeedLevet: expects an integer from 0 to 1000, got number 2147483647"},
    {"TuningNumberTooLarge", "cfg/RacingWheelModelData", TuningWith("initSpeed", "1e999"),
     "data/cfg/RacingWheelModelData.json: not valid JSON"},
};

// The race scene of the small race with the race controller in it, so a session can try
// to build level 1's race from the folder.
Content RaceContent() {
    Content content;
    // Appended behind Assets, which has to stay the first object for Content::assets().
    content.files["scenes/Demo0"]["objects"].push_back(
        {{"name", "GameControl"},
         {"components", {{{"type", "GameControl"}}}},
         {"children", {{{"name", "StartPoint"}}, {{"name", "EndRoot"}}}}});
    return content;
}

class GameAndValidatorTest : public ContentValidatorTest, public ::testing::WithParamInterface<RefusedFile> {
protected:
    // What the race says on level 1 of the folder last validated: "" when it builds a race.
    std::string RaceVerdict() {
        session::SessionDescription d = session::SessionDescription::ContentOnly(dir_);
        // Opens the race scene by name and does not go through the start scene, so the verdict is
        // about the race.
        d.startScenes = session::StartScenes::Named;
        d.scene = "Demo0";
        d.level = 1;
        d.crashLog = false;
        session::Session game(d);
        // One frame lets the scene's objects run before the controller is asked.
        game.Frame();
        const game::GameControl* gc = game::GameControl::inst();
        // A text of its own, since an empty string means success: a scene without its controller
        // must not pass for a race that was built.
        if (!gc) return "no GameControl in the race scene";
        return gc->raceReady() ? std::string() : gc->raceError();
    }
};

TEST_F(GameAndValidatorTest, BothTakeTheSmallRace) {
    // Also shows that the added GameControl object brings no fault, so the refusals below come
    // from the replaced file.
    EXPECT_THAT(Validate(RaceContent()).faults, ::testing::IsEmpty());
    EXPECT_EQ(RaceVerdict(), "");
}

TEST_P(GameAndValidatorTest, BothRefuseTheFileAndNameIt) {
    Content content = RaceContent();
    // Does nothing for the cfg files, which are copied from the shipped data and not listed in
    // `files`; there the text simply overwrites the copy.
    content.files.erase(GetParam().path);
    content.texts[GetParam().path] = GetParam().text;
    EXPECT_THAT(Validate(content).faults, Contains(GetParam().fault));
    // Cuts at the first ": ", which leaves for example data/LevelData/level/1.json. The race may
    // word the problem in its own way but has to begin with the same file.
    const std::string file = GetParam().fault.substr(0, GetParam().fault.find(": "));
    EXPECT_THAT(RaceVerdict(), StartsWith(file + ": "));
}

INSTANTIATE_TEST_SUITE_P(Content, GameAndValidatorTest, ::testing::ValuesIn(kRefusedFiles),
                         [](const ::testing::TestParamInfo<RefusedFile>& param) { return std::string(param.param.name); });

}  // namespace
