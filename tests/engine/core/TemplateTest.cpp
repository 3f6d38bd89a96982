// Templates: JSON object trees into game objects, registered fields, nested templates,
// references between objects, cloning, and the messages for bad content.
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Euler.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateSource.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;
using json = nlohmann::json;

// Turns JSON object trees into templates and live objects and compares the results field by field,
// then feeds in bad trees and matches the error lines they log. The fixture registers Plate with
// fields of many kinds, and parsing checks names and value types against that registration. Nested
// templates come from an in-memory map through the loader that Parse passes along, so a test has
// to fill the map before it parses. Object::Instantiate then builds from a template or copies a
// live object. The later tests cover the nesting limit, loading through an installed
// TemplateSource, and static marks.
enum class Mode { Walk = 0, Fly = 2 };

// The defaults differ from the values the tests write in JSON, so a field that was skipped shows
// up as a failed comparison and cannot pass by accident.
class Plate : public Behaviour {
public:
    int count = 0;
    float speedTimes = 1.0f;
    double weight = 0.0;
    bool flag = false;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    std::vector<int> ints;
    std::vector<std::string> names;
    std::vector<glm::vec3> points;
    // Written in JSON as the enumerator's number. The gap between 0 and 2 matters: 2 has to arrive
    // as the value Fly, and would not fit if it were taken as a position in the list.
    Mode mode = Mode::Walk;
    // The references are written as paths of object names. The path always names an object; for
    // the Transform and Plate references below, the component is then looked up on that object.
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Plate> other;
    std::vector<Ref<GameObject>> floors;
    // What Awake saw: fields and references are set before it runs.
    float speedAtAwake = 0.0f;
    bool targetAtAwake = false;
    // Takes copies at this moment, because looking at the fields after Instantiate could not tell
    // whether they were set before or after Awake.
    void Awake() override {
        speedAtAwake = speedTimes;
        targetAtAwake = static_cast<bool>(target);
    }
};

class TemplateTest : public EngineTest {
protected:
    // Registration comes before any Parse, since unknown types and unknown fields are errors. The
    // strings are the JSON keys, and they also appear in the expected messages.
    TemplateTest() {
        engine.components()
            .Register<Plate>("Plate")
            .Field("count", &Plate::count)
            .Field("speedTimes", &Plate::speedTimes)
            .Field("weight", &Plate::weight)
            .Field("flag", &Plate::flag)
            .Field("label", &Plate::label)
            .Field("size", &Plate::size)
            .Field("offset", &Plate::offset)
            .Field("colour", &Plate::colour)
            .Field("ints", &Plate::ints)
            .Field("names", &Plate::names)
            .Field("points", &Plate::points)
            .Field("mode", &Plate::mode)
            .Field("target", &Plate::target)
            .Field("anchor", &Plate::anchor)
            .Field("other", &Plate::other)
            .Field("floors", &Plate::floors);
        engine.components().Register<Marker>("Marker").Field("value", &Marker::value);
        engine.components().Register<Recorder>("Recorder");
    }

    // The JSON is already in memory, so the file name serves to label messages: it is the text
    // error lines begin with.
    std::shared_ptr<const Template> Parse(const json& j, const std::string& file = "data/Prefabs/Test.json") {
        return Template::Parse(j, file, engine.components(), Loader());
    }

    // Each nested template is parsed with a loader of its own made by the same method, so
    // templates may nest in templates. The lambda holds this and must not be used after the
    // fixture is gone. Nothing is cached: asking twice for a path parses it twice.
    Template::Loader Loader() {
        return [this](std::string_view path) -> std::shared_ptr<const Template> {
            auto it = files.find(std::string(path));
            // Null tells the parser that the template could not be loaded, and it reports that at
            // the node which asked for it.
            if (it == files.end()) return nullptr;
            return Template::Parse(it->second, "data/" + it->first + ".json", engine.components(), Loader());
        };
    }

    std::map<std::string, json> files;  // nested templates by resource path
};

TEST_F(TemplateTest, BuildsTheTreeWithFields) {
    auto t = Parse(json::parse(R"({
        "name": "Road", "tag": "N2", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [
            {"type": "Plate", "count": 4, "speedTimes": 3, "weight": 0.5, "flag": true, "label": "boost",
             "size": [1, 2], "offset": [0, 0.5, 1], "colour": [1, 0, 0, 0.5], "ints": [1, 2, 3],
             "names": ["a", "b"], "points": [[0, 0, 0], [1, 1, 1]], "mode": 2},
            {"type": "Marker", "value": 7, "enabled": false}
        ],
        "children": [
            {"name": "Sand", "active": false, "children": [{"name": "shazi"}]},
            {"name": "End", "position": [0, 0, 10]}
        ]
    })"));
    ASSERT_TRUE(t);
    GameObject* road = Object::Instantiate(*t);
    ASSERT_TRUE(road);
    EXPECT_EQ(road->name(), "Road");
    EXPECT_EQ(road->tag(), "N2");
    EXPECT_EQ(road->layer(), 9);
    EXPECT_EQ(road->transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle passes through a quaternion and back, so it is compared with a tolerance, unlike
    // position and scale.
    EXPECT_NEAR(road->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(road->transform().localScale(), glm::vec3(2.0f));

    Plate* p = road->GetComponent<Plate>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->speedTimes, 3.0f);
    // Awake saw 3 and not the default 1, so the fields were filled before it ran.
    EXPECT_EQ(p->speedAtAwake, 3.0f);
    EXPECT_EQ(p->weight, 0.5);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "boost");
    EXPECT_EQ(p->size, glm::vec2(1, 2));
    EXPECT_EQ(p->offset, glm::vec3(0, 0.5f, 1));
    EXPECT_EQ(p->colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_THAT(p->ints, ElementsAre(1, 2, 3));
    EXPECT_THAT(p->names, ElementsAre("a", "b"));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1], glm::vec3(1));
    EXPECT_EQ(p->mode, Mode::Fly);
    Marker* m = road->GetComponent<Marker>();
    EXPECT_EQ(m->value, 7);
    // "enabled" is accepted on a component without being registered as a field; Marker registers
    // only "value".
    EXPECT_FALSE(m->enabled());

    ASSERT_EQ(road->transform().childCount(), 2u);
    Transform* shazi = road->transform().Find("Sand/shazi");
    ASSERT_TRUE(shazi);
    // shazi is not switched off itself. It counts as inactive because its parent Sand is, and the
    // lookup by path still finds it.
    EXPECT_FALSE(shazi->gameObject().activeInHierarchy());
    EXPECT_EQ(road->transform().GetChild(1)->gameObject().name(), "End");
}

TEST_F(TemplateTest, InstantiateWithPoseAndParent) {
    auto t = Parse(json::parse(R"({"name": "Key", "position": [5, 5, 5], "components": [{"type": "Recorder"}]})"));
    ASSERT_TRUE(t);
    GameObject* root = GameObject::Create("Root");
    root->transform().SetPosition({10, 0, 0});
    // Without a pose the template's own position applies, relative to the parent: 10 + 5 on x, 0 +
    // 5 on y and z.
    GameObject* local = Object::Instantiate(*t, &root->transform());
    EXPECT_EQ(local->transform().position(), glm::vec3(15, 5, 5));  // template pose is local
    const glm::quat turn = EulerToQuat({0, 90, 0});
    // A pose passed in replaces the template's and is in world space. Taken as local, the position
    // would come out as (11, 2, 3) under this parent.
    GameObject* placed = Object::Instantiate(*t, glm::vec3(1, 2, 3), turn, &root->transform());
    EXPECT_NEAR(glm::distance(placed->transform().position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(placed->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(placed->transform().parent(), &root->transform());
    // One pair for each instance; Root has no Recorder and stays out of the journal.
    EXPECT_THAT(TakeJournal(), ElementsAre("Key.Awake", "Key.OnEnable", "Key.Awake", "Key.OnEnable"));
}

TEST_F(TemplateTest, NestedTemplateWithOverrides) {
    // The base that the placing node changes below. Name and position are given there and win; the
    // tag is not, so "key" stays.
    files["Prefabs/Key"] = json::parse(R"({
        "name": "Key", "tag": "key", "components": [{"type": "Marker", "value": 1}],
        "children": [{"name": "Model"}]
    })");
    auto t = Parse(json::parse(R"({
        "name": "Piece",
        "children": [
            {"template": "Prefabs/Key", "name": "Key2", "position": [0, 1, 0],
             "components": [{"type": "Plate", "count": 2}], "children": [{"name": "Glow"}]}
        ]
    })"));
    ASSERT_TRUE(t);
    GameObject* piece = Object::Instantiate(*t);
    GameObject& key = piece->transform().GetChild(0)->gameObject();
    EXPECT_EQ(key.name(), "Key2");
    EXPECT_EQ(key.tag(), "key");
    EXPECT_EQ(key.transform().localPosition(), glm::vec3(0, 1, 0));
    // Components listed at the placing node are added to those of the nested template: Marker
    // keeps its value 1 and Plate comes on top.
    EXPECT_EQ(key.GetComponent<Marker>()->value, 1);
    EXPECT_EQ(key.GetComponent<Plate>()->count, 2);
    ASSERT_EQ(key.transform().childCount(), 2u);
    // The nested template's own children come first, then the ones added where it is placed.
    EXPECT_EQ(key.transform().GetChild(0)->gameObject().name(), "Model");
    EXPECT_EQ(key.transform().GetChild(1)->gameObject().name(), "Glow");
}

TEST_F(TemplateTest, ReferencesPointIntoTheBuiltTree) {
    // "." stands for the object at the root of this template, and "Floor" is looked up from that
    // root.
    files["Prefabs/Slot"] = json::parse(R"({
        "name": "Slot", "components": [{"type": "Plate", "target": "Floor", "floors": [".", "Floor"]}],
        "children": [{"name": "Floor"}]
    })");
    auto t = Parse(json::parse(R"({
        "name": "Finish",
        "components": [{"type": "Plate", "target": "A/Slot/Floor", "anchor": "A", "other": "A/Slot",
                        "floors": ["A", "B"]}],
        "children": [{"name": "A", "children": [{"template": "Prefabs/Slot"}]}, {"name": "B", "target": null}]
    })"));
    ASSERT_FALSE(t);  // "target" is not a key of a node
    t = Parse(json::parse(R"({
        "name": "Finish",
        "components": [{"type": "Plate", "target": "A/Slot/Floor", "anchor": "A", "other": "A/Slot",
                        "floors": ["A", "B"]}],
        "children": [{"name": "A", "children": [{"template": "Prefabs/Slot"}]}, {"name": "B"}]
    })"));
    ASSERT_TRUE(t);
    GameObject* finish = Object::Instantiate(*t);
    Plate* top = finish->GetComponent<Plate>();
    GameObject* slot = &finish->transform().Find("A/Slot")->gameObject();
    GameObject* floor = &finish->transform().Find("A/Slot/Floor")->gameObject();
    // Paths in a template start at a child of its root, so the root name "Finish" is left out. In
    // a scene they start with the name of a root object. The placed node has no name of its own
    // and is found under the template's name, Slot.
    EXPECT_EQ(top->target.get(), floor);
    // The target lies three levels down and was already set when the root's Awake ran, so the
    // whole tree exists before the first Awake.
    EXPECT_TRUE(top->targetAtAwake);
    EXPECT_EQ(top->anchor.get(), finish->transform().Find("A"));
    // The path names an object, but the field holds the Plate found on it.
    EXPECT_EQ(top->other.get(), slot->GetComponent<Plate>());
    ASSERT_EQ(top->floors.size(), 2u);
    EXPECT_EQ(top->floors[1].get(), &finish->transform().Find("B")->gameObject());
    // The nested template's own paths are relative to its own root.
    Plate* inner = slot->GetComponent<Plate>();
    // The outer path "A/Slot/Floor" and the inner path "Floor" lead to the same object, each
    // counted from its own root.
    EXPECT_EQ(inner->target.get(), floor);
    EXPECT_EQ(inner->floors[0].get(), slot);
}

TEST_F(TemplateTest, CloningCopiesFieldsAndRemapsInnerReferences) {
    auto t = Parse(json::parse(R"({
        "name": "Wheel", "components": [{"type": "Plate", "speedTimes": 2, "target": "Model", "ints": [4]}],
        "children": [{"name": "Model", "components": [{"type": "Marker", "value": 3}]}]
    })"));
    ASSERT_TRUE(t);
    GameObject* original = Object::Instantiate(*t);
    GameObject* outside = GameObject::Create("Outside");
    Plate* p = original->GetComponent<Plate>();
    p->speedTimes = 5.0f;  // changed at run time: the copy takes the current value
    // Three kinds of reference are now in play: to a child, to the component itself, and to an
    // object outside the copied tree.
    p->other = p;
    p->anchor = &outside->transform();

    GameObject* copy = Object::Instantiate(*original, glm::vec3(0, 0, 3), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    Plate* c = copy->GetComponent<Plate>();
    EXPECT_NE(c, p);
    EXPECT_EQ(c->speedTimes, 5.0f);
    EXPECT_THAT(c->ints, ElementsAre(4));
    // References into the copied tree have to move to the matching object in the copy. If they
    // kept pointing at the original, the copy would act on the original's parts.
    EXPECT_EQ(c->target.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(c->other.get(), c);
    // Outside has no counterpart in the copy, so this reference stays as it was.
    EXPECT_EQ(c->anchor.get(), &outside->transform());
    // Components on children are copied with their values too, not only those on the root.
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<Marker>()->value, 3);
    EXPECT_EQ(copy->transform().position(), glm::vec3(0, 0, 3));
}

// --- Bad content ---------------------------------------------------------------------------

struct BadCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Has to be well-formed JSON: json::parse throws on a syntax error, before the template parser
    // gets to see anything.
    const char* json;
    const char* error;  // the exact line logged
};

// Joins the registered types and the loader of TemplateTest with a parameter, so each bad case
// runs as a test of its own with a fresh engine.
class BadTemplate : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplate, RefusesWithFileAndPath) {
    const BadCase& c = GetParam();
    // Present for all cases but asked for only by NestedCycle. It includes itself, so without a
    // check for cycles the parser and the loader would call each other without end.
    files["Prefabs/Loop"] = json::parse(R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
    LogCapture log;
    auto t = Parse(json::parse(c.json), "data/Prefabs/Track/P3.json");
    EXPECT_FALSE(t);
    // The text after the macro is built only when the check fails. It lists all captured lines, so
    // a message with slightly different wording can be seen at once.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << "logged:\n" << [&] {
        std::string all;
        for (const auto& e : log.entries()) all += e.text + "\n";
        return all;
    }();
}

// The expected lines show how a place is written: file, then object names joined by slashes, then
// the component's index and type. Indices count from 0, so the second component of Plate under
// Road is Road/Plate/components[1] (Plate). A child without a name appears by index, as in
// Road/children[1]. For an error inside a nested template the line starts with that template's
// file: NestedCycle is reported in Loop.json, not in P3.json, which placed it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplate,
    ::testing::Values(
        BadCase{"UnknownField",
                R"({"name": "Road", "children": [{"name": "Plate", "components": [{"type": "Marker"},
                    {"type": "Plate", "speedTime": 3}]}]})",
                R"(data/Prefabs/Track/P3.json: Road/Plate/components[1] (Plate): unknown field "speedTime")"},
        BadCase{"UnknownType", R"({"name": "Road", "components": [{"type": "AcceleratePlate"}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (AcceleratePlate): unknown component type "AcceleratePlate")"},
        BadCase{"StringForNumber", R"({"name": "Road", "components": [{"type": "Plate", "speedTimes": "fast"}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "speedTimes" expects a number, got string "fast")"},
        BadCase{"FractionForInteger", R"({"name": "Road", "components": [{"type": "Plate", "count": 2.5}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "count" expects an integer, got number 2.5)"},
        BadCase{"NumberForBool", R"({"name": "Road", "components": [{"type": "Plate", "flag": 1}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "flag" expects true or false, got number 1)"},
        BadCase{"ShortVector", R"({"name": "Road", "components": [{"type": "Plate", "offset": [1, 2]}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "offset" expects an array of 3 numbers, got an array of 2)"},
        BadCase{"BadListElement", R"({"name": "Road", "components": [{"type": "Plate", "ints": [1, "x"]}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "ints" [1] expects an integer, got string "x")"},
        BadCase{"BadEnabled", R"({"name": "Road", "components": [{"type": "Marker", "enabled": "no"}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Marker): "enabled" expects true or false, got string "no")"},
        BadCase{"MissingType", R"({"name": "Road", "components": [{"value": 3}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0]: missing "type" (the registered name of the component))"},
        BadCase{"ComponentsNotAList", R"({"name": "Road", "components": {"type": "Marker"}})",
                R"(data/Prefabs/Track/P3.json: Road: "components" expects an array, got an object)"},
        BadCase{"LayerOutOfRange", R"({"name": "Road", "children": [{"name": "Lane", "layer": 40}]})",
                R"(data/Prefabs/Track/P3.json: Road/Lane: "layer" expects an integer 0-31, got number 40)"},
        BadCase{"MisspeltKey", R"({"name": "Road", "postion": [0, 0, 0]})",
                R"(data/Prefabs/Track/P3.json: Road: unknown key "postion")"},
        BadCase{"BadPosition", R"({"name": "Road", "children": [{}, {"position": "up"}]})",
                R"(data/Prefabs/Track/P3.json: Road/children[1]: "position" expects an array of 3 numbers, got string "up")"},
        BadCase{"ChildNotAnObject", R"({"name": "Road", "children": [3]})",
                R"(data/Prefabs/Track/P3.json: Road/children[0]: expects an object, got number 3)"},
        BadCase{"MissingReference", R"({"name": "Road", "components": [{"type": "Plate", "target": "Nope/Child"}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "target": no object at "Nope/Child")"},
        BadCase{"ReferenceOfWrongKind",
                R"({"name": "Road", "components": [{"type": "Plate", "other": "Sign"}], "children": [{"name": "Sign"}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "other": object "Sign" has no Plate)"},
        BadCase{"ReferenceListOfWrongKind",
                R"({"name": "Road", "components": [{"type": "Plate", "floors": [".", 4]}]})",
                R"(data/Prefabs/Track/P3.json: Road/components[0] (Plate): field "floors" [1] expects a path of object names, got number 4)"},
        BadCase{"MissingNestedTemplate", R"({"name": "Road", "children": [{"template": "Prefabs/None"}]})",
                R"(data/Prefabs/Track/P3.json: Road/children[0]: template "Prefabs/None" could not be loaded)"},
        BadCase{"NestedCycle", R"({"name": "Road", "children": [{"template": "Prefabs/Loop"}]})",
                R"(data/Prefabs/Loop.json: Loop/children[0]: template "Prefabs/Loop" includes itself)"},
        BadCase{"NotAnObject", R"([1, 2])",
                R"(data/Prefabs/Track/P3.json: expects one object at the top, got an array of 2)"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// --- Nesting depth ------------------------------------------------------------------------

// A template text of `levels` objects, each the only child of the one above (names "n").
std::string Chain(int levels) {
    std::string text;
    // Every level but the last opens a list of children. Chain(2) gives {"name": "n", "children":
    // [{"name": "n"}]}. At least one level is needed, since with 0 only a closing brace would come
    // out.
    for (int i = 0; i < levels; ++i) text += i + 1 < levels ? R"({"name": "n", "children": [)" : R"({"name": "n")";
    text += "}";
    // Starts at 1 because the innermost object was closed by the line above and has no list to
    // end.
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(TemplateTest, NestingUpToTheLimitParses) {
    auto t = Parse(json::parse(Chain(Template::kMaxDepth)));
    ASSERT_TRUE(t);
    // Height counts the root as 1, so a chain of exactly the limit is still accepted.
    EXPECT_EQ(t->height(), Template::kMaxDepth);
}

// Past the limit the file is refused with one error naming it and the limit, before the
// parser's recursion could exhaust the stack (30,000 levels did).
TEST_F(TemplateTest, NestingPastTheLimitIsRefusedOnce) {
    // The first value past the limit catches a comparison that is off by one, the second a check
    // that comes too late to protect the stack.
    for (int levels : {Template::kMaxDepth + 1, 30000}) {
        const json deep = json::parse(Chain(levels));
        LogCapture log;
        EXPECT_FALSE(Parse(deep, "data/Prefabs/Deep.json")) << levels;
        // Stops the test here if nothing was logged, because the next lines read the first entry.
        // A count of one also means that the levels above do not report the failure again.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << levels;
        EXPECT_THAT(log.entries()[0].text, StartsWith("data/Prefabs/Deep.json: n/n/n/"));
        EXPECT_THAT(log.entries()[0].text,
                    EndsWith(": objects nest more than 100 levels deep (the most a template or scene may have)"));

        // The same chain as the only object of a scene; ParseScene has to apply the limit too.
        const json scene = json::parse(R"({"objects": [)" + Chain(levels) + "]}");
        // Drops the error from the first parse, so the count below is about the scene alone.
        log.Clear();
        EXPECT_FALSE(Template::ParseScene(scene, "data/scenes/Deep.json", engine.components(), Loader())) << levels;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << levels;
    }
}

// A nested template's own levels count where it is placed.
TEST_F(TemplateTest, NestedTemplatesCountTowardsTheDepth) {
    files["Prefabs/Tall"] = json::parse(Chain(60));
    const std::string placed = R"({"name": "n", "children": [{"template": "Prefabs/Tall"}]})";
    auto fits = Parse(json::parse(placed));
    ASSERT_TRUE(fits);
    // One level for the placing object plus the 60 of Tall.
    EXPECT_EQ(fits->height(), 61);

    // The placed node is itself the first level of Tall, so the total is 41 + 60 = 101, one more
    // than allowed.
    std::string tooDeep = Chain(42);  // the 42nd level holds the 60 levels of Tall
    // Only the innermost object has its closing brace straight after the name, so the search finds
    // that one. The 13 is the length of the text being replaced and has to change along with it.
    tooDeep.replace(tooDeep.rfind(R"({"name": "n"})"), 13, R"({"template": "Prefabs/Tall"})");
    LogCapture log;
    EXPECT_FALSE(Parse(json::parse(tooDeep), "data/Prefabs/Deep.json"));
    // The size is tested first, so the entry is read only when there is one.
    EXPECT_TRUE(log.entries().size() == 1 &&
                log.entries()[0].text.ends_with(": objects nest more than 100 levels deep (the most a template or scene may have)"));
}

// Loading by path goes through the installed source: templates, nested templates parsed
// without a loader of their own, and scenes by name. Without a source they refuse, logged.
TEST_F(TemplateTest, LoadingByPathGoesThroughTheInstalledSource) {
    // The source is shared through static calls, so the one in place is saved here and put back at
    // the end for the tests that follow.
    const TemplateSource before = TemplateSource::Current();
    files["Prefabs/Key"] = json::parse(R"({"name": "Key", "components": [{"type": "Marker", "value": 3}]})");
    std::vector<std::string> asked;
    // Both functions note each request in asked, in order. They refer to locals of this test, so
    // they must not stay installed after it returns.
    TemplateSource::Set({[&](std::string_view path) {
                             asked.emplace_back(path);
                             return Loader()(path);
                         },
                         [&](std::string_view name, const ComponentRegistry& registry) {
                             // The prefix tells scene requests from template requests in the
                             // shared list.
                             asked.push_back("scene " + std::string(name));
                             return Template::ParseScene(json::parse(R"({"objects": [{"name": "Sun"}]})"),
                                                         "data/scenes/Sunny.json", registry);
                         }});
    EXPECT_EQ(Template::Load("Prefabs/Key")->root().name, "Key");
    // No loader is passed, so the nested "Prefabs/Key" is requested from the installed source.
    // That is the second entry in asked.
    auto piece = Template::Parse(json::parse(R"({"name": "Piece", "children": [{"template": "Prefabs/Key"}]})"),
                                 "data/Prefabs/Piece.json", engine.components());
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->root().children.at(0).name, "Key");
    ASSERT_TRUE(SceneManager::LoadScene("Sunny"));
    EXPECT_NE(GameObject::Find("Sun"), nullptr);
    // Prefabs/Key is there twice: once for the direct load and once for the nested use, so neither
    // answer was kept and reused between the two.
    EXPECT_THAT(asked, ElementsAre("Prefabs/Key", "Prefabs/Key", "scene Sunny"));

    // An empty source makes both kinds of load fail with a logged error and a null or false
    // result, instead of calling a function that is not there.
    TemplateSource::Set({});
    LogCapture log;
    EXPECT_EQ(Template::Load("Prefabs/Key"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Sunny"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(Template: cannot load "Prefabs/Key": no template source (the packaged resources have no folder yet))"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(SceneManager: scene "Sunny" could not be loaded)"));
    TemplateSource::Set(before);
}

TEST_F(TemplateTest, InstantiatingANullTemplateIsLogged) {
    LogCapture log;
    // Lets the result of a failed load be passed straight on: the caller gets null back and the
    // log says why. The overload taking a reference has no such null to check.
    EXPECT_EQ(Object::Instantiate(std::shared_ptr<const Template>()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Instantiate: the template is null (it failed to load)"));
}

TEST_F(TemplateTest, CloningKeepsTheStaticMarkOfEveryObject) {
    GameObject* road = GameObject::Create("road");
    GameObject* lane = GameObject::Create("roads", &road->transform());
    // Marks road alone; its child does not take the mark over, and the first copy has to show the
    // same difference.
    road->SetStatic(true);
    GameObject* copy = Object::Instantiate(*road);
    EXPECT_TRUE(copy->isStatic());
    EXPECT_FALSE(copy->transform().GetChild(0)->gameObject().isStatic()) << "the mark is per object";
    lane->SetStatic(true);
    // With the child marked as well, a new copy carries the mark there too, so it is read from the
    // live object at the time of copying.
    EXPECT_TRUE(Object::Instantiate(*road)->transform().GetChild(0)->gameObject().isStatic());
}

}  // namespace
}  // namespace engine::test
