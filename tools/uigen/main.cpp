// roll_uigen: writes the game's typed UI component classes from UI package files.
//
//   roll_uigen --out DIR --include-prefix game/ui/generated --namespace game
//              [--extend Name=path/to/Header.h] [--require Name.child=kind]... Pkg.json...
//
// For every component item of every package: UI<Name>.h/.cpp, a class deriving from the
// item's kind (GComponent, GButton, GLabel, GProgressBar) with one pointer field per child,
// controller and transition, bound by name in ConstructFromResource. Per package file:
// <Stem>Binder.h/.cpp whose BindAll registers every class as its item's extension.
// The naming rules are in tools/uigen/README.md; tools/uigen/UiGen.cmake computes the
// same file names at configure time, so the two must change together.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A text value of `j` (numbers and booleans as written, like CMake's string(JSON GET)),
// or `fallback` when absent or of another type.
std::string Str(const json& j, const char* key, const std::string& fallback = "") {
    // A missing key, a null and a nested object or array all end in the fallback, so callers can
    // read optional keys without testing for them first.
    auto it = j.find(key);
    if (it == j.end() || it->is_null() || it->is_object() || it->is_array()) return fallback;
    // dump() writes a scalar as JSON text, so a name given as 12 reads as "12" and true reads as
    // "true". Strings take the other branch because dump() would keep their quotes.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// ---- names -------------------------------------------------------------------------------

// Bytes that are not ASCII letters, digits or '_' become '_'; a leading digit gets a '_'
// in front (the same as CMake's MAKE_C_IDENTIFIER).
std::string Identifier(const std::string& s) {
    // Works byte by byte, so a two-byte UTF-8 letter becomes "__". Different names can meet in one
    // result: "a b" and "a-b" both give "a_b", which is why callers keep their own sets of names
    // already taken.
    std::string out;
    // The loop variable is unsigned because isalnum is undefined for negative values; the test
    // against 128 keeps out letters that a locale might add.
    for (unsigned char c : s) out += (std::isalnum(c) && c < 128) || c == '_' ? static_cast<char>(c) : '_';
    // "3Star" becomes "_3Star"; an empty name stays empty.
    if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) out.insert(out.begin(), '_');
    return out;
}

// Names a field may not take: C++ keywords, the public and protected members of the UI
// library's component classes (a field would hide them), and the generated class's own.
const std::set<std::string>& Reserved() {
    // Built once, on the first call. The lookup is case-sensitive and happens after Identifier, so
    // a child called "title" is renamed while "Title" keeps its name.
    static const std::set<std::string> names = {
        // keywords
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
        "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval",
        "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
        "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
        "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
        "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
        "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
        "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
        "wchar_t", "while", "xor", "xor_eq", "final", "override", "import", "module",
        // members of GObject, GComponent, GButton, GLabel, GProgressBar
        "name", "id", "packageItem", "data", "parent", "x", "y", "position", "width", "height", "size",
        "pivot", "pivotAsAnchor", "scaleX", "scaleY", "rotation", "alpha", "visible", "touchable", "grayed",
        "sortingOrder", "internalVisible", "onStage", "text", "icon", "color", "asCom", "asButton", "asLabel",
        "asTextField", "asImage", "asGraph", "asLoader", "asList", "asProgress", "onClick", "onTouchBegin",
        "onTouchEnd", "onRollOver", "onRollOut", "onSizeChanged", "onPositionChanged", "onChanged",
        "relations", "isDisposed", "numChildren", "numControllers", "numTransitions", "opaque",
        "clipChildren", "scroll_", "title", "titleColor", "titleObject", "iconObject", "selected", "mode",
        "sound", "soundVolume", "changeStateOnClick", "value", "max", "min",
        "Center", "Dispose", "Update", "HitTest", "Apply", "AddChild", "AddChildAt", "RemoveChild",
        "RemoveChildAt", "RemoveChildren", "RemoveFromParent", "GetChild", "GetChildAt", "GetChildById",
        "GetChildByPath", "GetChildIndex", "SetChildIndex", "AddController", "GetController",
        "GetControllerAt", "AddTransition", "GetTransition", "GetTransitionAt", "ApplyController",
        "ChildTransform", "DispatchEvent", "ListenerFor", "LocalToParent", "LocalToGlobal",
        "LocalToGlobalTransform", "GlobalToLocal", "AddRelation", "RemoveRelation", "GetGear", "SetGear",
        "HandleControllerChanged", "SetGearVisible", "DrawChildren", "DrawSelf", "CollectDraw",
        "HandleEvent", "HandleSizeChanged", "NotifyPositionChanged", "CaptureBar", "UpdateState",
        // the generated class's own
        "URL", "PackageName", "ComponentName", "ClassName", "CreateInstance", "ConstructFromResource",
    };
    return names;
}

// ---- model -------------------------------------------------------------------------------

struct Field {
    // Child has to stay the first value: BuildFields stores the kind as an int in its set of seen
    // names and looks up required children there with a literal 0.
    enum class Kind { Child, Controller, Transition } kind = Kind::Child;
    std::string name;       // as in the package (what GetChild/GetController/GetTransition take)
    std::string member;     // C++ field name
    std::string type;       // C++ pointer target type
    std::string typedClass; // the child's typed class, when it has one
};

struct Component;

// Has to keep its address and leave doc unchanged once Collect has run, because each of its
// components points back to it and into doc.
struct Package {
    fs::path file;
    std::string stem;  // file name without extension: the binder is <stem>Binder
    std::string id, name;
    bool loaded = false;
    json doc;  // the parsed file; components point into it
    std::vector<Component*> components;
};

// The pointers here own nothing. For a component made from a package, package and item are set
// together; for one known only from --extend both stay null, and the code that builds and writes
// it tests for that.
struct Component {
    Package* package = nullptr;
    std::string itemId, name, kind;  // kind: component | button | label | progressBar
    std::string className;           // the generated class
    std::string registered;          // the class the binder registers (hand-written when extended)
    std::string extendHeader;        // the hand-written class's header, when extended
    const json* item = nullptr;      // null: required by --extend but absent from every package
    std::vector<Field> fields;
};

// Both maps are keyed by the component's name as the package spells it, not by class name, so an
// entry applies to every component of that name in whichever package it appears.
struct Options {
    fs::path out;
    std::string includePrefix = "game/ui/generated";
    std::string ns = "game";
    std::map<std::string, std::string> extend;                               // name -> header
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> require;  // name -> child, kind
    std::vector<fs::path> packages;
};

// An unknown kind falls back to the plain component. BaseHeader must keep the same cases, or a
// generated header would include one class and derive from another.
std::string BaseClass(const std::string& kind) {
    if (kind == "button") return "engine::ui::GButton";
    if (kind == "label") return "engine::ui::GLabel";
    if (kind == "progressBar") return "engine::ui::GProgressBar";
    return "engine::ui::GComponent";
}

std::string BaseHeader(const std::string& kind) {
    if (kind == "button") return "engine/ui/GButton.h";
    if (kind == "label") return "engine/ui/GLabel.h";
    if (kind == "progressBar") return "engine/ui/GProgressBar.h";
    return "engine/ui/GComponent.h";
}

// The engine class of a plain element kind ("text" -> GTextField).
std::string PlainType(const std::string& elementType) {
    // An element type outside this table, or none at all, gives GObject, so the child still gets a
    // field.
    static const std::map<std::string, std::string> types = {
        {"graph", "GGraph"}, {"image", "GImage"}, {"text", "GTextField"}, {"loader", "GLoader"},
        {"list", "GList"},   {"component", "GComponent"}};
    auto it = types.find(elementType);
    return "engine::ui::" + (it != types.end() ? it->second : std::string("GObject"));
}

// Expects a type that starts with "engine::ui::", such as "engine::ui::GList", which gives
// "engine/ui/GList.h". Typed classes must not be passed in; WriteComponent sorts them out first.
std::string HeaderOfType(const std::string& type) {
    const std::string prefix = "engine::ui::";
    return "engine/ui/" + type.substr(prefix.size()) + ".h";
}

// On failure the package stays in the generator's list with loaded false, so its binder files are
// still written, with a BindAll that registers nothing.
bool ReadPackage(Package& p) {
    std::ifstream in(p.file);
    if (!in) {
        std::cerr << "roll_uigen: note: UI package " << p.file.string() << " is missing; " << p.stem
                  << "Binder registers nothing\n";
        return false;
    }
    // The last argument turns exceptions off: a syntax error yields a discarded value, which is
    // then handled the same way as a root that is not an object.
    p.doc = json::parse(in, nullptr, false);
    if (p.doc.is_discarded() || !p.doc.is_object()) {
        std::cerr << "roll_uigen: warning: " << p.file.string() << " is not valid JSON; " << p.stem
                  << "Binder registers nothing\n";
        return false;
    }
    p.id = Str(p.doc, "id", "");
    // The name falls back to the stem, so a package that gives no name raises no warning below.
    p.name = Str(p.doc, "name", p.stem);
    if (p.name != p.stem)
        std::cerr << "roll_uigen: warning: " << p.file.string() << " names its package \"" << p.name
                  << "\"; the binder follows the file name\n";
    p.loaded = true;
    return true;
}

// ---- writing -----------------------------------------------------------------------------

void WriteIfChanged(const fs::path& file, const std::string& text) {
    // Reading and writing both use binary mode, so the comparison sees the exact bytes and no
    // newline translation can make equal text look different.
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text) return;  // unchanged: keep the time stamp, nothing recompiles
    }
    // Creating a folder that exists already is no error. The temporary stream is flushed and
    // closed at the end of its statement.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Makes a C++ string literal out of a package text: a"b comes out as "a\"b". Other bytes,
// including UTF-8 ones, pass through as they are.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Turns the options into files in stages: Collect reads the packages and names the classes,
// BuildFields gives each component its fields, and the two Write methods only read what is there
// by then. Run keeps that order.
struct Generator {
    Options opt;
    // Held by unique_ptr so that the objects stay put while the vectors grow; Component::package,
    // Package::components and byUrl keep raw pointers to them.
    std::vector<std::unique_ptr<Package>> packages;
    std::vector<std::unique_ptr<Component>> components;
    // Complete only after Collect has gone through every package. When two items produce the same
    // key, the later one replaces the earlier.
    std::map<std::string, Component*> byUrl;  // "ui://<id><item id>" and "ui://<name>/<item name>"
    // Shared by all packages, since their classes end up in one namespace and one output folder.
    std::set<std::string> usedClasses;

    std::string Include(const std::string& cls) const { return opt.includePrefix + "/" + cls + ".h"; }

    // Class name: UI + name; taken already (by an earlier package): UI + stem + _ + name;
    // taken again: the component is skipped.
    std::optional<std::string> ClassFor(const Package& p, const std::string& name) {
        // With a component "Shop" in Main.json the candidates are "UIShop" and then "UIMain_Shop".
        // If "Shop" is extended they are "UIShopBase" and "UIMain_ShopBase".
        const bool extended = opt.extend.count(name) > 0;
        for (std::string cls : {"UI" + Identifier(name), "UI" + Identifier(p.stem) + "_" + Identifier(name)}) {
            // The suffix goes on before the name is claimed, which leaves the plain name to the
            // hand-written class.
            if (extended) cls += "Base";
            // insert both tests and claims the name, so a candidate that is returned cannot be
            // handed out again.
            if (usedClasses.insert(cls).second) return cls;
        }
        return std::nullopt;
    }

    void Collect() {
        // The order of the command line is kept, and it decides which package gets the short class
        // name when two have a component of the same name.
        for (const fs::path& file : opt.packages) {
            auto p = std::make_unique<Package>();
            p->file = file;
            p->stem = file.stem().string();
            packages.push_back(std::move(p));
        }
        for (auto& p : packages) {
            // An unreadable package is passed over here but not removed, because WriteBinder still
            // needs it.
            if (!ReadPackage(*p)) continue;
            const json& doc = p->doc;
            // contains() has to come first: operator[] on a const json object is undefined for a
            // key that is absent.
            const json* items = doc.contains("items") && doc["items"].is_array() ? &doc["items"] : nullptr;
            if (!items) continue;
            for (const json& item : *items) {
                if (!item.is_object() || Str(item, "type", "") != "component") continue;
                const std::string name = Str(item, "name", "");
                if (name.empty()) continue;
                std::optional<std::string> cls = ClassFor(*p, name);
                // Happens when both candidates are taken, as with a third "Shop" in the same
                // package. The skipped item never enters byUrl, so a child that refers to it by
                // its own id gets a plain GComponent field.
                if (!cls) {
                    std::cerr << "roll_uigen: warning: " << p->file.string() << ": component \"" << name
                              << "\" has no free class name; skipped\n";
                    continue;
                }
                auto c = std::make_unique<Component>();
                c->package = p.get();
                c->itemId = Str(item, "id", "");
                c->name = name;
                c->kind = Str(item, "kind", "component");
                c->className = *cls;
                // Points into the package's doc, which lives as long as the package does;
                // BuildFields reads the children from it later.
                c->item = &item;
                // Needs name and className to be set, since it looks up the one and shortens the
                // other.
                Extend(*c);
                byUrl["ui://" + p->id + c->itemId] = c.get();
                byUrl["ui://" + p->name + "/" + name] = c.get();
                p->components.push_back(c.get());
                // The move comes last because it empties c, whose address the lines above still
                // need.
                components.push_back(std::move(c));
            }
        }
        // Extended components that no package has still get their base class (with the
        // required fields), so the hand-written class builds; nothing registers it.
        for (const auto& [name, header] : opt.extend) {
            // name is a structured binding, which a lambda could not capture directly before
            // C++20; the init capture gives it an ordinary reference.
            bool found = std::any_of(components.begin(), components.end(),
                                     [&name = name](const auto& c) { return c->name == name && !c->extendHeader.empty(); });
            if (found) continue;
            // package and item stay null. That makes BuildFields use only the --require entries
            // and keeps the class out of every binder.
            auto c = std::make_unique<Component>();
            c->name = name;
            c->kind = "component";
            // The same form ClassFor tries first for an extended name, so "Shop" gives
            // "UIShopBase" and the hand-written "UIShop" finds its base whether or not a package
            // has the item.
            c->className = "UI" + Identifier(name) + "Base";
            usedClasses.insert(c->className);
            Extend(*c);
            std::cerr << "roll_uigen: note: component \"" << name << "\" is in no package; " << c->registered
                      << " is not registered\n";
            components.push_back(std::move(c));
        }
    }

    void Extend(Component& c) const {
        // Decides which class the rest of the program sees in `registered`: the generated one, or
        // the hand-written one that builds on it.
        auto it = opt.extend.find(c.name);
        if (it == opt.extend.end()) {
            c.registered = c.className;
            return;
        }
        c.extendHeader = it->second;
        // The 4 is the length of "Base", which Collect and ClassFor append to names found in
        // opt.extend: "UIShopBase" becomes "UIShop".
        c.registered = c.className.substr(0, c.className.size() - 4);  // without "Base"
    }

    Component* Resolve(const Package& p, const std::string& src) const {
        std::string url = src.rfind("ui://", 0) == 0 ? src : "ui://" + p.id + src;
        auto it = byUrl.find(url);
        // Null means that no typed class exists for the source; the caller then keeps the plain
        // engine type.
        return it != byUrl.end() ? it->second : nullptr;
    }

    // Fields in order: children, controllers, transitions. A name already bound (GetChild
    // finds the first child of a name) gets no second field; a C++ name taken by another
    // field gets _2, _3...; a reserved one gets a trailing '_'.
    void BuildFields(Component& c) {
        // Holds C++ names across all three kinds, because they become fields of one class.
        std::set<std::string> members;
        // Holds package names per kind, so a child and a controller may share a name and both get
        // a field.
        std::set<std::pair<int, std::string>> seen;
        auto add = [&](Field f) {
            // The empty test comes first so that an empty name is dropped silently and never
            // enters the set.
            if (f.name.empty() || !seen.insert({static_cast<int>(f.kind), f.name}).second) {
                if (!f.name.empty())
                    std::cerr << "roll_uigen: note: " << c.name << ": a second \"" << f.name
                              << "\" gets no field (the first one is bound)\n";
                return;
            }
            std::string base = Identifier(f.name);
            if (Reserved().count(base)) base += '_';
            std::string member = base;
            // The number is added to base and not to the last attempt: a child and a controller
            // "c1" become c1 and c1_2, and a transition "c1" becomes c1_3, not c1_2_3. A number
            // that a real name uses already is stepped over.
            for (int n = 2; !members.insert(member).second; ++n) member = base + "_" + std::to_string(n);
            f.member = member;
            c.fields.push_back(std::move(f));
        };
        if (c.item) {
            const json& item = *c.item;
            if (item.contains("children") && item["children"].is_array())
                for (const json& e : item["children"]) {
                    if (!e.is_object()) continue;
                    Field f;
                    // An element without a name goes by its id. A name that is present but empty
                    // does not fall back; add drops it.
                    f.name = Str(e, "name", Str(e, "id", ""));
                    const std::string type = Str(e, "type", "");
                    f.type = PlainType(type);
                    if (type == "component") {
                        // The package can be dereferenced because a component with an item always
                        // has one. The target may belong to a later package, which is why Collect
                        // must have finished.
                        if (Component* target = Resolve(*c.package, Str(e, "src", ""))) {
                            // Uses the registered class, so a child of an extended component is
                            // typed as the hand-written UIShop and not as UIShopBase.
                            f.typedClass = target->registered;
                            f.type = target->registered;
                        }
                    }
                    add(std::move(f));
                }
            // Controllers follow the children, so when both want the same C++ name the child keeps
            // the plain one.
            if (item.contains("controllers") && item["controllers"].is_array())
                for (const json& e : item["controllers"])
                    if (e.is_object()) add({Field::Kind::Controller, Str(e, "name", ""), "", "engine::ui::Controller", ""});
            if (item.contains("transitions") && item["transitions"].is_array())
                for (const json& e : item["transitions"])
                    if (e.is_object()) add({Field::Kind::Transition, Str(e, "name", ""), "", "engine::ui::Transition", ""});
        }
        // Runs for packaged components too, but a child the package has already keeps the type
        // found there. The kind goes through PlainType: "text" gives GTextField and an unlisted
        // word gives GObject.
        auto req = opt.require.find(c.name);
        if (req != opt.require.end())
            for (const auto& [child, kind] : req->second)
                if (!seen.count({0, child})) add({Field::Kind::Child, child, "", PlainType(kind), ""});
    }

    std::string Where(const Component& c) const {
        if (!c.package) return "no UI package (required by the game's own class)";
        return "component \"" + c.name + "\" of the UI package \"" + c.package->name + "\" (" + c.package->file.filename().string() + ")";
    }

    void WriteComponent(const Component& c) const {
        const std::string base = BaseClass(c.kind);
        // Sets make the includes sorted and free of repeats, so the same input gives the same
        // bytes and WriteIfChanged can leave the file alone.
        std::set<std::string> headers = {"memory", "string_view"};
        std::set<std::string> engineHeaders = {BaseHeader(c.kind)};
        // Typed child classes are kept apart from the engine headers: they are forward-declared
        // above the class and their headers are included only below it.
        std::set<std::string> typed;
        for (const Field& f : c.fields) {
            if (!f.typedClass.empty()) typed.insert(f.typedClass);
            else engineHeaders.insert(HeaderOfType(f.type));
        }
        std::ostringstream h;
        h << "#pragma once\n// " << c.className << ": typed fields of the " << Where(c) << ".\n"
          << "// Generated by roll_uigen from the package file; edit the package, not this file.\n";
        for (const auto& s : headers) h << "#include <" << s << ">\n";
        h << "\n";
        for (const auto& s : engineHeaders) h << "#include \"" << s << "\"\n";
        h << "\nnamespace " << opt.ns << " {\n\n";
        // A pointer field needs no more than a declaration, so two components whose typed fields
        // point at each other still compile.
        for (const auto& t : typed) h << "class " << t << ";\n";
        if (!typed.empty()) h << "\n";
        if (!c.extendHeader.empty()) h << "class " << c.registered << ";\n\n";
        h << "class " << c.className << " : public " << base << " {\npublic:\n";
        // The ids are joined without a separator, exactly as in the first byUrl key, and the
        // binder registers the class under this constant.
        const std::string url = c.package ? "ui://" + c.package->id + c.itemId : "";
        // ClassName carries the registered class, which for an extended component differs from the
        // class being written: UIShop inside UIShopBase.
        h << "    static constexpr std::string_view URL = " << Quote(url) << ";\n"
          << "    static constexpr std::string_view PackageName = " << Quote(c.package ? c.package->name : "") << ";\n"
          << "    static constexpr std::string_view ComponentName = " << Quote(c.name) << ";\n"
          << "    static constexpr std::string_view ClassName = " << Quote(c.registered) << ";\n\n";
        for (const Field& f : c.fields) {
            const char* what = f.kind == Field::Kind::Child ? "child" : f.kind == Field::Kind::Controller ? "controller" : "transition";
            h << "    " << f.type << "* " << f.member << " = nullptr;  // " << what << " " << Quote(f.name) << "\n";
        }
        if (!c.fields.empty()) h << "\n";
        // An extended component gets no factory, since the object to create is of the hand-written
        // class. The .cpp part below tests the same condition; the two must agree, or the function
        // would be declared without a definition.
        if (c.extendHeader.empty())
            h << "    // A new " << c.name << " from its package, or null (logged when it is not of this class).\n"
              << "    static std::unique_ptr<" << c.className << "> CreateInstance();\n";
        h << "    // Binds the fields by name once the children are built; a missing child leaves its\n"
          << "    // field null, one of another class is logged as an error and left null.\n"
          << "    void ConstructFromResource() override;\n};\n\n}  // namespace " << opt.ns << "\n";
        for (const auto& t : typed) h << "\n#include \"" << IncludeOfRegistered(t) << "\"";
        if (!typed.empty()) h << "\n";
        WriteIfChanged(opt.out / (c.className + ".h"), h.str());

        std::ostringstream s;
        s << "// Generated by roll_uigen; see " << c.className << ".h.\n"
          << "#include \"" << Include(c.className) << "\"\n\n"
          << "#include \"game/ui/TypedComponent.h\"\n";
        if (!c.extendHeader.empty()) s << "#include \"" << c.extendHeader << "\"\n";
        s << "\nnamespace " << opt.ns << " {\n\n";
        if (c.extendHeader.empty())
            s << "std::unique_ptr<" << c.className << "> " << c.className << "::CreateInstance() {\n"
              << "    return CreateTypedInstance<" << c.className << ">();\n}\n\n";
        // The base runs first, because the fields can be bound only once it has built the
        // children.
        s << "void " << c.className << "::ConstructFromResource() {\n"
          << "    " << base << "::ConstructFromResource();\n";
        for (const Field& f : c.fields) {
            switch (f.kind) {
                case Field::Kind::Child:
                    // The 12 is the length of "engine::ui::", so "engine::ui::GList" is passed as
                    // "GList"; a typed class has no such prefix and is passed whole.
                    s << "    BindChild(*this, ClassName, " << Quote(f.name) << ", " << Quote(f.typedClass.empty() ? f.type.substr(12) : f.type)
                      << ", " << f.member << ");\n";
                    break;
                case Field::Kind::Controller:
                    s << "    " << f.member << " = GetController(" << Quote(f.name) << ");\n";
                    break;
                case Field::Kind::Transition:
                    s << "    " << f.member << " = GetTransition(" << Quote(f.name) << ");\n";
                    break;
            }
        }
        s << "}\n\n}  // namespace " << opt.ns << "\n";
        WriteIfChanged(opt.out / (c.className + ".cpp"), s.str());
    }

    // The header is not always named after the class: an extended UIShop lives in the header given
    // to --extend, any other class in its own generated one. Searches all components, so Collect
    // must be done.
    std::string IncludeOfRegistered(const std::string& registered) const {
        for (const auto& c : components)
            if (c->registered == registered) return c->extendHeader.empty() ? Include(c->className) : c->extendHeader;
        return Include(registered);
    }

    void WriteBinder(const Package& p) const {
        // Follows the file name and not the package's own name, because the build computes the
        // binder's file names before any package is read.
        const std::string binder = Identifier(p.stem) + "Binder";
        std::ostringstream h;
        h << "#pragma once\n// " << binder << ": makes the UI library build the typed classes of the package \""
          << p.stem << "\".\n// Generated by roll_uigen from " << p.file.filename().string() << ".\n\n"
          << "namespace " << opt.ns << " {\n\nstruct " << binder << " {\n"
          << "    // Registers every typed class of the package as its item's extension; run it\n"
          << "    // after adding the package and before building its components. Harmless twice.\n"
          << "    static void BindAll();\n};\n\n}  // namespace " << opt.ns << "\n";
        WriteIfChanged(opt.out / (binder + ".h"), h.str());

        std::ostringstream s;
        s << "// Generated by roll_uigen; see " << binder << ".h.\n"
          << "#include \"" << Include(binder) << "\"\n\n#include <memory>\n\n"
          << "#include \"engine/ui/UIObjectFactory.h\"\n";
        // make_unique in BindAll needs the complete registered class, so an extended component
        // brings in its hand-written header.
        for (const Component* c : p.components)
            s << "#include \"" << (c->extendHeader.empty() ? Include(c->className) : c->extendHeader) << "\"\n";
        s << "\nnamespace " << opt.ns << " {\n\nvoid " << binder << "::BindAll() {\n";
        // BindAll is written even when it is empty, so code that calls it compiles with or without
        // the package.
        if (p.components.empty()) s << "    // " << (p.loaded ? "the package has no components" : "the package file was missing or unreadable") << "\n";
        for (const Component* c : p.components)
            s << "    engine::ui::UIObjectFactory::SetPackageItemExtension(" << c->className << "::URL, [] { return std::make_unique<"
              << c->registered << ">(); });\n";
        s << "}\n\n}  // namespace " << opt.ns << "\n";
        WriteIfChanged(opt.out / (binder + ".cpp"), s.str());
    }

    // Each loop finishes for all components before the next starts: fields may refer to a
    // component of any package, and the writers look up headers across the whole list.
    void Run() {
        Collect();
        for (auto& c : components) BuildFields(*c);
        for (auto& c : components) WriteComponent(*c);
        for (auto& p : packages) WriteBinder(*p);
    }
};

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i on, so the loop does not read the value as an argument of its own. A missing
        // value comes back empty, which the checks for --out, --extend and --require turn into a
        // usage error.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--out") opt.out = next();
        else if (a == "--include-prefix") opt.includePrefix = next();
        else if (a == "--namespace") opt.ns = next();
        else if (a == "--extend") {
            std::string v = next();
            auto eq = v.find('=');
            if (eq == std::string::npos) return false;
            // Splits at the first '='. A repeated name replaces the earlier header, unlike
            // --require, which collects its entries.
            opt.extend[v.substr(0, eq)] = v.substr(eq + 1);
        } else if (a == "--require") {
            std::string v = next();
            // In "Shop.title=text" the dot is at 4 and the '=' at 10, which gives component
            // "Shop", child "title" and kind "text". Only the first dot splits, so a child name
            // may contain dots itself.
            auto dot = v.find('.'), eq = v.find('=');
            if (dot == std::string::npos || eq == std::string::npos || eq < dot) return false;
            opt.require[v.substr(0, dot)].emplace_back(v.substr(dot + 1, eq - dot - 1), v.substr(eq + 1));
        } else if (a.rfind("--", 0) == 0) return false;
        else opt.packages.emplace_back(a);
    }
    // Only --out is mandatory. With no package at all, the base classes of --extend are still
    // written.
    return !opt.out.empty();
}

}  // namespace

// Returns 2 for a bad command line. Missing or unreadable packages only print a note or warning
// and still end in 0, so a build can go on without them.
int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::cerr << "usage: roll_uigen --out DIR [--include-prefix P] [--namespace NS] [--extend Name=Header.h]\n"
                     "                  [--require Name.child=kind] Package.json...\n";
        return 2;
    }
    Generator g;
    g.opt = std::move(opt);
    g.Run();
    return 0;
}
