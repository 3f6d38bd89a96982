// Package file reader. Index:
//   Reader (path stack, typed field access)   - small helpers that fail with the path
//   ReadItem / ReadComponent                 - items and component descriptions
//   ReadElement, ReadGear, ReadRelations      - the elements of a component's tree
//   ReadTransition                            - tracks, keys and labels
#include "engine/ui/PackageReader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

namespace engine::ui {

namespace {

using nlohmann::json;

// Turns the parsed JSON of one UI package into a filled UIPackage, or into one error text that
// says where in the data the problem lies. PackageReader::Read runs a PackageParser, whose Read
// goes over the items twice: first to check ids, types and names, then to build the descriptions,
// so that an item may refer to a later one. Inside a component, controllers are read before
// children and children before transitions, because gears look up controllers and tracks look up
// children by name. The checks share one Reader, whose path stack grows and shrinks with Scope
// objects. The first failed check throws ReadError, which ends the whole read.
struct ReadError {
    // Complete text with the path already in it: the Scope destructors empty the path while the
    // exception unwinds, so it could not be added at the catch.
    std::string message;
};

// Typed access to JSON fields under one convention: an absent key gives the caller's default,
// while a key that is present with the wrong type fails. A JSON null counts as present, so it
// fails instead of falling back to the default.
class Reader {
public:
    // Steps from the root to the value being read, outermost first. Scope pushes and pops them, so
    // the path is right as long as scopes are plain locals that nest.
    std::vector<std::string> path;

    // Joins the steps with " / " and puts the problem after a colon: the steps items[0] "bg" and
    // rect give items[0] "bg" / rect: must be an array of 4 numbers. With an empty path the
    // problem stands alone. Being noreturn, it can end functions that return a value, such as
    // Enum, Ref and PageIndex.
    [[noreturn]] void Fail(const std::string& problem) const {
        std::string where;
        for (auto& p : path) where += (where.empty() ? "" : " / ") + p;
        throw ReadError{(where.empty() ? "" : where + ": ") + problem};
    }
    // Adds one path step for as long as it lives. It must be a named local: a temporary would pop
    // the step at the end of its own statement, before the checks it is meant to describe.
    struct Scope {
        Reader& r;
        Scope(Reader& reader, std::string step) : r(reader) { r.path.push_back(std::move(step)); }
        ~Scope() { r.path.pop_back(); }
    };

    // The contains check has to come first, because operator[] on a const json must not be given a
    // missing key. The result refers into the document and lives as long as that does.
    const json& Need(const json& o, const char* key) {
        if (!o.contains(key)) Fail(fmt::format("missing \"{}\"", key));
        return o[key];
    }
    std::string Str(const json& o, const char* key, std::string def = {}, bool required = false) {
        if (!o.contains(key)) {
            // The scope for the key is not open yet, so the message names the key itself and the
            // path ends at the object that lacks it.
            if (required) Fail(fmt::format("missing \"{}\"", key));
            return def;
        }
        Scope s(*this, key);
        if (!o[key].is_string()) Fail("must be a string");
        return o[key].get<std::string>();
    }
    // Accepts integers and fractions alike and narrows them to float. Callers that want a whole
    // number cast or check the result themselves.
    float Num(const json& o, const char* key, float def) {
        if (!o.contains(key)) return def;
        Scope s(*this, key);
        if (!o[key].is_number()) Fail("must be a number");
        return o[key].get<float>();
    }
    bool Bool(const json& o, const char* key, bool def) {
        if (!o.contains(key)) return def;
        Scope s(*this, key);
        if (!o[key].is_boolean()) Fail("must be true or false");
        return o[key].get<bool>();
    }
    // Takes the array itself rather than object and key, so the caller opens the scope that names
    // it. Both bounds are inclusive: with 2 and 4, arrays of two, three or four numbers pass.
    std::vector<float> Nums(const json& v, std::size_t minCount, std::size_t maxCount) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
            Fail(minCount == maxCount ? fmt::format("must be an array of {} numbers", minCount)
                                      : fmt::format("must be an array of {} to {} numbers", minCount, maxCount));
        std::vector<float> out;
        for (auto& x : v) {
            if (!x.is_number()) Fail("must hold numbers only");
            out.push_back(x.get<float>());
        }
        return out;
    }
    Vec2 Pair(const json& o, const char* key, Vec2 def) {
        if (!o.contains(key)) return def;
        Scope s(*this, key);
        auto v = Nums(o[key], 2, 2);
        return {v[0], v[1]};
    }
    // Works on a bare value, so that gear pages and transition keys, which hold a colour directly,
    // share the check with Col. The caller's scope supplies the path.
    Color ColorOf(const json& v) {
        Color c;
        if (!v.is_string() || !ParseColor(v.get<std::string>(), c)) Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    Color Col(const json& o, const char* key, Color def) {
        if (!o.contains(key)) return def;
        Scope s(*this, key);
        return ColorOf(o[key]);
    }
    // Looks a string up in a table of name and value pairs, whose length N is deduced from the
    // array. An absent key gives def without an error, so callers for which the key is mandatory
    // test for it beforehand.
    template <class E, std::size_t N>
    E Enum(const json& o, const char* key, E def, const std::pair<const char*, E> (&names)[N]) {
        if (!o.contains(key)) return def;
        Scope s(*this, key);
        if (o[key].is_string()) {
            std::string v = o[key].get<std::string>();
            for (auto& [n, e] : names)
                if (v == n) return e;
        }
        // Reached for an unknown name and also for a value that is not a string; both get the list
        // of accepted names, for example "none, scale, scaleFree".
        std::string allowed;
        for (auto& [n, e] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
        Fail(fmt::format("must be one of {}", allowed));
    }
    const json& Array(const json& o, const char* key) {
        // Static because a reference to it is returned: callers can loop over an absent array as
        // over an empty one, with no special case.
        static const json empty = json::array();
        if (!o.contains(key)) return empty;
        Scope s(*this, key);
        if (!o[key].is_array()) Fail("must be an array");
        return o[key];
    }
    // Every key must be known; keys starting with '_' are comments.
    void Keys(const json& o, std::initializer_list<std::initializer_list<const char*>> allowedSets) {
        // Also the guard that later reads rely on: once Keys has passed, the value is known to be
        // an object.
        if (!o.is_object()) Fail("must be an object");
        for (auto& [key, value] : o.items()) {
            if (!key.empty() && key[0] == '_') continue;
            bool ok = false;
            // A key may come from any of the sets, which lets ReadElement combine the properties
            // common to all elements with those of one kind.
            for (auto& set : allowedSets)
                for (const char* a : set) ok = ok || key == a;
            if (!ok) {
                Scope s(*this, key);
                Fail("unknown key");
            }
        }
    }
};

// Builds a path step such as children[2] "title". It runs before the entry has been checked, so it
// tolerates entries that are no objects or have no usable name and then gives just children[2].
std::string Label(const char* list, std::size_t i, const json& o, const char* nameKey = "name") {
    std::string step = fmt::format("{}[{}]", list, i);
    if (o.is_object() && o.contains(nameKey) && o[nameKey].is_string())
        step += fmt::format(" \"{}\"", o[nameKey].get<std::string>());
    return step;
}

// Buttons, labels and progress bars are placed as "component" too; those names are accepted as the
// kind of an item, through kComponentKinds.
constexpr std::pair<const char*, ObjectKind> kElementTypes[] = {
    {"graph", ObjectKind::Graph}, {"image", ObjectKind::Image}, {"text", ObjectKind::Text},
    {"loader", ObjectKind::Loader}, {"component", ObjectKind::Component}, {"list", ObjectKind::List},
};
constexpr std::pair<const char*, ObjectKind> kComponentKinds[] = {
    {"component", ObjectKind::Component}, {"button", ObjectKind::Button},
    {"label", ObjectKind::Label}, {"progressBar", ObjectKind::ProgressBar},
};
constexpr std::pair<const char*, ShapeType> kShapes[] = {
    {"empty", ShapeType::Empty}, {"rect", ShapeType::Rect}, {"roundRect", ShapeType::RoundRect},
    {"ellipse", ShapeType::Ellipse}, {"polygon", ShapeType::Polygon},
};
constexpr std::pair<const char*, FillMethod> kFillMethods[] = {
    {"none", FillMethod::None}, {"horizontal", FillMethod::Horizontal},
    {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360},
};
constexpr std::pair<const char*, FillOrigin> kFillOrigins[] = {
    {"left", FillOrigin::Left}, {"right", FillOrigin::Right}, {"top", FillOrigin::Top}, {"bottom", FillOrigin::Bottom},
};
constexpr std::pair<const char*, AlignType> kAligns[] = {
    {"left", AlignType::Left}, {"center", AlignType::Center}, {"right", AlignType::Right}};
constexpr std::pair<const char*, VertAlignType> kVAligns[] = {
    {"top", VertAlignType::Top}, {"middle", VertAlignType::Middle}, {"bottom", VertAlignType::Bottom}};
constexpr std::pair<const char*, AutoSizeType> kAutoSizes[] = {
    {"none", AutoSizeType::None}, {"both", AutoSizeType::Both}, {"height", AutoSizeType::Height}};
constexpr std::pair<const char*, TextDirection> kDirections[] = {
    {"inherit", TextDirection::Inherit}, {"ltr", TextDirection::LeftToRight}, {"rtl", TextDirection::RightToLeft}};
constexpr std::pair<const char*, LoaderFill> kLoaderFills[] = {
    {"none", LoaderFill::None}, {"scale", LoaderFill::Scale}, {"scaleFree", LoaderFill::ScaleFree}};
constexpr std::pair<const char*, ButtonMode> kButtonModes[] = {
    {"common", ButtonMode::Common}, {"check", ButtonMode::Check}, {"radio", ButtonMode::Radio}};
constexpr std::pair<const char*, ListLayout> kLayouts[] = {{"column", ListLayout::Column}, {"row", ListLayout::Row}};
constexpr std::pair<const char*, GearKind> kGears[] = {
    {"display", GearKind::Display}, {"xy", GearKind::XY}, {"size", GearKind::Size},
    {"color", GearKind::Color}, {"text", GearKind::Text}, {"look", GearKind::Look}};
constexpr std::pair<const char*, TransitionProp> kProps[] = {
    {"xy", TransitionProp::XY}, {"size", TransitionProp::Size}, {"scale", TransitionProp::Scale},
    {"alpha", TransitionProp::Alpha}, {"rotation", TransitionProp::Rotation}, {"color", TransitionProp::Color},
    {"visible", TransitionProp::Visible}};

// Holds the state of one read: the path, the package being filled and its id. It keeps a reference
// to the package, which must outlive it.
class PackageParser {
public:
    Reader r;
    UIPackage& pkg;
    // Read sets this before it looks at any item, because Ref puts it into the urls it builds.
    std::string pkgId;
    explicit PackageParser(UIPackage& p) : pkg(p) {}

    // An item reference of this package ("i3") or an url ("ui://..."); an id must exist
    // and be of the wanted type.
    std::string Ref(const json& o, const char* key, PackageItemType want, const std::vector<const json*>& items) {
        std::string v = r.Str(o, key);
        // Urls pass through without a look-up, since they may name another package. An absent or
        // empty reference comes back empty, and the caller decides whether that is an error.
        if (v.empty() || v.rfind("ui://", 0) == 0) return v;
        for (const json* it : items) {
            // The direct access to id and type relies on the first pass of Read, which has checked
            // both for every entry in items.
            if ((*it)["id"] == v) {
                std::string type = (*it)["type"].get<std::string>();
                bool ok = (want == PackageItemType::Image && type == "image") ||
                          (want == PackageItemType::Component && type == "component");
                Reader::Scope s(r, key);
                // The text breaks off after "not a" so that the tail can complete either "not an
                // image" or "not a component".
                if (!ok) r.Fail(fmt::format("item \"{}\" is a {}, not a{}", v, type,
                                            want == PackageItemType::Image ? "n image" : " component"));
                return "ui://" + pkgId + v;
            }
        }
        Reader::Scope s(r, key);
        r.Fail(fmt::format("no item \"{}\" in this package", v));
    }

    // Names win over indices. With the pages "up" and "down", both "down" and "1" give 1, and "2"
    // fails; with the pages "1" and "0", the key "1" gives 0, because it matches the first name.
    // An empty key can match a page whose name is empty, but is no index.
    int PageIndex(const std::string& key, const ControllerDesc& c) {
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            if (c.pages[i] == key) return static_cast<int>(i);
        // A page index; more digits than any page count has are no index (and no overflow).
        if (!key.empty() && key.size() <= 4 &&
            std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
            int i = std::stoi(key);
            if (i < static_cast<int>(c.pages.size())) return i;
        }
        r.Fail(fmt::format("controller \"{}\" has no page \"{}\"", c.name, key));
    }

    // Resolves controller and page names against the controllers of the component being read, so
    // those must be complete before its children are read. The description keeps the controller by
    // name but the pages as indices.
    GearDesc ReadGear(const json& g, const std::vector<ControllerDesc>& controllers) {
        r.Keys(g, {{"type", "controller", "pages", "values"}});
        GearDesc d;
        // Checked by hand because Enum would quietly turn an absent type into a Display gear.
        if (!g.contains("type")) r.Fail("missing \"type\"");
        d.kind = r.Enum(g, "type", GearKind::Display, kGears);
        d.controller = r.Str(g, "controller", {}, true);
        const ControllerDesc* c = nullptr;
        for (auto& cd : controllers)
            if (cd.name == d.controller) c = &cd;
        if (!c) {
            Reader::Scope s(r, "controller");
            r.Fail(fmt::format("no controller \"{}\" in this component", d.controller));
        }
        if (d.kind == GearKind::Display) {
            const json& pages = r.Array(g, "pages");
            Reader::Scope s(r, "pages");
            for (auto& p : pages) {
                // Integers go through the same text look-up as strings, so a page named "0" wins
                // over index 0 here as well. A negative number fails, because the minus sign is
                // not a digit.
                if (p.is_number_integer()) d.pages.push_back(PageIndex(std::to_string(p.get<std::int64_t>()), *c));
                else if (p.is_string()) d.pages.push_back(PageIndex(p.get<std::string>(), *c));
                else r.Fail("pages are page names or indices");
            }
            // A Display gear is complete with its pages; the page values below belong to the other
            // kinds.
            return d;
        }
        if (!g.contains("values") || !g["values"].is_object()) r.Fail("\"values\" must be an object: page -> value");
        Reader::Scope s(r, "values");
        for (auto& [page, v] : g["values"].items()) {
            // Names the page in the path for errors in its value, and also when PageIndex finds no
            // such page at the end of the loop body.
            Reader::Scope sp(r, page);
            GearValue value;
            switch (d.kind) {
                case GearKind::XY: {
                    auto n = r.Nums(v, 2, 2);
                    value.f[0] = n[0]; value.f[1] = n[1];
                    break;
                }
                case GearKind::Size: {
                    // Scale may be left out: [100, 40] is stored as 100, 40, 1, 1 and [100, 40, 2]
                    // as 100, 40, 2, 1.
                    auto n = r.Nums(v, 2, 4);
                    value.f[0] = n[0]; value.f[1] = n[1];
                    value.f[2] = n.size() > 2 ? n[2] : 1; value.f[3] = n.size() > 3 ? n[3] : 1;
                    break;
                }
                case GearKind::Color: {
                    Color col = r.ColorOf(v);
                    value.f[0] = col.r; value.f[1] = col.g; value.f[2] = col.b; value.f[3] = col.a;
                    break;
                }
                case GearKind::Text:
                    if (!v.is_string()) r.Fail("must be a string");
                    value.text = v.get<std::string>();
                    break;
                case GearKind::Look:
                    // Fields left out of a page get the fixed values below, not the ones the
                    // element was designed with. A page that gives just alpha 0.5 thus also stores
                    // rotation 0, not grayed and touchable.
                    r.Keys(v, {{"alpha", "rotation", "grayed", "touchable"}});
                    value.f[0] = r.Num(v, "alpha", 1);
                    value.f[1] = r.Num(v, "rotation", 0);
                    value.grayed = r.Bool(v, "grayed", false);
                    value.touchable = r.Bool(v, "touchable", true);
                    break;
                default: break;
            }
            d.values.emplace_back(PageIndex(page, *c), std::move(value));
        }
        return d;
    }

    // Works in two steps: the type decides which keys are allowed, then the common properties are
    // read, followed by those of the kind. Gears are resolved here, but relation targets are not,
    // because later siblings have not been read yet.
    ElementDesc ReadElement(const json& e, const std::vector<ControllerDesc>& controllers,
                            const std::vector<const json*>& items) {
        // An initializer_list does not own its strings' array; being static, this one keeps the
        // array alive for all calls, and the copies in the Keys calls below refer to it.
        static const std::initializer_list<const char*> common = {
            "type", "id", "name", "xy", "size", "pivot", "anchor", "scale", "rotation", "alpha", "visible",
            "touchable", "grayed", "sortingOrder", "gears", "relations"};
        // Keys makes the same check, but it can run only once the type is known, and reading the
        // type already needs an object.
        if (!e.is_object()) r.Fail("must be an object");
        if (!e.contains("type")) r.Fail("missing \"type\"");
        ElementDesc d;
        d.kind = r.Enum(e, "type", ObjectKind::Graph, kElementTypes);
        switch (d.kind) {
            case ObjectKind::Graph: r.Keys(e, {common, {"shape", "fill", "lineSize", "lineColor", "corner", "points"}}); break;
            case ObjectKind::Image: r.Keys(e, {common, {"src", "color", "fillMethod", "fillOrigin", "fillClockwise", "fillAmount"}}); break;
            case ObjectKind::Text:
                r.Keys(e, {common, {"text", "font", "fontSize", "color", "align", "valign", "ubb", "singleLine", "autoSize",
                                    "direction", "stroke", "strokeColor", "letterSpacing", "lineSpacing"}});
                break;
            case ObjectKind::Loader:
                r.Keys(e, {common, {"url", "fill", "align", "valign", "material", "color", "fillMethod", "fillOrigin",
                                    "fillClockwise", "fillAmount"}});
                break;
            case ObjectKind::List:
                r.Keys(e, {common, {"defaultItem", "layout", "lineGap", "columnGap", "virtual", "numItems", "selectable"}});
                break;
            // Component is the one kind from kElementTypes without a case of its own, so this
            // branch and the default further down handle component instances.
            default: r.Keys(e, {common, {"src", "title", "icon", "selected", "value", "max"}}); break;
        }
        d.id = r.Str(e, "id", {}, true);
        // An unnamed element takes its id as name. Relations and transition tracks look children
        // up by name, so they can still reach it by its id.
        d.name = r.Str(e, "name", d.id);
        d.xy = r.Pair(e, "xy", {0, 0});
        // Stays unset when the key is absent, so that no size given can be told from a size of 0,
        // 0. The same pattern is used for the other optional fields below.
        if (e.contains("size")) d.size = r.Pair(e, "size", {0, 0});
        d.pivot = r.Pair(e, "pivot", {0, 0});
        d.anchor = r.Bool(e, "anchor", false);
        d.scale = r.Pair(e, "scale", {1, 1});
        d.rotation = r.Num(e, "rotation", 0);
        d.alpha = r.Num(e, "alpha", 1);
        d.visible = r.Bool(e, "visible", true);
        d.touchable = r.Bool(e, "touchable", true);
        d.grayed = r.Bool(e, "grayed", false);
        // The cast drops any fraction: 2.9 becomes 2.
        d.sortingOrder = static_cast<int>(r.Num(e, "sortingOrder", 0));
        switch (d.kind) {
            case ObjectKind::Graph:
                d.shape = r.Enum(e, "shape", ShapeType::Empty, kShapes);
                d.fillColor = r.Col(e, "fill", {1, 1, 1, 1});
                d.lineSize = r.Num(e, "lineSize", 0);
                d.lineColor = r.Col(e, "lineColor", {0, 0, 0, 1});
                d.corner = r.Num(e, "corner", 0);
                if (e.contains("points")) {
                    Reader::Scope s(r, "points");
                    // Six numbers are three points, the least that makes a polygon; 4096 numbers
                    // are 2048 points. The evenness check that follows keeps n[i + 1] inside the
                    // array.
                    auto n = r.Nums(e["points"], 6, 4096);
                    if (n.size() % 2) r.Fail("must hold x, y pairs");
                    for (std::size_t i = 0; i < n.size(); i += 2) d.points.push_back({n[i], n[i + 1]});
                }
                // Nums has already refused short arrays, so an empty list here means the key was
                // absent.
                if (d.shape == ShapeType::Polygon && d.points.empty()) r.Fail("a polygon needs \"points\"");
                break;
            case ObjectKind::Image:
            case ObjectKind::Loader:
                // The two kinds differ in their source and share the colour and fill properties
                // below. An image must have a source; a loader may start with none.
                if (d.kind == ObjectKind::Image) {
                    d.src = Ref(e, "src", PackageItemType::Image, items);
                    if (d.src.empty()) r.Fail("missing \"src\"");
                } else {
                    d.url = r.Str(e, "url");
                    if (!d.url.empty() && d.url.rfind("ui://", 0) != 0) d.url = Ref(e, "url", PackageItemType::Image, items);
                    d.loaderFill = r.Enum(e, "fill", LoaderFill::None, kLoaderFills);
                    d.align = r.Enum(e, "align", AlignType::Left, kAligns);
                    d.valign = r.Enum(e, "valign", VertAlignType::Top, kVAligns);
                    d.material = r.Str(e, "material");
                }
                d.color = r.Col(e, "color", {1, 1, 1, 1});
                d.fillMethod = r.Enum(e, "fillMethod", FillMethod::None, kFillMethods);
                d.fillOrigin = r.Enum(e, "fillOrigin", FillOrigin::Left, kFillOrigins);
                d.fillClockwise = r.Bool(e, "fillClockwise", true);
                d.fillAmount = r.Num(e, "fillAmount", 1);
                break;
            case ObjectKind::Text:
                if (e.contains("text")) d.text = r.Str(e, "text");
                d.font = r.Str(e, "font");
                d.fontSize = r.Num(e, "fontSize", 24);
                d.textColor = r.Col(e, "color", {0, 0, 0, 1});
                d.align = r.Enum(e, "align", AlignType::Left, kAligns);
                d.valign = r.Enum(e, "valign", VertAlignType::Top, kVAligns);
                d.ubb = r.Bool(e, "ubb", false);
                d.singleLine = r.Bool(e, "singleLine", false);
                d.autoSize = r.Enum(e, "autoSize", AutoSizeType::None, kAutoSizes);
                d.direction = r.Enum(e, "direction", TextDirection::Inherit, kDirections);
                d.strokeSize = r.Num(e, "stroke", 0);
                d.strokeColor = r.Col(e, "strokeColor", {0, 0, 0, 1});
                d.letterSpacing = r.Num(e, "letterSpacing", 0);
                d.lineSpacing = r.Num(e, "lineSpacing", 0);
                break;
            case ObjectKind::List:
                d.defaultItem = Ref(e, "defaultItem", PackageItemType::Component, items);
                d.layout = r.Enum(e, "layout", ListLayout::Column, kLayouts);
                d.lineGap = r.Num(e, "lineGap", 0);
                d.columnGap = r.Num(e, "columnGap", 0);
                d.isVirtual = r.Bool(e, "virtual", false);
                {
                    // Every item of a list that is not virtual is built at once.
                    constexpr float kMaxListItems = 10000;
                    const float n = r.Num(e, "numItems", 0);
                    // Written as a negated range test so that NaN fails too, and placed before the
                    // cast because converting a float outside the range of int is undefined. 0, 12
                    // and 10000 pass; -1, 2.5 and 10001 fail. The limit holds for virtual lists as
                    // well.
                    if (!(n >= 0 && n <= kMaxListItems) || n != std::floor(n))
                        r.Fail(fmt::format("\"numItems\" must be a whole number 0-{}", kMaxListItems));
                    d.numItems = static_cast<int>(n);
                }
                d.selectable = r.Bool(e, "selectable", true);
                // Must follow the reading of both fields. A count of 0 needs no item to build
                // from.
                if (d.numItems > 0 && d.defaultItem.empty()) r.Fail("\"numItems\" needs a \"defaultItem\"");
                break;
            default:
                d.src = Ref(e, "src", PackageItemType::Component, items);
                if (d.src.empty()) r.Fail("missing \"src\"");
                // The title shares the field text with text elements. These five stay unset unless
                // the element gives them; as each key has just been found, the defaults passed to
                // the calls are not used.
                if (e.contains("title")) d.text = r.Str(e, "title");
                if (e.contains("icon")) d.icon = r.Str(e, "icon");
                if (e.contains("selected")) d.selected = r.Bool(e, "selected", false);
                if (e.contains("value")) d.value = r.Num(e, "value", 0);
                if (e.contains("max")) d.max = r.Num(e, "max", 100);
                break;
        }
        const json& gears = r.Array(e, "gears");
        for (std::size_t i = 0; i < gears.size(); ++i) {
            Reader::Scope s(r, fmt::format("gears[{}]", i));
            d.gears.push_back(ReadGear(gears[i], controllers));
        }
        const json& relations = r.Array(e, "relations");
        for (std::size_t i = 0; i < relations.size(); ++i) {
            Reader::Scope s(r, fmt::format("relations[{}]", i));
            const json& rel = relations[i];
            r.Keys(rel, {{"target", "types"}});
            RelationDesc rd;
            // Left empty for the parent. Whether a named target exists is checked in
            // ReadComponent, once all children are known.
            rd.target = r.Str(rel, "target");
            const json& types = r.Array(rel, "types");
            Reader::Scope st(r, "types");
            // Covers an absent key too, since Array returns an empty array for it.
            if (types.empty()) r.Fail("needs at least one relation type");
            for (auto& t : types) {
                RelationType type;
                if (!t.is_string() || !ParseRelationType(t.get<std::string>(), type))
                    r.Fail("relation types: width, height, size, left-left, right-right, top-top, bottom-bottom, "
                           "center-center, middle-middle");
                rd.types.push_back(type);
            }
            d.relations.push_back(std::move(rd));
        }
        return d;
    }

    // Needs comp with its children already filled in, because each track's target is looked up
    // there by name. An empty target skips the look-up and means the component itself.
    TransitionDesc ReadTransition(const json& t, const ComponentDesc& comp) {
        r.Keys(t, {{"name", "autoPlay", "times", "delay", "tracks", "labels"}});
        TransitionDesc d;
        d.name = r.Str(t, "name", {}, true);
        d.autoPlay = r.Bool(t, "autoPlay", false);
        d.autoPlayTimes = static_cast<int>(r.Num(t, "times", 1));
        d.autoPlayDelay = r.Num(t, "delay", 0);
        const json& tracks = r.Array(t, "tracks");
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            Reader::Scope s(r, Label("tracks", i, tracks[i], "target"));
            const json& tr = tracks[i];
            r.Keys(tr, {{"target", "prop", "keys"}});
            TrackDesc td;
            td.target = r.Str(tr, "target");
            if (!td.target.empty() &&
                std::none_of(comp.children.begin(), comp.children.end(), [&](auto& c) { return c.name == td.target; })) {
                Reader::Scope st(r, "target");
                r.Fail(fmt::format("no child \"{}\" in this component", td.target));
            }
            // Mandatory because the property decides how each key's value is read; Enum alone
            // would fall back to XY.
            if (!tr.contains("prop")) r.Fail("missing \"prop\"");
            td.prop = r.Enum(tr, "prop", TransitionProp::XY, kProps);
            const json& keys = r.Array(tr, "keys");
            if (keys.empty()) r.Fail("needs at least one key");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                Reader::Scope sk(r, fmt::format("keys[{}]", k));
                const json& key = keys[k];
                r.Keys(key, {{"time", "value", "ease", "tween", "label"}});
                TrackKeyDesc kd;
                kd.time = r.Num(key, "time", 0);
                if (kd.time < 0) r.Fail("\"time\" must not be negative");
                // Equal times are allowed, so keys at 0, 0.5 and 0.5 pass, while 0.5 followed by
                // 0.4 fails. An absent time reads as 0 and therefore passes only while the keys
                // before it are at 0.
                if (!td.keys.empty() && kd.time < td.keys.back().time) r.Fail("keys must be in time order");
                // Fetched before the value scope opens, so a missing value is reported at the key
                // that lacks it.
                const json& v = r.Need(key, "value");
                {
                    Reader::Scope sv(r, "value");
                    // The property fixes the form of the value: two numbers, a colour, a boolean
                    // or, for alpha and rotation, one number. Unused places of the four floats
                    // stay 0.
                    switch (td.prop) {
                        case TransitionProp::XY:
                        case TransitionProp::Size:
                        case TransitionProp::Scale: {
                            auto n = r.Nums(v, 2, 2);
                            kd.value[0] = n[0]; kd.value[1] = n[1];
                            break;
                        }
                        case TransitionProp::Color: {
                            Color c = r.ColorOf(v);
                            kd.value[0] = c.r; kd.value[1] = c.g; kd.value[2] = c.b; kd.value[3] = c.a;
                            break;
                        }
                        case TransitionProp::Visible:
                            if (!v.is_boolean()) r.Fail("must be true or false");
                            // Track values are floats, so visibility is stored as 1 or 0.
                            kd.value[0] = v.get<bool>() ? 1.f : 0.f;
                            break;
                        default:
                            if (!v.is_number()) r.Fail("must be a number");
                            kd.value[0] = v.get<float>();
                            break;
                    }
                }
                std::string ease = r.Str(key, "ease", "Linear");
                bool found = false;
                // Tries every ease from 0 up to InOutBack and compares its exact name. The bound
                // has to move if an ease is added after InOutBack, or that one will be reported as
                // unknown. An absent ease is searched for as "Linear".
                for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e)
                    if (EaseName(static_cast<Ease>(e)) == ease) {
                        kd.ease = static_cast<Ease>(e);
                        found = true;
                    }
                if (!found) {
                    Reader::Scope se(r, "ease");
                    r.Fail(fmt::format("unknown ease \"{}\" (Linear, InQuad, OutQuad, InOutQuad, ... InOutBack)", ease));
                }
                kd.tween = r.Bool(key, "tween", true);
                kd.label = r.Str(key, "label");
                td.keys.push_back(std::move(kd));
            }
            d.tracks.push_back(std::move(td));
        }
        const json& labels = r.Array(t, "labels");
        for (std::size_t i = 0; i < labels.size(); ++i) {
            Reader::Scope s(r, Label("labels", i, labels[i]));
            r.Keys(labels[i], {{"name", "time"}});
            d.labels.emplace_back(r.Str(labels[i], "name", {}, true), r.Num(labels[i], "time", 0));
        }
        return d;
    }

    // The order of the steps matters: controllers first, as the gears of the children need them,
    // then children, then relation targets, then transitions, whose tracks need the children.
    std::shared_ptr<ComponentDesc> ReadComponent(const json& it, const std::vector<const json*>& items) {
        auto d = std::make_shared<ComponentDesc>();
        d->kind = r.Enum(it, "kind", ObjectKind::Component, kComponentKinds);
        d->size = r.Pair(it, "size", {100, 100});
        d->opaque = r.Bool(it, "opaque", true);
        d->clip = r.Bool(it, "clip", false);
        // Read whatever the kind is. Without the block, the defaults of ComponentDesc stay: common
        // mode, no sound of its own and volume 1.
        if (it.contains("button")) {
            Reader::Scope s(r, "button");
            const json& b = it["button"];
            r.Keys(b, {{"mode", "sound", "volume"}});
            d->mode = r.Enum(b, "mode", ButtonMode::Common, kButtonModes);
            d->sound = r.Str(b, "sound");
            d->soundVolume = r.Num(b, "volume", 1);
        }
        if (it.contains("progress")) {
            Reader::Scope s(r, "progress");
            const json& p = it["progress"];
            r.Keys(p, {{"value", "max"}});
            d->value = r.Num(p, "value", 0);
            d->max = r.Num(p, "max", 100);
        }
        const json& controllers = r.Array(it, "controllers");
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            Reader::Scope s(r, Label("controllers", i, controllers[i]));
            const json& c = controllers[i];
            r.Keys(c, {{"name", "pages", "selected"}});
            ControllerDesc cd;
            cd.name = r.Str(c, "name", {}, true);
            const json& pages = r.Array(c, "pages");
            // Also makes the default selection of 0 a valid page.
            if (pages.empty()) r.Fail("needs at least one page");
            for (auto& p : pages) {
                if (!p.is_string()) r.Fail("pages are page names (strings; \"\" for none)");
                cd.pages.push_back(p.get<std::string>());
            }
            cd.selected = static_cast<int>(r.Num(c, "selected", 0));
            // With three pages, 0 to 2 are accepted. The check runs on the value after the cast
            // has dropped any fraction.
            if (cd.selected < 0 || cd.selected >= static_cast<int>(cd.pages.size())) r.Fail("\"selected\" is not a page");
            d->controllers.push_back(std::move(cd));
        }
        const json& children = r.Array(it, "children");
        std::set<std::string> ids;
        for (std::size_t i = 0; i < children.size(); ++i) {
            Reader::Scope s(r, Label("children", i, children[i]));
            ElementDesc e = ReadElement(children[i], d->controllers, items);
            // Ids must be unique within the component, and insert reports a repeated one through
            // second. Names are not checked for this.
            if (!ids.insert(e.id).second) r.Fail(fmt::format("id \"{}\" is used twice in this component", e.id));
            d->children.push_back(std::move(e));
        }
        // A separate pass, because a relation may point to a sibling that comes later in the list.
        for (std::size_t i = 0; i < d->children.size(); ++i) {
            for (auto& rel : d->children[i].relations) {
                if (rel.target.empty()) continue;
                // Compares addresses to leave out the element itself, so a relation to its own
                // name fails unless another child has that name too.
                bool exists = std::any_of(d->children.begin(), d->children.end(),
                                          [&](auto& c) { return c.name == rel.target && &c != &d->children[i]; });
                if (!exists) {
                    // The scope of the first loop is gone, so the step is built again. The index
                    // fits both lists, because each JSON child added exactly one description.
                    Reader::Scope s(r, Label("children", i, children[i]));
                    r.Fail(fmt::format("relation target \"{}\" is not a sibling", rel.target));
                }
            }
        }
        const json& transitions = r.Array(it, "transitions");
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            Reader::Scope s(r, Label("transitions", i, transitions[i]));
            // Hands over the description built so far; by now it holds all children.
            d->transitions.push_back(ReadTransition(transitions[i], *d));
        }
        return d;
    }

    // Fills the package in place. An error part way leaves it half filled, which is harmless
    // because PackageReader::Read then drops it.
    void Read(const json& root) {
        r.Keys(root, {{"id", "name", "items"}});
        // Sets the package's id and the parser's copy together, before any item is read.
        PackageReader::Id(pkg) = pkgId = r.Str(root, "id", {}, true);
        PackageReader::Name(pkg) = r.Str(root, "name", {}, true);
        if (pkgId.empty() || PackageReader::Name(pkg).empty()) r.Fail("\"id\" and \"name\" must not be empty");
        const json& items = r.Array(root, "items");
        // Points into root, which must stay unchanged during the read. The second pass hands the
        // list to Ref for looking up ids.
        std::vector<const json*> all;
        std::set<std::string> ids;
        // First pass: ids, types and names, so that items can refer to later items.
        for (std::size_t i = 0; i < items.size(); ++i) {
            Reader::Scope s(r, Label("items", i, items[i]));
            const json& it = items[i];
            if (!it.is_object()) r.Fail("must be an object");
            std::string id = r.Str(it, "id", {}, true);
            if (id.empty()) r.Fail("\"id\" must not be empty");
            if (!ids.insert(id).second) r.Fail(fmt::format("item id \"{}\" is used twice", id));
            // The numbers carry no meaning; Enum needs a table of pairs, and the call below is
            // made for its check, with the result discarded.
            static constexpr std::pair<const char*, int> kTypes[] = {{"image", 0}, {"font", 1}, {"sound", 2}, {"component", 3}};
            if (!it.contains("type")) r.Fail("missing \"type\"");
            r.Enum(it, "type", 0, kTypes);
            // The result is discarded here too. The check lets the second pass fetch the name
            // directly.
            r.Str(it, "name", {}, true);
            all.push_back(&it);
        }
        // Second pass: every id and type is known by now, so references resolve whatever the order
        // of the items.
        for (std::size_t i = 0; i < items.size(); ++i) {
            Reader::Scope s(r, Label("items", i, items[i]));
            const json& it = items[i];
            auto item = std::make_unique<PackageItem>();
            // Stays valid after the package is returned, since moving a unique_ptr does not move
            // the object it points to.
            item->owner = &pkg;
            item->id = it["id"].get<std::string>();
            item->name = it["name"].get<std::string>();
            std::string type = it["type"].get<std::string>();
            if (type == "image") {
                r.Keys(it, {{"id", "type", "name", "file", "rect", "scale9"}});
                item->type = PackageItemType::Image;
                item->file = r.Str(it, "file", {}, true);
                Reader::Scope sr(r, "rect");
                auto n = r.Nums(r.Need(it, "rect"), 4, 4);
                item->rect = {n[0], n[1], n[2], n[3]};
                if (it.contains("scale9")) {
                    Reader::Scope s9(r, "scale9");
                    auto g = r.Nums(it["scale9"], 4, 4);
                    item->scale9 = Rect{g[0], g[1], g[2], g[3]};
                }
            } else if (type == "font" || type == "sound") {
                r.Keys(it, {{"id", "type", "name", "file", "size"}});
                item->type = type == "font" ? PackageItemType::Font : PackageItemType::Sound;
                item->file = r.Str(it, "file", {}, true);
                item->fontSize = r.Num(it, "size", 24);
            } else {
                // The first pass admits four types, so what is left here is a component.
                r.Keys(it, {{"id", "type", "name", "kind", "size", "opaque", "clip", "button", "progress", "controllers",
                             "children", "transitions"}});
                item->type = PackageItemType::Component;
                item->component = ReadComponent(it, all);
            }
            // The item joins the package only after it has been read in full, and items keep the
            // order of the file.
            PackageReader::Items(pkg).push_back(std::move(item));
        }
    }
};

}  // namespace

// Returns the package, or null with the reason in error. On success error is left as it was, so
// callers should test the pointer. A package that failed part way is destroyed with the local
// unique_ptr and does not reach the caller.
std::unique_ptr<UIPackage> PackageReader::Read(const nlohmann::json& root, std::string& error) {
    auto pkg = std::make_unique<UIPackage>();
    PackageParser parser(*pkg);
    try {
        parser.Read(root);
    } catch (const ReadError& e) {
        error = e.message;
        return nullptr;
    } catch (const std::exception& e) {
        // A value of a type no check expected, or an allocation failure: still this file's error.
        error = e.what();
        return nullptr;
    }
    return pkg;
}

}  // namespace engine::ui
