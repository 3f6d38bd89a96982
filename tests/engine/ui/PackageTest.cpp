// Packages: loading the sample, item urls, creating components by name and url, and
// malformed files refused with an error naming the file and the element.
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

namespace fs = std::filesystem;

TEST_F(UiTest, PackageItemsAreFoundByIdNameAndUrl) {
    EXPECT_EQ(pkg->id(), "smp1");
    EXPECT_EQ(UIPackage::GetByName("Sample"), pkg);
    EXPECT_EQ(UIPackage::GetById("smp1"), pkg);
    const PackageItem* main = pkg->GetItemByName("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->url(), "ui://smp1c3");
    EXPECT_EQ(UIPackage::GetItemByURL("ui://smp1c3"), main);
    EXPECT_EQ(UIPackage::GetItemByURL("ui://Sample/Main"), main);
    EXPECT_EQ(UIPackage::GetItemURL("Sample", "coin"), "ui://smp1i1");
    // The package id smp1 is known and only the item id zz is not, which still has to give null.
    EXPECT_EQ(UIPackage::GetItemByURL("ui://smp1zz"), nullptr);
    // Adding the same path again returns the loaded package.
    EXPECT_EQ(UIPackage::AddPackage("UI/Sample"), pkg);
}

// The expected numbers come from Main in the sample package, so a change to that component's size,
// pages or child order has to be matched here.
TEST_F(UiTest, ComponentIsBuiltWithItsTree) {
    auto main = NewMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->size(), Vec2(640, 1136));
    ASSERT_NE(main->GetController("gameState"), nullptr);
    EXPECT_EQ(main->GetController("gameState")->pageCount(), 2);
    ASSERT_NE(main->GetTransition("t0"), nullptr);

    GButton* start = main->GetChild("btnStart")->asButton();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->title(), "Start");  // the instance's title replaces the item's "OK"
    EXPECT_EQ(start->position(), Vec2(220, 900));
    EXPECT_EQ(start->sound, "Sound/button_click");

    GImage* needle = main->GetChild("needle")->asImage();
    ASSERT_NE(needle, nullptr);
    // The image refers to the package's own item, not to a copy; i1 is the item that the name coin
    // leads to.
    EXPECT_EQ(needle->sprite(), pkg->GetItem("i1"));
    EXPECT_EQ(needle->size(), Vec2(64, 64));  // the sprite's size
    EXPECT_FLOAT_EQ(needle->rotation(), -60);

    // Each dot goes one component deeper: card is a child of Main, badge a child of card and num a
    // child of badge.
    EXPECT_EQ(main->GetChildByPath("card.badge.num")->text(), "0");
    EXPECT_EQ(main->GetChild("nothing"), nullptr);
    EXPECT_EQ(main->GetChildAt(0)->name, "frame");
    // Indexes count from 0 in child order, so a child placed before btnStart in Main shifts this
    // number.
    EXPECT_EQ(main->GetChildIndex(start), 2);

    // The title's font is the package's font item.
    EXPECT_EQ(start->GetChild("title")->asTextField()->font(), "Fonts/NotoSans-Bold");
}

// The class that is built follows the kind of item: a component passes asCom() and the sprite
// passes asImage(). An unknown name gives null and a warning quoting both names, so a caller has
// to check the result before using it.
TEST_F(UiTest, CreateObjectFromUrlAndUnknownNames) {
    LogCapture log;
    auto card = UIPackage::CreateObjectFromURL("ui://smp1c5");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->asCom()->GetChild("badge"), nullptr);
    auto sprite = UIPackage::CreateObject("Sample", "coin");
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->asImage(), nullptr);
    EXPECT_EQ(UIPackage::CreateObject("Sample", "Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "UIPackage: no \"Nope\" in package \"Sample\""));
}

TEST_F(UiTest, RemovedPackageNoLongerBuilds) {
    UIPackage::RemovePackage("Sample");
    EXPECT_EQ(UIPackage::GetByName("Sample"), nullptr);
    EXPECT_EQ(UIPackage::CreateObject("Sample", "Main"), nullptr);
    EXPECT_NE(UIPackage::AddPackage("UI/Sample"), nullptr);  // and loads again
    // The check after this goes by id where the one above went by name, since removal has to end
    // both kinds of lookup.
    UIPackage::RemoveAllPackages();
    EXPECT_EQ(UIPackage::GetById("smp1"), nullptr);
}

// --- malformed packages ---------------------------------------------------------------------

struct BadCase {
    // Shown when a check fails, as the generated test name carries just the case's index.
    const char* what;
    // The whole text of the package file, written to disk unchanged.
    const char* json;
    // Looked for anywhere in the logged line, so a case may give less than the full path, as the
    // numeric page case does with its message alone.
    const char* where;  // the element path the error must name
};

// Indexes in the expected paths count from 0, so a bad second child is children[1]. The page
// number 4294967296 is 2^32: cut to 32 bits it would become 0, a page that exists, and the gear
// would be accepted. The 2000000000 list items do fit a 32-bit int, so there it is the 0-10000
// limit that has to refuse them. A duplicate id is reported at the second item that uses it.
const BadCase kBadCases[] = {
    {"missing id", R"({"name": "Bad", "items": []})", "missing \"id\""},
    {"unknown element type",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "graph", "id": "n1", "name": "ok"}, {"type": "buton", "id": "n2", "name": "btnOk"}]}]})",
     "items[0] \"Main\" / children[1] \"btnOk\" / type: must be one of graph, image, text, loader, component, list"},
    {"bad colour",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "graph", "id": "n1", "name": "bg", "fill": "red"}]}]})",
     "items[0] \"Main\" / children[0] \"bg\" / fill: must be a colour"},
    {"gear on a missing controller",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "graph", "id": "n1", "name": "bg",
                      "gears": [{"type": "display", "controller": "state", "pages": [0]}]}]}]})",
     "items[0] \"Main\" / children[0] \"bg\" / gears[0] / controller: no controller \"state\" in this component"},
    {"gear on a missing page",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "controllers": [{"name": "c", "pages": ["a", "b"]}],
        "children": [{"type": "graph", "id": "n1", "name": "bg",
                      "gears": [{"type": "xy", "controller": "c", "values": {"z": [1, 2]}}]}]}]})",
     "items[0] \"Main\" / children[0] \"bg\" / gears[0] / values / z: controller \"c\" has no page \"z\""},
    {"image of an unknown sprite",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "image", "id": "n1", "name": "pic", "src": "i9"}]}]})",
     "items[0] \"Main\" / children[0] \"pic\" / src: no item \"i9\" in this package"},
    {"misspelt key",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "text", "id": "n1", "name": "t", "fontsize": 3}]}]})",
     "items[0] \"Main\" / children[0] \"t\" / fontsize: unknown key"},
    {"keys out of order",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "graph", "id": "n1", "name": "bg"}],
        "transitions": [{"name": "t0", "tracks": [{"target": "bg", "prop": "alpha",
           "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]}]}]})",
     "items[0] \"Main\" / transitions[0] \"t0\" / tracks[0] \"bg\" / keys[1]: keys must be in time order"},
    {"track on a missing child",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "transitions": [{"name": "t0", "tracks": [{"target": "ghost", "prop": "xy", "keys": [{"time": 0, "value": [0, 0]}]}]}]}]})",
     "items[0] \"Main\" / transitions[0] \"t0\" / tracks[0] \"ghost\" / target: no child \"ghost\" in this component"},
    {"duplicate item id",
     R"({"id": "b", "name": "Bad", "items": [{"id": "i1", "type": "font", "name": "a", "file": "f"},
                                             {"id": "i1", "type": "font", "name": "b", "file": "f"}]})",
     "items[1] \"b\": item id \"i1\" is used twice"},
    {"relation to a missing sibling",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "graph", "id": "n1", "name": "bg", "relations": [{"target": "other", "types": ["width"]}]}]}]})",
     "items[0] \"Main\" / children[0] \"bg\": relation target \"other\" is not a sibling"},
    {"page index past any int",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "controllers": [{"name": "c", "pages": ["a", "b"]}],
        "children": [{"type": "graph", "id": "n1", "name": "bg",
                      "gears": [{"type": "xy", "controller": "c", "values": {"99999999999": [1, 2]}}]}]}]})",
     "items[0] \"Main\" / children[0] \"bg\" / gears[0] / values / 99999999999: controller \"c\" has no page \"99999999999\""},
    {"numeric page past any int",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "controllers": [{"name": "c", "pages": ["a", "b"]}],
        "children": [{"type": "graph", "id": "n1", "name": "bg",
                      "gears": [{"type": "display", "controller": "c", "pages": [4294967296]}]}]}]})",
     "controller \"c\" has no page \"4294967296\""},
    {"list with billions of items",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c0", "type": "component", "name": "Row"},
        {"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "list", "id": "n1", "name": "rows", "defaultItem": "c0", "numItems": 2000000000}]}]})",
     "items[1] \"Main\" / children[0] \"rows\": \"numItems\" must be a whole number 0-10000"},
    {"xy not a pair",
     R"({"id": "b", "name": "Bad", "items": [{"id": "c1", "type": "component", "name": "Main",
        "children": [{"type": "graph", "id": "n1", "name": "bg", "xy": [1]}]}]})",
     "items[0] \"Main\" / children[0] \"bg\" / xy: must be an array of 2 numbers"},
};

// Stands on the plain gtest base and not on UiTest, because it needs a resource root of its own
// that holds nothing but the broken file.
class BadPackageTest : public ::testing::TestWithParam<BadCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // Cases within one process share the path, which works because TearDown deletes it after
        // each case.
        dir_ = fs::temp_directory_path() / ("roll-ui-bad-" + std::to_string(::getpid()));
        // Creates the UI folder too, since opening an ofstream does not create missing
        // directories.
        fs::create_directories(dir_ / "UI");
        Resources::SetRoot(dir_);
    }
    // Every case loads the same path, UI/Bad, so packages and cached resources are dropped before
    // the next case writes its own text there. The resource root still names the deleted directory
    // afterwards; a fixture that runs later has to set its own, as PreviewPackageTest does.
    void TearDown() override {
        UIPackage::RemoveAllPackages();
        Resources::ClearCache();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_P(BadPackageTest, IsRefusedWithFileAndElement) {
    const BadCase& c = GetParam();
    const fs::path file = dir_ / "UI/Bad.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before AddPackage reads it. A named stream would need closing first.
    std::ofstream(file) << c.json;
    LogCapture log;
    EXPECT_EQ(UIPackage::AddPackage("UI/Bad"), nullptr) << c.what;
    // A refused package must not stay registered half read.
    EXPECT_EQ(UIPackage::GetByName("Bad"), nullptr);
    // Exactly one error: a fault must not set off follow-up errors. This is an ASSERT because
    // back() below needs at least one entry; the error also has to be the last thing logged, as
    // only that entry is searched.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
    const std::string& line = log.entries().back().text;
    // The message has to hold the full path on disk, not just the name UI/Bad that was passed in.
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.where), std::string::npos) << c.what << "\n got: " << line;
}

// Tests are numbered by position in the array, so a case inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, BadPackageTest, ::testing::ValuesIn(kBadCases));

}  // namespace
}  // namespace engine::ui
