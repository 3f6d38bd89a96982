/*
 * Compares each offered language that has a file with en_US, then measures its texts in the UI
 * fields, gathering the faults and counts in one report. Entries, tokens and characters are
 * checked on the file contents alone. Measuring instead depends on global state: Install puts a
 * language's table and text direction in force, and the fields built after it take them up, so it
 * has to run before the first measurement of each language. The function ends with an empty
 * translation table.
 */
#include "tools/langcheck/LanguageContent.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/ui/Translation.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/text/GameText.h"
#include "game/framework/text/LangueCode.h"
#include "game/framework/text/LangueDef.h"
#include "game/framework/text/LangueFile.h"
#include "game/framework/text/LangueTool.h"
#include "tools/langcheck/GlyphCoverage.h"
#include "tools/langcheck/TextFields.h"

namespace langcheck {

namespace fs = std::filesystem;
using game::LangueFileKind;

namespace {

// `entries` keeps the line numbers and any repeated keys for reporting, while `texts` serves the
// lookups.
struct LanguageFile {
    std::string file;                          // "Langue/fr_code.xml"
    std::vector<game::LangueEntry> entries;    // in file order
    std::map<std::string, std::string> texts;  // key -> text
};

// Returns nothing only when the file cannot be opened, so callers can tell a missing file from one
// without entries.
std::optional<LanguageFile> ReadFile(const fs::path& dir, std::string_view code, LangueFileKind kind) {
    const std::string name = game::LangueFilePath(kind, code) + ".xml";  // "Langue/fr_code.xml"
    // `name` already carries the Langue folder for the messages, so only its last part is joined
    // to `dir`, which may be any folder.
    const fs::path path = dir / fs::path(name).filename();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    LanguageFile out;
    out.file = name;
    out.entries = game::ReadLangueFileBytes(kind, bytes.str(), name).entries;
    // emplace leaves an existing key alone: of two entries with the same key, the first text is
    // the one looked up and measured.
    for (const game::LangueEntry& e : out.entries) out.texts.emplace(e.key, e.text);
    return out;
}

// The placeholders and markup tags of a text, sorted: "{0}", "[br]", "[color]", "[/color]".
std::vector<std::string> Tokens(std::string_view text) {
    static const std::regex token(R"(\{\d+\}|\[/?[A-Za-z]+)");
    std::vector<std::string> out;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), token); it != std::sregex_iterator(); ++it) {
        std::string t = it->str();
        // The pattern stops after the tag's letters, so "[color=#ff0000]" is matched as "[color"
        // and becomes "[color]". A translation may therefore change a tag's value, but not drop
        // the tag.
        if (t[0] == '[') t += "]";
        out.push_back(std::move(t));
    }
    // The set_difference calls in TokenChange need sorted input; sorting also makes the order of
    // the tokens within a sentence irrelevant.
    std::sort(out.begin(), out.end());
    return out;
}

// "lost {0}; added [br]", or "" when both texts hold the same tokens.
std::string TokenChange(std::string_view from, std::string_view to) {
    const std::vector<std::string> a = Tokens(from), b = Tokens(to);
    std::vector<std::string> lost, added;
    // Repeats count: "{0} {0}" translated as "{0}" gives "lost {0}", because set_difference pairs
    // equal elements one for one.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    std::string out;
    if (!lost.empty()) out += fmt::format("lost {}", fmt::join(lost, " "));
    if (!added.empty()) out += fmt::format("{}added {}", out.empty() ? "" : "; ", fmt::join(added, " "));
    return out;
}

// The text a package shows for a UI-text name when no translation is installed.
std::string DesignedText(std::string_view name) {
    std::string_view itemKey, elementId;
    if (!game::SplitUiTextName(name, itemKey, elementId)) return {};
    for (const char* packageName : {"Preload", "Common", "Lobby", "Preview"}) {
        const engine::ui::UIPackage* package = engine::ui::UIPackage::GetByName(packageName);
        // An item key starts with the id of its package, and the rest is compared with the item
        // ids below. Packages that are not loaded are passed over.
        if (!package || !itemKey.starts_with(package->id())) continue;
        for (const auto& item : package->items()) {
            if (item->id != itemKey.substr(package->id().size()) || !item->component) continue;
            for (const engine::ui::ElementDesc& e : item->component->children)
                if (e.id == elementId && e.text) return *e.text;
        }
    }
    // A name that leads to no text yields an empty string, against which every token of the
    // translation counts as added.
    return {};
}

std::string Quoted(std::string_view text) {
    // A text of 61 bytes or more is cut to its first 57 plus three dots, which keeps a report line
    // readable.
    return fmt::format("\"{}\"", text.size() > 60 ? std::string(text.substr(0, 57)) + "..." : std::string(text));
}

// Meant for a fit whose fits() is false. The width test uses the same 1 px tolerance as fits(), so
// when it does not hold, the height must be what overflowed; when both overflow, only the width is
// told.
std::string Overflow(const FieldFit& fit) {
    if (fit.textWidth > fit.width + 1)
        return fmt::format("{:.0f} px wide in a field {:.0f} px wide ({})", fit.textWidth, fit.width, fit.where);
    return fmt::format("{:.0f} px high in a field {:.0f} px high ({})", fit.textHeight, fit.height, fit.where);
}

// Installs a language's UI texts and text direction, as the game's start-up does.
void Install(const std::string& code, const std::optional<LanguageFile>& ui) {
    // The table is built afresh and replaces the active one whole, so no entry of the language
    // before it survives. Without a file the table is empty; keys that are not UI-text names are
    // left out.
    engine::ui::TranslationTable table;
    if (ui)
        for (const game::LangueEntry& e : ui->entries) {
            std::string_view item, element;
            if (game::SplitUiTextName(e.key, item, element)) table.Set(std::string(item), std::string(element), e.text);
        }
    engine::ui::TranslationTable::active() = std::move(table);
    engine::ui::UIConfig::textDirection = game::LangueTool::IsRTL(code) ? engine::ui::TextDirection::RightToLeft
                                                                        : engine::ui::TextDirection::LeftToRight;
}

}  // namespace

LanguageReport CheckLanguages(const fs::path& langueDir, const fs::path& fontsDir) {
    LanguageReport report;
    auto fault = [&](const std::string& file, const std::string& what) { report.faults.push_back(file + ": " + what); };
    // A package that is already loaded is not added again. The lookup uses the last part of the
    // path, "Lobby" for "UI/Lobby".
    for (const char* package : {"UI/Preload", "UI/Common", "UI/Lobby", "UI/Preview"})
        if (!engine::ui::UIPackage::GetByName(fs::path(package).filename().string())) engine::ui::UIPackage::AddPackage(package);

    const std::optional<LanguageFile> enCode = ReadFile(langueDir, game::LangueCode::en_US, LangueFileKind::CodeText);
    const std::optional<LanguageFile> enUi = ReadFile(langueDir, game::LangueCode::en_US, LangueFileKind::UiText);
    if (!enCode || !enUi) {
        fault("Langue/en_US", "the reference language needs both its files (en_US_code.xml, en_US_ui.xml)");
        return report;
    }
    // en_US holds what the code shows, and only texts the code has.
    std::set<std::string_view> sources;
    // In a code file the key is the source text itself. Only rows marked as shown must have an
    // entry, but the source of every row is accepted as a key by the loop that follows.
    for (const game::GameTextRow& row : game::GameText::Rows()) {
        sources.insert(row.source);
        if (row.shown && !enCode->texts.contains(std::string(row.source)))
            fault(enCode->file, fmt::format("no entry for {} ({}), which the game shows", Quoted(row.source), row.key));
    }
    for (const game::LangueEntry& e : enCode->entries)
        if (!sources.contains(e.key)) fault(enCode->file, fmt::format("{} is not a text of the game's code", Quoted(e.key)));

    const GlyphCoverage coverage(fontsDir);
    // Without a font every character would count as missing, so this one fault stands for them and
    // the character check further down is skipped.
    if (coverage.fontCount() == 0) fault(fontsDir.string(), "no packaged font: texts cannot be checked for missing characters");

    std::vector<std::string> codes;
    for (std::string_view code : game::kOfferedLangues) {
        std::error_code ec;
        // One file of the two is enough to take the language in, so that the other is reported as
        // missing. A language with neither is left out without a fault.
        if (fs::exists(langueDir / fmt::format("{}_code.xml", code), ec) || fs::exists(langueDir / fmt::format("{}_ui.xml", code), ec))
            codes.emplace_back(code);
    }
    for (const std::string& code : codes) {
        ++report.languages;
        const std::optional<LanguageFile> codeFile = ReadFile(langueDir, code, LangueFileKind::CodeText);
        const std::optional<LanguageFile> uiFile = ReadFile(langueDir, code, LangueFileKind::UiText);
        // Each file is paired with its en_US counterpart, and the address of the reference later
        // tells which kind is being compared.
        const std::pair<const std::optional<LanguageFile>*, const LanguageFile*> pairs[] = {{&codeFile, &*enCode},
                                                                                         {&uiFile, &*enUi}};
        for (const auto& [file, reference] : pairs) {
            const std::string kind = reference == &*enCode ? "code" : "ui";
            if (!*file) {
                fault(fmt::format("Langue/{}_{}.xml", code, kind), "missing (en_US has it)");
                continue;
            }
            // The two loops look in opposite directions: this one finds entries the language
            // lacks, the next one entries that en_US does not have.
            for (const game::LangueEntry& e : reference->entries)
                if (!(*file)->texts.contains(e.key)) fault((*file)->file, fmt::format("no entry for {} (en_US has it)", Quoted(e.key)));
            for (const game::LangueEntry& e : (*file)->entries) {
                if (!reference->texts.contains(e.key)) {
                    fault((*file)->file, fmt::format("line {}: {} is not an entry of en_US", e.line, Quoted(e.key)));
                    continue;
                }
                // A code entry's key is the source text, so it is compared directly; a UI key is
                // only an id, and its text has to come from the package. For example, the key
                // "{0}[br]已经开启！" translated as "{0} is open" gives "lost [br]".
                const std::string from = reference == &*enCode ? e.key : DesignedText(e.key);
                const std::string change = TokenChange(from, e.text);
                if (!change.empty())
                    fault((*file)->file, fmt::format("line {}: {}: {} of {}", e.line, Quoted(e.text), change, Quoted(from)));
            }
        }

        if (coverage.fontCount() > 0)
            for (const std::optional<LanguageFile>* file : {&codeFile, &uiFile}) {
                if (!*file) continue;
                for (const game::LangueEntry& e : (*file)->entries)
                    for (const std::string& missing : coverage.Missing(e.text))
                        fault((*file)->file, fmt::format("line {}: {} has {}, which no packaged font holds "
                                                         "(python3 tools/content/build.py makes the fonts again)",
                                                         e.line, Quoted(e.text), missing));
            }

        // Runs even when the UI file is missing, or the code texts below would be measured with
        // the table and direction of the language before.
        Install(code, uiFile);
        if (uiFile)
            for (const game::LangueEntry& e : uiFile->entries) {
                // Only the name is passed, since the text comes from the table just installed. No
                // result is not a fault here: the name may lead to no text field, or to one that
                // grows with its text.
                const std::optional<FieldFit> fit = MeasureUiText(e.key);
                if (!fit) continue;
                ++report.measured;
                if (!fit->fits()) fault(uiFile->file, fmt::format("line {}: {} is {}", e.line, Quoted(e.text), Overflow(*fit)));
            }
        if (codeFile)
            for (const CodeTextField& field : CodeTextFields()) {
                auto found = codeFile->texts.find(std::string(field.source));
                // Nothing to measure; if en_US has the entry, the comparison above has already
                // reported its absence.
                if (found == codeFile->texts.end()) continue;
                const std::optional<FieldFit> fit = MeasureCodeText(field, found->second);
                // Unlike a UI name, a CodeTextFields row names a field that is expected to exist,
                // so getting no result is reported.
                if (!fit) {
                    fault(codeFile->file, fmt::format("the field of {} is gone ({}/{}/{})", Quoted(field.source),
                                                      field.package, field.component, field.path));
                    continue;
                }
                ++report.measured;
                if (!fit->fits())
                    fault(codeFile->file, fmt::format("{} is {}", Quoted(game::FormatText(found->second, field.args)), Overflow(*fit)));
            }
        // The opponents' names share the name fields with the player's.
        if (codeFile)
            for (int n = 1; n <= 20; ++n) {
                // The names have the keys name1 to name20. Each one is measured in every field
                // listed for "Player", as if it were that text's translation.
                auto found = codeFile->texts.find(fmt::format("name{}", n));
                if (found == codeFile->texts.end()) continue;
                for (const CodeTextField& field : CodeTextFields()) {
                    if (field.source != "Player") continue;
                    const std::optional<FieldFit> fit = MeasureCodeText(field, found->second);
                    if (!fit) continue;
                    ++report.measured;
                    if (!fit->fits()) fault(codeFile->file, fmt::format("{} is {}", Quoted(found->second), Overflow(*fit)));
                }
            }
    }
    // Empties the table and sets the direction of en_US, so the names below are not measured under
    // whichever language came last.
    Install(std::string(game::LangueCode::en_US), std::nullopt);
    // The languages' own names, in the language list and on the settings window's bar.
    for (std::string_view code : game::kOfferedLangues) {
        // Names are measured for every offered language, including those without files, and add to
        // `measured` but not to `languages`.
        const std::string name = game::LangueDef::GetLangueName(code);
        for (const CodeTextField& field : {CodeTextField{"", "Lobby", "LangueRender", "txtLangue", {}},
                                          CodeTextField{"", "Lobby", "LangueBar", "txtLangue", {}}}) {
            const std::optional<FieldFit> fit = MeasureCodeText(field, name);
            if (!fit) continue;
            ++report.measured;
            if (!fit->fits()) fault("game/framework/text/LangueDef.cpp", fmt::format("{} is {}", Quoted(name), Overflow(*fit)));
        }
    }
    engine::ui::TranslationTable::active().Clear();
    return report;
}

}  // namespace langcheck
