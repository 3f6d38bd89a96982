#pragma once
// Process-wide options of the UI library: text direction, interface sounds, the default
// button sound and how sounds are played, text measuring and markup parsing, the modal
// layer's colour and the modal wait pane. Set once at start-up by the game's UI set-up.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class TextMeasurer;
class UBBParser;

struct UIConfig {
    // Base direction of text fields that do not set their own (LeftToRight or RightToLeft).
    static inline TextDirection textDirection = TextDirection::LeftToRight;
    // Interface sounds (button clicks) are played only while this is on.
    static inline bool interfaceSoundsEnabled = true;
    // Sound of buttons that name none: a resource path ("Sound/button_click"), and 0..1 volume.
    static inline std::string buttonSound;
    static inline float buttonSoundVolume = 1;
    // Plays an interface sound (resource path or package url, volume 0..1). Unset: silent.
    static inline std::function<void(const std::string& sound, float volume)> playSound;
    // Colour of the root's modal layer under modal windows.
    static inline Color modalLayerColor{0, 0, 0, 0.4f};
    // Package url of the component shown by GRoot::ShowModalWait; empty: a plain pane.
    static inline std::string globalModalWaiting;
    // Clicking a window brings it to the front.
    static inline bool bringWindowToFrontOnClick = true;

    // Measures text for layout; the default is the fixed-advance measurer.
    static TextMeasurer& textMeasurer();
    static void SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer);
    // Turns UBB markup into styled runs; the default knows color, size, b, i, u and br.
    static UBBParser& ubbParser();
    static void SetUBBParser(std::shared_ptr<UBBParser> parser);

    // Back to the defaults above (tests).
    static void Reset();
};

}  // namespace engine::ui
