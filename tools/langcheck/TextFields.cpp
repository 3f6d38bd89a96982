/*
 * Builds a component from its package, finds the text field inside it and compares the laid-out
 * text with the field's size. MeasureUiText measures the text the component was built with, while
 * MeasureCodeText first writes a translation into the field; both then go through TextFieldOf and
 * Fit. The component lives only for the call, and the returned FieldFit keeps no pointer into it.
 * The translation table and the text measurer are global and must be set beforehand.
 */
#include "tools/langcheck/TextFields.h"

#include <algorithm>
#include <memory>

#include "engine/ui/GComponent.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/text/GameText.h"
#include "game/framework/text/LangueFile.h"

namespace langcheck {

namespace ui = engine::ui;

namespace {

// The text field that shows an element's text: the element itself, or the title of a
// button or label placed as the element.
ui::GTextField* TextFieldOf(ui::GObject* object) {
    if (!object) return nullptr;
    if (ui::GTextField* field = object->asTextField()) return field;
    // The title may itself be a component, hence the recursion; it ends at a text field or,
    // through the null check, where there is no title.
    if (ui::GComponent* com = object->asCom()) return TextFieldOf(com->GetChild("title"));
    return nullptr;
}

std::optional<FieldFit> Fit(ui::GTextField* field, std::string where) {
    // A field that sizes itself both ways follows its text, and one without width gives nothing to
    // compare with.
    if (!field || field->autoSize() == ui::AutoSizeType::Both || field->width() <= 0) return std::nullopt;
    FieldFit fit;
    fit.where = std::move(where);
    fit.width = field->width();
    fit.height = field->height();
    field->Layout();
    // Taken before the early return for fields that grow in height. Their textHeight stays 0, so
    // fits() judges them by width alone.
    fit.textWidth = field->textWidth();
    // A field that grows downwards can only be too narrow.
    if (field->autoSize() == ui::AutoSizeType::Height) return fit;
    // The last line counts at its em size: a font's line gap may stand out of a field that
    // holds the letters themselves.
    ui::TextStyle style;
    style.font = field->font();
    style.size = field->fontSize();
    // With a line height of 30 at size 24 the gap is 6, so two lines laid out 60 high count as 54.
    // A negative gap counts as 0.
    const float gap = ui::UIConfig::textMeasurer().LineHeight(style) - field->fontSize();
    fit.textHeight = std::max(0.f, field->textHeight() - std::max(0.f, gap));
    return fit;
}

}  // namespace

const std::vector<CodeTextField>& CodeTextFields() {
    // Each source must equal a key of the code files exactly, as CheckLanguages looks translations
    // up by it. A text written into several fields has one row per field, as "Player" does.
    static const std::vector<CodeTextField> fields = {
        {"Level {0}", "Lobby", "GameMain", "textLevelNum", {"999"}},
        {"MAX", "Lobby", "btnbg", "levels", {}},
        {"{0}/hours", "Lobby", "btnbg", "levels", {"12000"}},
        {"{0}倍", "Lobby", "btn5", "title", {"10"}},
        {"{0}[br]已经开启！", "Lobby", "GameOpenFrame", "txtContent", {"rollvane 3D"}},
        {"Sign in to keep your progress.", "Common", "SignInFrame", "txtContent", {}},
        {"Player", "Lobby", "FinishRankingItem", "name1", {}},
        {"Player", "Lobby", "Rankings", "ranking1", {}},
    };
    return fields;
}

std::optional<FieldFit> MeasureUiText(std::string_view name) {
    std::string_view itemKey, elementId;
    if (!game::SplitUiTextName(name, itemKey, elementId)) return std::nullopt;
    // The item key is the package id followed by the item id.
    for (const char* packageName : {"Preload", "Common", "Lobby", "Preview"}) {
        const ui::UIPackage* package = ui::UIPackage::GetByName(packageName);
        if (!package || !itemKey.starts_with(package->id())) continue;
        const std::string_view itemId = itemKey.substr(package->id().size());
        for (const auto& item : package->items()) {
            if (item->id != itemId || item->type != ui::PackageItemType::Component) continue;
            // The name's second half is an element id, so the element is looked up by id in a
            // freshly built component, whose texts come from the translation active at this
            // moment.
            std::unique_ptr<ui::GObject> built = ui::UIPackage::CreateObject(package->name(), item->name);
            ui::GComponent* com = built ? built->asCom() : nullptr;
            if (!com) return std::nullopt;
            ui::GObject* element = com->GetChildById(elementId);
            // The "?" never reaches a report: without an element TextFieldOf gives null and Fit
            // returns nothing.
            std::string where = std::string(packageName) + " " + item->name + "/" + (element ? element->name : "?");
            return Fit(TextFieldOf(element), std::move(where));
        }
    }
    return std::nullopt;
}

std::optional<FieldFit> MeasureCodeText(const CodeTextField& field, std::string_view translation) {
    std::unique_ptr<ui::GObject> built = ui::UIPackage::CreateObject(field.package, field.component);
    ui::GComponent* com = built ? built->asCom() : nullptr;
    if (!com) return std::nullopt;
    ui::GObject* element = com->GetChildByPath(field.path);
    ui::GTextField* text = TextFieldOf(element);
    if (!text) return std::nullopt;
    // The text has to be in place before Fit, which lays the field out and reads the size.
    text->SetText(game::FormatText(translation, field.args));
    return Fit(text, std::string(field.package) + " " + std::string(field.component) + "/" + std::string(field.path));
}

}  // namespace langcheck
