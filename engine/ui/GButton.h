#pragma once
// GButton: a component that reacts to touches. Its title goes to the child "title" (a
// text field or label) and its icon to the child "icon" (a loader). A controller named
// "button" is driven with the pages "up", "down" (pressed or selected), "over". A click
// plays the button's sound (or UIConfig::buttonSound) while interface sounds are on;
// a check button toggles `selected` and fires onChanged.
#include <string>

#include "engine/ui/GComponent.h"
#include "engine/ui/PackageItem.h"

namespace engine::ui {

class GButton : public GComponent {
public:
    std::string title() const;
    void SetTitle(std::string_view title);
    std::string text() const override { return title(); }
    void SetText(std::string_view t) override { SetTitle(t); }
    std::string icon() const override;
    void SetIcon(std::string_view url) override;
    Color titleColor() const;
    void SetTitleColor(Color c);

    bool selected() const { return selected_; }
    void SetSelected(bool v);
    ButtonMode mode = ButtonMode::Common;
    std::string sound;  // resource path or package url; empty: UIConfig::buttonSound
    float soundVolume = 1;
    bool changeStateOnClick = true;  // check buttons toggle on click
    bool down() const { return down_; }

    EventListener onChanged;  // `selected` changed by a click

    GObject* titleObject() const { return GetChild("title"); }
    GObject* iconObject() const { return GetChild("icon"); }

protected:
    void HandleEvent(EventType type, EventContext& context) override;
    void UpdateState();

private:
    bool selected_ = false, down_ = false, over_ = false;
};

}  // namespace engine::ui
