/*
 * Holds the text measurer and markup parser shared by the UI, and resets the settings to their
 * defaults. Both objects are created on first use, so they do not depend on the order in which
 * static objects are initialised.
 */
#include "engine/ui/UIConfig.h"

#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UBBParser.h"

namespace engine::ui {

namespace {
std::shared_ptr<TextMeasurer>& Measurer() {
    static std::shared_ptr<TextMeasurer> measurer = std::make_shared<FixedAdvanceMeasurer>();
    return measurer;
}
std::shared_ptr<UBBParser>& Parser() {
    static std::shared_ptr<UBBParser> parser = std::make_shared<UBBParser>();
    return parser;
}
}  // namespace

TextMeasurer& UIConfig::textMeasurer() { return *Measurer(); }
// Null brings back the default, so textMeasurer can dereference without a check. References
// fetched earlier do not keep the old measurer alive; fetch again after a change.
void UIConfig::SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    Measurer() = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceMeasurer>();
}
UBBParser& UIConfig::ubbParser() { return *Parser(); }
void UIConfig::SetUBBParser(std::shared_ptr<UBBParser> parser) {
    Parser() = parser ? std::move(parser) : std::make_shared<UBBParser>();
}

void UIConfig::Reset() {
    textDirection = TextDirection::LeftToRight;
    interfaceSoundsEnabled = true;
    buttonSound.clear();
    buttonSoundVolume = 1;
    playSound = nullptr;
    modalLayerColor = {0, 0, 0, 0.4f};
    globalModalWaiting.clear();
    bringWindowToFrontOnClick = true;
    // Null selects the built-in measurer here and, below, a fresh parser without added tags.
    SetTextMeasurer(nullptr);
    SetUBBParser(nullptr);
}

}  // namespace engine::ui
