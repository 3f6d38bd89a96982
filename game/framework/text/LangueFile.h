#pragma once
// Reading the two kinds of language file, with the checks the game's loader, the
// validator and the fuzz targets share. The code-text file maps source texts to their
// translation (<langue><text original="...">...</text></langue>); the UI-text file maps
// "<package id><item id>-<element id>" names to texts (<resources><string name="...">).
// A repeated key ends the reading there: the entries before it are kept.
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace game {

enum class LangueFileKind {
    CodeText,  // Langue/<code>_code
    UiText,    // Langue/<code>_ui
};

struct LangueEntry {
    std::string key;   // code texts: the source text; UI texts: "itemId-elementId"
    std::string text;  // the translation
    int line = 0;      // line of the element in the file (1-based; 0 when unknown)
};

struct LangueFileProblem {
    int line = 0;      // 1-based; 0 for the file as a whole
    std::string what;  // "original \"MAX\" is repeated; ..."
};

struct LangueFileRead {
    std::string file;                  // as named to the reader
    std::vector<LangueEntry> entries;  // in file order, up to the first repeated key
    // Faults of the file. The game's loader logs them; the validator reports them. Only a
    // repeated key changes what is loaded.
    std::vector<LangueFileProblem> problems;
    bool stoppedAtRepeat = false;

    // Problem i as one line: "<file>:<line>: <what>".
    std::string Describe(std::size_t i) const;
};

// The resource folder of the language files and each file's resource path.
inline constexpr std::string_view LANGUE = "Langue/";
std::string LangueFilePath(LangueFileKind kind, std::string_view code);

// Reads a parsed document; `file` names it in the problems, `source` (the document's
// bytes, optional) gives them line numbers.
LangueFileRead ReadLangueFile(LangueFileKind kind, const pugi::xml_document& doc, std::string_view file,
                              std::string_view source = {});
// Parses and reads `bytes`; a document that is not well-formed XML is one problem and no
// entries.
LangueFileRead ReadLangueFileBytes(LangueFileKind kind, std::string_view bytes, std::string_view file);

// Splits a UI-text name at its first hyphen into item id and element id; false when it
// has no hyphen.
bool SplitUiTextName(std::string_view name, std::string_view& itemId, std::string_view& elementId);

}  // namespace game
