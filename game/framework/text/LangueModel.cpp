/*
 * Keeps the current language code and a table from source text to translation. The constructor
 * settles the code and the text direction but loads no texts; Init has to run before Translation
 * can find anything. Both loaders go through ReadFile, where faults inside a file are logged yet
 * do not fail the read. Code texts stay in this object, while UI texts are handed over to the UI
 * library's active table.
 */
#include "game/framework/text/LangueModel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/text/LangueFile.h"
#include "game/framework/text/LangueTool.h"

namespace game {

namespace {

// Reads one language file through the resource loader, logging every fault of it;
// false when the file is missing (or unreadable, which the loader has logged).
bool ReadFile(LangueFileKind kind, std::string_view code, LangueFileRead& read) {
    const std::string path = LangueFilePath(kind, code);
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return false;
    // The resource path doubles as the file's name in the logged problems.
    read = ReadLangueFileBytes(kind, asset->text, path);
    for (std::size_t i = 0; i < read.problems.size(); ++i) engine::Log::Error(read.Describe(i));
    return true;
}

}  // namespace

LangueModel::LangueModel(CreateKey) {
    // A stored code is taken as it is, without a check against lstLangueCode, so IndexOfLangue has
    // to cope with one that is not in the list.
    langueCode_ = engine::Prefs::HasKey(kLangueCodeKey) ? engine::Prefs::GetString(kLangueCodeKey)
                                                         : LangueTool::GetSystemDefaultLangue();
    ApplyTextDirection();
}

void LangueModel::ApplyTextDirection() const {
    engine::ui::UIConfig::textDirection = LangueTool::IsRTL(langueCode_) ? engine::ui::TextDirection::RightToLeft
                                                                         : engine::ui::TextDirection::LeftToRight;
}

void LangueModel::LoadLangueText() {
    LangueFileRead read;
    if (!ReadFile(LangueFileKind::CodeText, langueCode_, read)) {
        engine::Log::Errorf("un find langue code text @{}", langueCode_);
        return;
    }
    // Cleared only after a successful read. A file that exists but is not well-formed XML counts
    // as read with no entries, so it leaves the table empty.
    _dicCodeText.clear();
    for (LangueEntry& entry : read.entries) _dicCodeText.emplace(std::move(entry.key), std::move(entry.text));
    engine::Log::Infof("LangueModel: {} code texts of {} loaded", _dicCodeText.size(), langueCode_);
}

void LangueModel::LoadUIText() {
    LangueFileRead read;
    if (!ReadFile(LangueFileKind::UiText, langueCode_, read)) {
        engine::Log::Errorf("un find langue ui text @{}", langueCode_);
        return;
    }
    engine::ui::TranslationTable table;
    for (const LangueEntry& entry : read.entries) {
        std::string_view item, element;
        // Names without a hyphen are skipped. A name such as "a1-b-c" is stored under item "a1"
        // and element "b-c".
        if (SplitUiTextName(entry.key, item, element)) table.Set(std::string(item), std::string(element), entry.text);
    }
    engine::Log::Infof("LangueModel: {} UI texts of {} loaded", read.entries.size(), langueCode_);
    // The table is filled aside and installed in one move, so a missing file leaves the active one
    // in place.
    engine::ui::TranslationTable::active() = std::move(table);
}

void LangueModel::Init() {
    LoadLangueText();
    LoadUIText();
}

std::string LangueModel::Translation(std::string_view text) const {
    auto found = _dicCodeText.find(text);
    return found == _dicCodeText.end() ? std::string(text) : found->second;
}

void LangueModel::ChangeLangue(std::string_view code) {
    if (code == langueCode_) return;
    langueCode_ = code;
    engine::Prefs::SetString(kLangueCodeKey, code);
}

int LangueModel::IndexOfLangue() const {
    auto it = std::find(lstLangueCode.begin(), lstLangueCode.end(), langueCode_);
    return it == lstLangueCode.end() ? -1 : static_cast<int>(it - lstLangueCode.begin());
}

}  // namespace game
