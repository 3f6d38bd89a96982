/*
 * Reads a language's XML file into a list of entries and a list of problems, without throwing on
 * bad content. The file kind selects the expected element names through RulesOf, and both the path
 * and the reader use those rules. ReadLangueFileBytes parses raw bytes and passes the document to
 * ReadLangueFile, along with the bytes so that problems can carry line numbers. Most problems are
 * noted and reading goes on; a missing root, malformed XML or a repeated key ends it.
 */
#include "game/framework/text/LangueFile.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace game {

namespace {

// The views must point at null-terminated literals, because attribute.data() is passed to pugixml
// as a C string.
struct KindRules {
    std::string_view root;       // expected root element
    std::string_view element;    // expected entry element
    std::string_view attribute;  // the key's attribute
    std::string_view suffix;     // of the resource path
};

KindRules RulesOf(LangueFileKind kind) {
    if (kind == LangueFileKind::CodeText) return {"langue", "text", "original", "_code"};
    return {"resources", "string", "name", "_ui"};
}

// 1-based line of a byte offset in `source`; 0 without source.
int LineAt(std::string_view source, std::ptrdiff_t offset) {
    if (source.empty() || offset < 0) return 0;
    const std::size_t end = std::min(static_cast<std::size_t>(offset), source.size());
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::string Where(std::string_view file, int line) {
    return line > 0 ? fmt::format("{}:{}", file, line) : std::string(file);
}

}  // namespace

std::string LangueFileRead::Describe(std::size_t i) const {
    return Where(file, problems[i].line) + ": " + problems[i].what;
}

std::string LangueFilePath(LangueFileKind kind, std::string_view code) {
    return fmt::format("{}{}{}", LANGUE, code, RulesOf(kind).suffix);
}

// Splits at the first dash, so later dashes stay in elementId: "ab12-n3-x" gives "ab12" and
// "n3-x". Either part may come out empty, which the caller has to check. The results are views
// into `name` and live no longer than it; without a dash they are left untouched.
bool SplitUiTextName(std::string_view name, std::string_view& itemId, std::string_view& elementId) {
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return false;
    itemId = name.substr(0, dash);
    elementId = name.substr(dash + 1);
    return true;
}

// `source` must be the text `doc` was parsed from, since node offsets are counted in it; when it
// is empty, problems carry no line.
LangueFileRead ReadLangueFile(LangueFileKind kind, const pugi::xml_document& doc, std::string_view file,
                              std::string_view source) {
    const KindRules rules = RulesOf(kind);
    LangueFileRead read;
    read.file = file;
    auto problem = [&](int line, std::string what) { read.problems.push_back({line, std::move(what)}); };

    const pugi::xml_node root = doc.document_element();
    if (!root) {
        problem(0, "no root element");
        return read;
    }
    // A wrong root or entry element is only reported; its children are still read by the same
    // rules.
    if (std::string_view(root.name()) != rules.root)
        problem(LineAt(source, root.offset_debug()),
                fmt::format("the root element is <{}>, not <{}>", root.name(), rules.root));

    std::set<std::string, std::less<>> seen;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;  // comments, spaces between entries
        const int line = LineAt(source, node.offset_debug());
        if (std::string_view(node.name()) != rules.element)
            problem(line, fmt::format("<{}> where <{}> is expected", node.name(), rules.element));
        const pugi::xml_attribute keyAttribute = node.attribute(rules.attribute.data());
        const std::string key = keyAttribute.as_string();
        if (!keyAttribute) problem(line, fmt::format("<{}> has no attribute {}", node.name(), rules.attribute));
        if (node.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; }))
            problem(line, fmt::format("{} \"{}\": markup inside the text (write < as &lt;)", rules.attribute, key));
        // Takes the first text directly inside the node, so with markup inside, "a<b>x</b>c"
        // yields just "a".
        std::string text = node.text().as_string();
        if (text.empty() && !key.empty()) problem(line, fmt::format("{} \"{}\" has an empty text", rules.attribute, key));

        // A UI text needs a name that says where it goes; without one it is no entry at all.
        if (kind == LangueFileKind::UiText) {
            if (!keyAttribute) continue;
            std::string_view item, element;
            if (!SplitUiTextName(key, item, element) || item.empty() || element.empty()) {
                problem(line, fmt::format("name \"{}\" is not <package id><item id>-<element id>", key));
                continue;
            }
        }
        // Only accepted entries are in `seen`, so a UI name rejected above never counts as a
        // repeat. Entries read before the repeat are kept.
        if (seen.contains(key)) {
            problem(line, fmt::format("{} \"{}\" is repeated; the entries from here on are not read",
                                      rules.attribute, key));
            read.stoppedAtRepeat = true;
            break;
        }
        seen.insert(key);
        read.entries.push_back({key, std::move(text), line});
    }
    return read;
}

LangueFileRead ReadLangueFileBytes(LangueFileKind kind, std::string_view bytes, std::string_view file) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    // On a parse error no entries are returned, even if part of the file could be read.
    if (!result) {
        LangueFileRead read;
        read.file = file;
        read.problems.push_back({LineAt(bytes, result.offset), fmt::format("not well-formed XML: {}", result.description())});
        return read;
    }
    return ReadLangueFile(kind, doc, file, bytes);
}

}  // namespace game
