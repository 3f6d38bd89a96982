#pragma once
// LangueModel: the current language (stored as "langue_code", chosen from the system
// language on first start) and its code texts; it also installs the UI texts and sets
// the UI's text direction (right to left for Arabic) when it is created.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"
#include "game/framework/text/LangueCode.h"

namespace game {

class LangueModel : public ModelBase, public Singleton<LangueModel> {
public:
    static constexpr std::string_view kLangueCodeKey = "langue_code";

    // The languages offered, in the language window's order.
    static constexpr std::span<const std::string_view> lstLangueCode = kOfferedLangues;

    // Reads the stored language (else LangueTool::GetSystemDefaultLangue()) and sets the
    // UI's base text direction from it.
    explicit LangueModel(CreateKey);

    // Sets the UI's base text direction for the current language: right to left for
    // Arabic, else left to right. Start-up does it again after a change of language.
    void ApplyTextDirection() const;

    const std::string& langueCode() const { return langueCode_; }

    // Reads Langue/<code>_code into the code-text table. A missing file logs
    // "un find langue code text @<code>" and keeps the table as it was.
    void LoadLangueText();
    // Reads Langue/<code>_ui and makes it the UI's translation table (replacing the last
    // one). A missing file logs "un find langue ui text @<code>".
    void LoadUIText();
    // LoadLangueText, then LoadUIText.
    void Init();

    // The translation of a source text, or the text itself when there is none.
    std::string Translation(std::string_view text) const;

    // Stores a different language under "langue_code"; reloads nothing: the caller
    // restarts the game so that every text is built again.
    void ChangeLangue(std::string_view code);

    // Index of the current language in lstLangueCode, or -1 for one not offered.
    int IndexOfLangue() const;

    // The code-text table (source text -> translation).
    const std::map<std::string, std::string, std::less<>>& dicCodeText() const { return _dicCodeText; }

private:
    std::string langueCode_;
    std::map<std::string, std::string, std::less<>> _dicCodeText;
};

}  // namespace game
