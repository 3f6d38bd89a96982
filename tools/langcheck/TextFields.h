#pragma once
// Where the game shows its texts, at the UI design size: the text field a UI-text name
// translates, and the fields the code writes its texts into. Each is built from the
// packages with the translation in force and laid out as the game lays it out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace langcheck {

struct FieldFit {
    std::string where;  // "Lobby OffLineFrame/txtSub"
    float width = 0, height = 0;          // the field
    float textWidth = 0, textHeight = 0;  // the laid-out text (the last line at its em size)
    bool fits() const { return textWidth <= width + 1 && textHeight <= height + 1; }
};

// A code text and one field it is written into, with sample values for its placeholders.
struct CodeTextField {
    std::string_view source;     // GameText source text
    std::string_view package;    // "Lobby"
    std::string_view component;  // "GameMain"
    std::string_view path;       // child path inside it ("textLevelNum", "bg.levels")
    std::vector<std::string> args;
};
const std::vector<CodeTextField>& CodeTextFields();

// The text field of a UI-text name ("lby0c55-n4") as the installed translation builds it,
// or nothing when the name is not a text of a loaded package (or the field grows with its
// text, so it cannot overflow).
std::optional<FieldFit> MeasureUiText(std::string_view name);
// A code text written into its field (placeholders filled).
std::optional<FieldFit> MeasureCodeText(const CodeTextField& field, std::string_view translation);

}  // namespace langcheck
