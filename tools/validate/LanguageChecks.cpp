/*
 * Checks the language files with the game's own reader and adds what it finds to the fault list.
 * The keys that UI texts may use are collected first from the UI packages, because each UI-text
 * file is compared with that set as it is read. File names decide the kind and the language, and
 * the two en_US files are ticked off on the way so that a missing one can be reported after the
 * loop.
 */
#include "tools/validate/LanguageChecks.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/ui/PackageItem.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/text/LangueCode.h"
#include "game/framework/text/LangueFile.h"

namespace validate {

namespace fs = std::filesystem;

namespace {

// "<package id><item id>-<element id>" of every element a UI-text entry may translate:
// text fields, and component instances that carry a title (buttons, labels).
std::set<std::string, std::less<>> TranslatableNames(CheckContext& context) {
    std::set<std::string, std::less<>> names;
    for (const std::string& path : ListResources(context.root, "UI")) {
        // A package that is already loaded is reused; AddPackage runs only when the lookup by name
        // finds nothing.
        const engine::ui::UIPackage* package = engine::ui::UIPackage::GetByName(fs::path(path).filename().string());
        if (!package) package = engine::ui::UIPackage::AddPackage(path);
        if (!package) continue;  // the UI checks report it
        for (const auto& item : package->items()) {
            if (item->type != engine::ui::PackageItemType::Component || !item->component) continue;
            for (const engine::ui::ElementDesc& e : item->component->children)
                if (e.text) names.insert(package->id() + item->id + "-" + e.id);
        }
    }
    return names;
}

}  // namespace

void CheckLanguageFiles(CheckContext& context) {
    const std::set<std::string, std::less<>> translatable = TranslatableNames(context);
    // Indexed by kind: 0 for the code texts, 1 for the UI texts.
    bool english[2] = {false, false};
    for (const std::string& path : ListResources(context.root, "Langue", ".xml")) {
        const std::string file = path + ".xml";
        const std::string stem = fs::path(path).filename().string();
        game::LangueFileKind kind;
        std::string code;
        if (stem.ends_with("_code")) {
            // The suffix is cut off by its length: "en_US_code" has 10 characters, so the first 5
            // remain as "en_US".
            kind = game::LangueFileKind::CodeText;
            code = stem.substr(0, stem.size() - 5);
        } else if (stem.ends_with("_ui")) {
            kind = game::LangueFileKind::UiText;
            code = stem.substr(0, stem.size() - 3);
        } else {
            context.faults.Add(file, "", "not a language file: the name ends in _code or _ui");
            continue;
        }
        // An unknown language is reported but the file is still read, so its other faults show up
        // in the same run.
        if (std::find(game::kOfferedLangues.begin(), game::kOfferedLangues.end(), code) == game::kOfferedLangues.end())
            context.faults.Add(file, "", fmt::format("\"{}\" is not a language the game offers", code));
        if (code == game::LangueCode::en_US) english[kind == game::LangueFileKind::UiText] = true;

        // Binary mode hands the reader the bytes as they are on disk, without newline translation.
        std::ifstream in(context.root / file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const game::LangueFileRead read = game::ReadLangueFileBytes(kind, bytes.str(), file);
        ++context.report.languageFiles;
        for (const game::LangueFileProblem& p : read.problems)
            context.faults.Add(file, p.line > 0 ? fmt::format("line {}", p.line) : std::string(), p.what);
        // Code-text keys have no counterpart in the UI packages, so only UI texts go on to the key
        // comparison.
        if (kind != game::LangueFileKind::UiText) continue;
        for (const game::LangueEntry& entry : read.entries)
            if (!translatable.contains(entry.key))
                context.faults.Add(file, fmt::format("line {}", entry.line),
                                   fmt::format("name \"{}\" is not a text of a UI package", entry.key));
    }
    // The overload with an error code returns false for a missing folder instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(context.root / "Langue", ec)) return;  // a folder without languages shows source texts
    if (!english[0]) context.faults.Add("Langue/en_US_code.xml", "", "missing: the reference of every language");
    if (!english[1]) context.faults.Add("Langue/en_US_ui.xml", "", "missing: the reference of every language");
}

}  // namespace validate
