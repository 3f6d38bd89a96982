// Packaged resources: finding files by extension, the three built-in kinds, the cache and
// values kept with it, missing and broken files, and paths that try to leave the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Load<T> refuses at compile time what it cannot load; these are the conditions it checks.
static_assert(LoadableResource<TextAsset> && LoadableResource<JsonAsset> && LoadableResource<XmlAsset>);
// Checked by the compiler, so a type wrongly accepted by the concept stops the build instead of
// failing a test.
static_assert(!LoadableResource<int> && !LoadableResource<std::string>);

const fs::path kData = fs::path(ROLL_SOURCE_DIR) / "tests/engine/resources/data";

// Root and cache are static and shared by the tests, so every test sets the root to the checked-in
// data first and empties the cache afterwards. Tests that need to write files switch to a folder
// from Scratch().
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(kData); }
    void TearDown() override {
        Resources::ClearCache();
        if (!scratch_.empty()) fs::remove_all(scratch_);
    }

    // A writable data folder of this test's own.
    fs::path Scratch() {
        // Created on first use only. Later calls return the same folder untouched, so a test can
        // call Scratch() repeatedly without losing what it has written.
        if (scratch_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // Process id and test name together keep test processes running at the same time out
            // of each other's folders.
            scratch_ = fs::temp_directory_path() /
                       ("roll-resources-" + std::to_string(::getpid()) + "-" + info->name());
            // Process ids are reused, so a folder left by an aborted run could have this name.
            fs::remove_all(scratch_);
            // The resource root is a subfolder, which leaves room beside it for files that are
            // outside the root but still removed by TearDown.
            fs::create_directories(scratch_ / "data");
        }
        return scratch_;
    }
    // Replaces an existing file. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the caller loads it.
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Stays empty in tests that never call Scratch(), and TearDown then has nothing to remove.
    fs::path scratch_;
};

struct TextCase {
    const char* path;
    const char* text;
};

TEST_F(ResourcesTest, TextLoadsWhateverTheExtension) {
    const TextCase cases[] = {
        {"texts/hello", "Hello, track!\nSecond line\n"},  // .txt
        {"order/both", "from txt"},                      // .txt is tried before .json
        {"ui/menu", "<?xml version=\"1.0\"?>\n<menu title=\"Main\">\n  <item id=\"play\"/>\n  <item id=\"garage\"/>\n</menu>\n"},
        {"plain/noext", "no extension here"},            // no extension at all
        {"texts/bom", "with bom"},                       // byte order mark dropped
        {"raw/bom", "\xEF\xBB\xBFraw bytes"},            // .bytes kept byte for byte
        {"dots/a..b", "double dots"},                    // dots inside a name are fine
    };
    LogCapture log;
    for (const TextCase& c : cases) {
        auto asset = Resources::Load<TextAsset>(c.path);
        ASSERT_TRUE(asset) << c.path;
        // The asset keeps the path as it was requested, without the extension that was found.
        EXPECT_EQ(asset->path, c.path);
        EXPECT_EQ(asset->text, c.text) << c.path;
    }
    // A load that succeeds logs nothing, even where several extensions had to be tried.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ResourcesTest, JsonLoadsParsed) {
    auto wheel = Resources::Load<JsonAsset>("cfg/wheel");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->path, "cfg/wheel");
    EXPECT_DOUBLE_EQ(wheel->json.at("radius").get<double>(), 0.35);
    EXPECT_EQ(wheel->json.at("grip"), nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(wheel->json.at("name"), "Racing wheel");

    auto both = Resources::Load<JsonAsset>("order/both");  // only .json is tried
    ASSERT_TRUE(both);
    EXPECT_EQ(both->json.at("from"), "json");
}

TEST_F(ResourcesTest, XmlLoadsParsed) {
    auto menu = Resources::Load<XmlAsset>("ui/menu");
    ASSERT_TRUE(menu);
    pugi::xml_node root = menu->doc.child("menu");
    EXPECT_STREQ(root.attribute("title").value(), "Main");
    std::vector<std::string> ids;
    for (pugi::xml_node item : root.children("item")) ids.emplace_back(item.attribute("id").value());
    EXPECT_EQ(ids, (std::vector<std::string>{"play", "garage"}));
}

TEST_F(ResourcesTest, LoadsAreCachedByKindAndPath) {
    auto first = Resources::Load<TextAsset>("order/both");
    auto again = Resources::Load<TextAsset>("order/both");
    // Compares addresses, since equal text alone would not show that the second load came from the
    // cache.
    EXPECT_EQ(first.get(), again.get());

    // The same path as another kind is another resource.
    auto json = Resources::Load<JsonAsset>("order/both");
    ASSERT_TRUE(json);
    EXPECT_EQ(Resources::Load<JsonAsset>("order/both").get(), json.get());
    // Loading the JSON kind in between must not have displaced the text entry.
    EXPECT_EQ(Resources::Load<TextAsset>("order/both").get(), first.get());

    Resources::ClearCache();
    auto reloaded = Resources::Load<TextAsset>("order/both");
    ASSERT_TRUE(reloaded);
    // `first` still holds the old asset, so its address cannot be reused and a different pointer
    // proves a new load.
    EXPECT_NE(reloaded.get(), first.get());
    EXPECT_EQ(reloaded->text, first->text);  // the old pointer stays valid for its holders
}

// Values made from a key (generated meshes) are made once, kept apart by kind, and dropped
// with the cache; a failed make is tried again next time.
TEST_F(ResourcesTest, MemoMakesEachKeyOnceUntilTheCacheIsCleared) {
    int made = 0;
    auto make = [&](int value) {
        return [&made, value] {
            ++made;
            return std::make_shared<const int>(value);
        };
    };
    auto first = Resources::Memo<int>("number", "one", make(1));
    EXPECT_EQ(Resources::Memo<int>("number", "one", make(99)).get(), first.get());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(*Resources::Memo<int>("other number", "one", make(2)), 2) << "another kind, another value";
    EXPECT_EQ(*Resources::Memo<int>("number", "two", make(3)), 3);
    EXPECT_EQ(made, 3);

    int failures = 0;
    auto fail = [&] {
        ++failures;
        return std::shared_ptr<const int>();
    };
    EXPECT_FALSE(Resources::Memo<int>("number", "bad", fail));
    EXPECT_FALSE(Resources::Memo<int>("number", "bad", fail));
    EXPECT_EQ(failures, 2) << "a failure is not kept";

    Resources::ClearCache();
    EXPECT_EQ(*Resources::Memo<int>("number", "one", make(4)), 4);
    EXPECT_EQ(*first, 1) << "holders keep what they were given";
}

TEST_F(ResourcesTest, ChangingTheRootDropsTheCache) {
    const fs::path root = Scratch() / "data";
    Write(root / "texts/hello.txt", "other hello");
    // This load fills the cache under the old root. Without it the last check would pass even if
    // SetRoot kept cached entries.
    ASSERT_EQ(Resources::Load<TextAsset>("texts/hello")->text, "Hello, track!\nSecond line\n");
    Resources::SetRoot(root);
    EXPECT_EQ(Resources::Root(), root);
    EXPECT_EQ(Resources::Load<TextAsset>("texts/hello")->text, "other hello");
}

TEST_F(ResourcesTest, AMissingResourceWarnsAndReturnsNull) {
    struct Case {
        const char* path;
        bool json;
    };
    const Case cases[] = {
        {"cfg/nothing", false},
        {"cfg/nothing", true},
        {"texts/hello", true},   // exists, but not as .json
        {"texts", false},        // a folder is not a resource
        {"", false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the count of one below applies to this path alone.
        LogCapture log;
        // The kind is a template argument and cannot be picked at run time, so both branches are
        // reduced to whether something was loaded.
        bool loaded = c.json ? Resources::Load<JsonAsset>(c.path) != nullptr : Resources::Load<TextAsset>(c.path) != nullptr;
        EXPECT_FALSE(loaded) << c.path;
        ASSERT_EQ(log.entries().size(), 1u) << c.path;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Warn);
        EXPECT_EQ(log.entries()[0].text, std::string("Failed to load resource   ") + c.path);
    }
}

// Read loads like Load but keeps nothing: the next Read or Load goes to the file again,
// while something Load already keeps is handed out as it is.
TEST_F(ResourcesTest, ReadKeepsNothingInTheCache) {
    const fs::path root = Scratch() / "data";
    Resources::SetRoot(root);
    Write(root / "cfg/read.json", "{\"speed\": 1}");
    Write(root / "cfg/kept.json", "{\"speed\": 1}");
    const auto kept = Resources::Load<JsonAsset>("cfg/kept");
    ASSERT_TRUE(kept);
    const auto first = Resources::Read<JsonAsset>("cfg/read");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, "cfg/read");
    Write(root / "cfg/read.json", "{\"speed\": 2}");
    Write(root / "cfg/kept.json", "{\"speed\": 2}");
    struct Case {
        const char* what;
        std::shared_ptr<const JsonAsset> (*load)(std::string_view);
        const char* path;
        int speed;
    };
    const Case cases[] = {
        {"read again", &Resources::Read<JsonAsset>, "cfg/read", 2},
        {"loaded after a read", &Resources::Load<JsonAsset>, "cfg/read", 2},
        {"read of a kept one", &Resources::Read<JsonAsset>, "cfg/kept", 1},
    };
    for (const Case& c : cases) {
        const auto asset = c.load(c.path);
        ASSERT_TRUE(asset) << c.what;
        EXPECT_EQ(asset->json.at("speed"), c.speed) << c.what;
    }
    EXPECT_EQ(Resources::Read<JsonAsset>("cfg/kept").get(), kept.get());
    LogCapture log;
    EXPECT_EQ(Resources::Read<JsonAsset>("cfg/nothing"), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "Failed to load resource   cfg/nothing");
}

TEST_F(ResourcesTest, BrokenJsonAndXmlLogFileAndPosition) {
    struct Case {
        const char* path;
        bool json;
        // Text the log line must contain. The JSON case fixes line and column, while the XML case
        // ends before the column number and leaves it open.
        std::string where;
    };
    const Case cases[] = {
        {"cfg/broken", true, "\"" + (kData / "cfg/broken.json").string() + "\" at line 3, column 17: "},
        {"ui/broken", false, "\"" + (kData / "ui/broken.xml").string() + "\" at line 3, column "},
    };
    for (const Case& c : cases) {
        LogCapture log;
        bool loaded = c.json ? Resources::Load<JsonAsset>(c.path) != nullptr : Resources::Load<XmlAsset>(c.path) != nullptr;
        EXPECT_FALSE(loaded);
        ASSERT_EQ(log.entries().size(), 1u) << c.path;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        const std::string& text = log.entries()[0].text;
        EXPECT_NE(text.find(c.where), std::string::npos) << text;
        // The line has to go on after the position, so a message that ends there without the
        // parser's reason fails.
        EXPECT_GT(text.size(), text.find(c.where) + c.where.size()) << "no parser message: " << text;
    }
    // The file is still readable as text.
    EXPECT_TRUE(Resources::Load<TextAsset>("cfg/broken"));
}

// Whatever the JSON library would throw on a file (a number no double holds, nesting past
// the limit) becomes that file's error, with the position where one is known.
TEST_F(ResourcesTest, HostileJsonIsTheFilesError) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;  // the end of the one error logged after the file's name
    };
    const std::string tooDeep = std::string(resources::kMaxJsonDepth + 1, '[') + std::string(resources::kMaxJsonDepth + 1, ']');
    std::string thirtyThousand;
    for (int i = 0; i < 30000; ++i) thirtyThousand += R"({"children": [)";
    const Case cases[] = {
        {"HugeNumber", "{\"min\": 6,\n \"max\": 1e999}",
         "at line 2, column 9: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"HugeNegative", "[-1e400]", "at line 1, column 2: [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {"TooDeep", tooDeep, "at line 1, column 513: arrays and objects nest more than 512 deep"},
        {"ThirtyThousandChildren", thirtyThousand, "at line 1, column 3585: arrays and objects nest more than 512 deep"},
        {"BracketsInStringsDoNotCount", "[\"" + tooDeep + "\", \"\\\"[\", 1e999]",
         "at line 1, column 1039: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        const fs::path root = Scratch() / c.name;
        Write(root / "cfg/bad.json", c.text);
        Resources::SetRoot(root);
        LogCapture log;
        EXPECT_EQ(Resources::Load<JsonAsset>("cfg/bad"), nullptr) << c.name;
        ASSERT_EQ(log.entries().size(), 1u) << c.name;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log.entries()[0].text,
                  "Resources: bad JSON in \"" + (root / "cfg/bad.json").string() + "\" " + c.problem);
    }
}

TEST_F(ResourcesTest, JsonNestedToTheLimitLoads) {
    const fs::path root = Scratch() / "data";
    Write(root / "cfg/deep.json",
          std::string(resources::kMaxJsonDepth, '[') + std::string(resources::kMaxJsonDepth, ']'));
    Resources::SetRoot(root);
    EXPECT_NE(Resources::Load<JsonAsset>("cfg/deep"), nullptr);
}

// A reader that throws fails only its own file; Load logs the reason and goes on.
struct Exploding {};
}  // namespace
template <>
struct ResourceTraits<Exploding> {
    static constexpr std::string_view kind = "exploding";
    static std::span<const std::string_view> Extensions() {
        static constexpr std::string_view kExt[] = {".json"};
        return kExt;
    }
    static std::shared_ptr<const Exploding> Read(const std::filesystem::path&, std::string_view) {
        return nlohmann::json("text").get<int>() ? std::make_shared<Exploding>() : nullptr;  // throws type_error
    }
};
namespace {

TEST_F(ResourcesTest, AReaderThatThrowsFailsOnlyItsFile) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<Exploding>("cfg/wheel"), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "Resources: cannot read \"" + (kData / "cfg/wheel.json").string() +
                                         "\": [json.exception.type_error.302] type must be number, but is string");
}

// A broken file is not remembered as broken: once fixed it loads.
TEST_F(ResourcesTest, AParseFailureIsNotCached) {
    const fs::path root = Scratch() / "data";
    Resources::SetRoot(root);
    // The object is cut off after the colon, so parsing fails.
    Write(root / "cfg/live.json", "{\"speed\": ");
    {
        LogCapture log;
        EXPECT_FALSE(Resources::Load<JsonAsset>("cfg/live"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    // The cache is not cleared between the two loads, so this one succeeds only if the failure was
    // not stored.
    Write(root / "cfg/live.json", "{\"speed\": 12}");
    auto fixed = Resources::Load<JsonAsset>("cfg/live");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->json.at("speed"), 12);
}

// Content cannot name files outside the data folder, even ones that exist.
TEST_F(ResourcesTest, PathsThatLeaveTheDataFolderAreRefused) {
    const fs::path root = Scratch() / "data";
    Resources::SetRoot(root);
    // The file exists under an extension TextAsset tries, so a null result below cannot be
    // explained by a missing file.
    Write(Scratch() / "secret.txt", "outside");
    Write(root / "cfg/inside.txt", "inside");
    const std::string absolute = (Scratch() / "secret").string();
    // Some entries, such as "../data/cfg/inside", would lead back into the root and are refused
    // all the same. The last one needs its explicit length of 15 (10 characters, the null, then
    // 4): built from a plain C string it would end at the null and become the valid path
    // "cfg/inside".
    const std::string refused[] = {
        "../secret", "cfg/../../secret", "..", "cfg/..", "../data/cfg/inside", "cfg\\..\\..\\secret",
        absolute,    "/etc/passwd",      "\\secret", "C:/secret", std::string("cfg/inside\0.txt", 15),
    };
    for (const std::string& path : refused) {
        LogCapture log;
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
        ASSERT_EQ(log.entries().size(), 1u) << path;
        // A refusal is an error, whereas a resource that is merely missing gives a warning.
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error) << path;
        // rfind with position 0 only matches at the start, so this is a prefix test.
        EXPECT_EQ(log.entries()[0].text.rfind("Resources: refused to load \"", 0), 0u) << log.entries()[0].text;
        // Locate has to refuse the path by itself too. It is called after the log checks, so
        // nothing it logs can affect the count.
        EXPECT_TRUE(Resources::Locate(path, ResourceTraits<TextAsset>::Extensions()).empty()) << path;
    }
    // Inside the folder all is well, also with a "." component.
    EXPECT_EQ(Resources::Load<TextAsset>("cfg/inside")->text, "inside");
    EXPECT_EQ(Resources::Load<TextAsset>("./cfg/./inside")->text, "inside");
}

// Both files exist for "order/both", so the order of the extensions passed in decides which one is
// returned. With no match the result is an empty path.
TEST_F(ResourcesTest, LocateNamesTheFileFound) {
    const std::string_view textFirst[] = {".txt", ".json"};
    const std::string_view jsonFirst[] = {".json", ".txt"};
    EXPECT_EQ(Resources::Locate("order/both", textFirst), kData / "order/both.txt");
    EXPECT_EQ(Resources::Locate("order/both", jsonFirst), kData / "order/both.json");
    EXPECT_TRUE(Resources::Locate("order/none", textFirst).empty());
}

}  // namespace
}  // namespace engine
