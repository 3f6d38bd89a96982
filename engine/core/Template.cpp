/*
 * Turns the JSON of a template or scene file into a tree of TemplateNodes, or into null with the
 * reasons logged. Parse and ParseScene each run a one-use TemplateParser inside Guarded; it walks
 * the objects recursively, copies in nested templates obtained through the loader, and collects
 * errors instead of stopping at the first. Component references wait in local_ until the tree is
 * complete, then Finish resolves them and runs TemplateBuilder::Check. Parsers for nested files on
 * the same thread share loadingStack, which is how a cycle across files is noticed.
 */
#include "engine/core/Template.h"

#include <array>
#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateBuilder.h"
#include "engine/core/TemplateSource.h"

namespace engine {
namespace {

// Resource paths of the templates being parsed right now, innermost last (cycle check).
thread_local std::vector<std::string> loadingStack;

bool IsComment(std::string_view key) { return !key.empty() && key.front() == '_'; }

}  // namespace

// Turns one file's JSON into TemplateNodes, collecting every problem found.
class TemplateParser {
public:
    // The registry and loader are kept by reference and must outlive the parser. One parser serves
    // one file: errors_, local_ and deepest_ are not cleared between parses.
    TemplateParser(std::string file, const ComponentRegistry& registry, const Template::Loader& loader)
        : file_(std::move(file)), registry_(registry), loader_(loader) {}

    std::shared_ptr<const Template> ParseTemplate(const nlohmann::json& json) {
        auto t = std::make_shared<Template>();
        t->file_ = file_;
        if (!json.is_object()) {
            Error("", fmt::format("expects one object at the top, got {}", field::Describe(json)));
            return Finish(t);
        }
        t->roots_.emplace_back();
        ParseNode(json, t->roots_.back(), NodeLabel(json, "(root)"), {0}, 0);
        return Finish(t);
    }

    std::shared_ptr<const Template> ParseScene(const nlohmann::json& json) {
        auto t = std::make_shared<Template>();
        t->file_ = file_;
        t->isScene_ = true;
        scene_ = true;
        if (!json.is_object()) {
            Error("", fmt::format("expects one object at the top, got {}", field::Describe(json)));
            return Finish(t);
        }
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() != "objects" && it.key() != "settings" && !IsComment(it.key())) {
                Error("", fmt::format("unknown key \"{}\" (a scene has \"objects\" and \"settings\")", it.key()));
            }
        }
        if (auto s = json.find("settings"); s != json.end()) {
            if (s->is_object()) {
                t->settings_ = *s;
            } else {
                Error("", fmt::format("\"settings\" expects an object, got {}", field::Describe(*s)));
            }
        }
        auto objects = json.find("objects");
        if (objects == json.end() || !objects->is_array()) {
            Error("", "\"objects\" expects an array of object trees");
            return Finish(t);
        }
        // Sized once up front, so objects[i] in the file is roots_[i] even after a rejected entry,
        // and the root being filled does not move.
        t->roots_.resize(objects->size());
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const nlohmann::json& node = (*objects)[i];
            const std::string label = NodeLabel(node, fmt::format("objects[{}]", i));
            if (!node.is_object()) {
                Error(label, fmt::format("expects an object, got {}", field::Describe(node)));
                continue;
            }
            ParseNode(node, t->roots_[i], label, {i}, 0);
        }
        return Finish(t);
    }

private:
    // Remembers a component that has references by indexes, not pointers, because the child and
    // component vectors still grow while parsing and may move their elements.
    struct LocalRefs {
        std::vector<std::size_t> node;  // index path of the node from the file's roots
        std::size_t component;
        int depth;                      // levels below the file root
    };

    static std::string NodeLabel(const nlohmann::json& node, std::string fallback) {
        if (node.is_object()) {
            auto n = node.find("name");
            if (n != node.end() && n->is_string()) return n->get<std::string>();
        }
        return fallback;
    }

    void Error(const std::string& where, const std::string& problem) {
        errors_.push_back(where.empty() ? fmt::format("{}: {}", file_, problem)
                                        : fmt::format("{}: {}: {}", file_, where, problem));
    }

    // A missing key leaves out as it was, so the default or the value copied from a nested
    // template stays. A value that cannot be read is recorded and parsing goes on.
    template <class V>
    void ReadProperty(const nlohmann::json& node, const char* key, V& out, const std::string& where) {
        auto it = node.find(key);
        if (it == node.end()) return;
        std::string problem;
        if (!field::ReadValue(*it, out, problem)) Error(where, fmt::format("\"{}\" {}", key, problem));
    }

    // `index` is the node's index path from the file's top (roots for scenes), `depth` its
    // depth below the file's root.
    void ParseNode(const nlohmann::json& j, TemplateNode& out, const std::string& where,
                   std::vector<std::size_t> index, int depth) {
        deepest_ = std::max(deepest_, depth);
        static constexpr std::array<std::string_view, 10> kKeys = {
            "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsComment(it.key())) continue;
            if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end()) {
                Error(where, fmt::format("unknown key \"{}\"", it.key()));
            }
        }
        // Handled before the other keys, wherever it stands in the file, because Nested assigns
        // the whole node and would wipe anything already read into it.
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                Error(where, fmt::format("\"template\" expects a resource path, got {}", field::Describe(*t)));
            } else {
                Nested(t->get<std::string>(), out, where, depth);
            }
        }
        ReadProperty(j, "name", out.name, where);
        ReadProperty(j, "tag", out.tag, where);
        if (auto l = j.find("layer"); l != j.end()) {
            int layer = 0;
            if (!field::Codec<int>::Read(*l, layer) || layer < 0 || layer > 31) {
                Error(where, fmt::format("\"layer\" expects an integer 0-31, got {}", field::Describe(*l)));
            } else {
                out.layer = layer;
            }
        }
        ReadProperty(j, "active", out.active, where);
        ReadProperty(j, "position", out.position, where);
        ReadProperty(j, "rotation", out.rotation, where);
        ReadProperty(j, "scale", out.scale, where);

        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array()) {
                Error(where, fmt::format("\"components\" expects an array, got {}", field::Describe(*cs)));
            } else {
                for (std::size_t i = 0; i < cs->size(); ++i) {
                    // Components added to a nested template come after its own ones.
                    const std::size_t slot = out.components.size();
                    out.components.emplace_back();
                    if (ParseComponent((*cs)[i], out.components.back(), fmt::format("{}/components[{}]", where, i))) {
                        // Only components written in this file are recorded. Those copied from a
                        // nested template had their references resolved when that file was parsed.
                        if (!out.components.back().refs.empty()) local_.push_back({index, slot, depth});
                    }
                }
            }
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) {
                Error(where, fmt::format("\"children\" expects an array, got {}", field::Describe(*ch)));
            } else {
                // Depth counts from 0, so if the limit were 4, an object at depth 3 would be on
                // the fourth level and could have no children. The test also bounds the recursion
                // of ParseNode.
                if (!ch->empty() && depth + 1 >= Template::kMaxDepth) {
                    TooDeep(where);
                    return;
                }
                for (std::size_t i = 0; i < ch->size(); ++i) {
                    const nlohmann::json& c = (*ch)[i];
                    const std::string label = where + "/" + NodeLabel(c, fmt::format("children[{}]", i));
                    if (!c.is_object()) {
                        Error(label, fmt::format("expects an object, got {}", field::Describe(c)));
                        continue;
                    }
                    // Children of a nested template come first: if it brought two, the first child
                    // written here gets index 2. The index path must use this slot, not i.
                    const std::size_t slot = out.children.size();
                    out.children.emplace_back();
                    std::vector<std::size_t> childIndex = index;
                    childIndex.push_back(slot);
                    ParseNode(c, out.children.back(), label, std::move(childIndex), depth + 1);
                }
            }
        }
    }

    // One error for the whole file: every branch past the limit would say the same.
    void TooDeep(const std::string& where) {
        if (tooDeep_) return;
        tooDeep_ = true;
        Error(where, fmt::format("objects nest more than {} levels deep (the most a template or scene may have)",
                                 Template::kMaxDepth));
    }

    void Nested(const std::string& path, TemplateNode& out, const std::string& where, int depth) {
        // The file at the top of the parse is not on the stack itself. If a includes b and b
        // includes a, the stack holds b, a when b comes up again, and the error is raised there.
        if (std::find(loadingStack.begin(), loadingStack.end(), path) != loadingStack.end()) {
            Error(where, fmt::format("template \"{}\" includes itself", path));
            return;
        }
        // The object depth alone would not stop a long chain of templates whose roots are each
        // just another template, since such a chain adds no levels.
        if (loadingStack.size() >= static_cast<std::size_t>(Template::kMaxDepth)) {
            Error(where, fmt::format("template \"{}\": templates include each other more than {} deep", path,
                                     Template::kMaxDepth));
            return;
        }
        // The path is on the stack only while the loader runs, so using the same template twice
        // side by side is no cycle. If the loader throws, the pop is skipped and Guarded restores
        // the stack.
        loadingStack.push_back(path);
        std::shared_ptr<const Template> nested = loader_ ? loader_(path) : Template::Load(path);
        loadingStack.pop_back();
        if (!nested) {
            Error(where, fmt::format("template \"{}\" could not be loaded", path));
            return;
        }
        if (nested->isScene()) {
            Error(where, fmt::format("\"{}\" is a scene, not a template", path));
            return;
        }
        // A nested height of 3 at depth 2 fills depths 2, 3 and 4, so deepest_ becomes at least 4
        // and the limit must be at least 5.
        if (depth + nested->height() > Template::kMaxDepth) {
            TooDeep(where);
            return;
        }
        deepest_ = std::max(deepest_, depth + nested->height() - 1);
        out = nested->root();  // the keys of this node override it
    }

    // Returns false only after recording an error, and goes on past a bad field so that one run
    // reports the others too.
    bool ParseComponent(const nlohmann::json& j, TemplateComponent& out, const std::string& where) {
        if (!j.is_object()) {
            Error(where, fmt::format("expects an object with a \"type\", got {}", field::Describe(j)));
            return false;
        }
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) {
            Error(where, "missing \"type\" (the registered name of the component)");
            return false;
        }
        out.type = type->get<std::string>();
        const std::string label = fmt::format("{} ({})", where, out.type);
        out.where = fmt::format("{}: {}", file_, label);
        const ComponentType* info = registry_.Find(out.type);
        if (!info) {
            Error(label, fmt::format("unknown component type \"{}\"", out.type));
            return false;
        }
        bool ok = true;
        out.fields = nlohmann::json::object();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || IsComment(key)) continue;
            if (key == "enabled") {
                if (!it->is_boolean()) {
                    Error(label, fmt::format("\"enabled\" expects true or false, got {}", field::Describe(*it)));
                    ok = false;
                } else {
                    out.enabled = it->get<bool>();
                }
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f) {
                Error(label, fmt::format("unknown field \"{}\"", key));
                ok = false;
                continue;
            }
            std::string problem;
            // No TemplateRef is recorded for a null, while a null in a Value field still goes to
            // the reader.
            if (f->kind != FieldInfo::Kind::Value && it->is_null()) continue;  // an empty reference
            // A trial read into the type's scratch storage, to check the value; what the template
            // keeps is the JSON itself or the reference paths.
            if (!f->read(info->Scratch(), *it, problem)) {
                Error(label, fmt::format("field \"{}\" {}", key, problem));
                ok = false;
                continue;
            }
            if (f->kind == FieldInfo::Kind::Value) {
                out.fields[key] = *it;
            } else {
                TemplateRef ref;
                ref.field = key;
                // Taken from the field's kind, not from how the JSON is written. A bare string
                // becomes a list of one path.
                ref.list = f->kind == FieldInfo::Kind::RefList;
                if (it->is_string()) {
                    ref.paths.push_back(it->get<std::string>());
                } else {
                    for (const auto& p : *it) ref.paths.push_back(p.get<std::string>());
                }
                out.refs.push_back(std::move(ref));
            }
        }
        return ok;
    }

    // Ref paths of this file's components become child-index paths from their scope.
    void ResolveRefs(Template& t) {
        // An index path {0, 2, 1} leads to roots_[0], its child 2 and that one's child 1. Finish
        // calls this only when no error was recorded, so each recorded slot exists.
        for (const LocalRefs& lr : local_) {
            TemplateNode* node = &t.roots_[lr.node[0]];
            for (std::size_t k = 1; k < lr.node.size(); ++k) node = &node->children[lr.node[k]];
            TemplateComponent& c = node->components[lr.component];
            // The stored text already starts with the file name, which Error adds again: for
            // "a.json" the cut is 8 characters, the name plus ": ".
            const std::string label = c.where.substr(file_.size() + 2);
            for (TemplateRef& ref : c.refs) {
                // The number of levels to climb from the component's object to the root of its own
                // file, so targets still hold when the template is nested deeper elsewhere. Scenes
                // use -1, as their targets start from the list of roots.
                ref.scopeUp = scene_ ? -1 : lr.depth;
                ref.targets.clear();
                for (const std::string& path : ref.paths) {
                    std::vector<std::size_t> target;
                    if (!FindPath(t, path, target)) {
                        Error(label, fmt::format("field \"{}\": no object at \"{}\"", ref.field, path));
                    }
                    ref.targets.push_back(std::move(target));
                }
            }
        }
    }

    // In a template, "Arm/Hand" starts among the root's children; with Arm as child 1 and Hand as
    // its child 0, out becomes {1, 0}. In a scene the first name is looked up among the roots. Of
    // siblings with the same name the first is taken.
    bool FindPath(const Template& t, std::string_view path, std::vector<std::size_t>& out) const {
        const TemplateNode* node = nullptr;
        bool first = true;
        if (!scene_) node = &t.roots_[0];
        // "." or an empty path means the template's root, giving an empty index path; a scene has
        // no single root, so there it fails.
        if (path == "." || path.empty()) return !scene_;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            const std::vector<TemplateNode>& list = (scene_ && first) ? t.roots_ : node->children;
            first = false;
            auto it = std::find_if(list.begin(), list.end(), [part](const TemplateNode& n) { return n.name == part; });
            if (it == list.end()) return false;
            out.push_back(static_cast<std::size_t>(it - list.begin()));
            node = &*it;
        }
        return true;
    }

    // Each stage runs only when the earlier ones left no error: resolving needs a complete tree,
    // and Check gets one with its targets filled in. A single error from any stage makes the whole
    // file null.
    std::shared_ptr<const Template> Finish(std::shared_ptr<Template> t) {
        t->height_ = deepest_ + 1;
        if (errors_.empty()) ResolveRefs(*t);
        if (errors_.empty()) TemplateBuilder::Check(*t, registry_, errors_);
        if (!errors_.empty()) {
            for (const std::string& e : errors_) Log::Error(e);
            return nullptr;
        }
        return t;
    }

    std::string file_;
    const ComponentRegistry& registry_;
    const Template::Loader& loader_;
    bool scene_ = false;
    bool tooDeep_ = false;
    int deepest_ = 0;  // depth of the deepest object so far, nested templates included
    std::vector<LocalRefs> local_;
    std::vector<std::string> errors_;
};

namespace {

// Runs one parse; anything thrown on the way (a value of a type no check expected, an
// allocation failure) fails this file with the reason instead of leaving the parser.
template <class Parse>
std::shared_ptr<const Template> Guarded(const std::string& file, Parse&& parse) {
    // An exception passing through Nested skips its pop_back. Cutting back to this size drops the
    // paths this parse pushed and keeps those of the files around it.
    const std::size_t nestedDepth = loadingStack.size();
    try {
        return parse();
    } catch (const std::exception& e) {
        loadingStack.resize(nestedDepth);
        Log::Errorf("{}: cannot be read: {}", file, e.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<const Template> Template::Parse(const nlohmann::json& json, std::string file,
                                                const ComponentRegistry& registry, const Loader& loader) {
    return Guarded(file, [&] { return TemplateParser(file, registry, loader).ParseTemplate(json); });
}

std::shared_ptr<const Template> Template::ParseScene(const nlohmann::json& json, std::string file,
                                                     const ComponentRegistry& registry, const Loader& loader) {
    return Guarded(file, [&] { return TemplateParser(file, registry, loader).ParseScene(json); });
}

// Parses nothing itself: the installed source does the loading, and Nested comes here when its
// parser was given no loader.
std::shared_ptr<const Template> Template::Load(std::string_view path) {
    const TemplateSource& source = TemplateSource::Current();
    if (!source.loadTemplate) {
        Log::Errorf("Template: cannot load \"{}\": no template source (the packaged resources have no folder yet)", path);
        return nullptr;
    }
    return source.loadTemplate(path);
}

}  // namespace engine
