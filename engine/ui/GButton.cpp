/*
 * Turns pointer events into three flags (pressed, hovered, selected) and derives the page of the
 * "button" controller from them. Title, icon and colour calls are forwarded to named children and
 * do nothing, or return an empty value, when the child is absent.
 */
#include "engine/ui/GButton.h"

#include "engine/ui/Controller.h"
#include "engine/ui/UIConfig.h"

namespace engine::ui {

std::string GButton::title() const {
    GObject* t = titleObject();
    return t ? t->text() : std::string{};
}
void GButton::SetTitle(std::string_view title) {
    if (GObject* t = titleObject()) t->SetText(title);
}
std::string GButton::icon() const {
    GObject* i = iconObject();
    return i ? i->icon() : std::string{};
}
void GButton::SetIcon(std::string_view url) {
    if (GObject* i = iconObject()) i->SetIcon(url);
}
Color GButton::titleColor() const {
    GObject* t = titleObject();
    return t ? t->color() : Color{};
}
void GButton::SetTitleColor(Color c) {
    if (GObject* t = titleObject()) t->SetColor(c);
}

// Setting the state from code fires no onChanged; only a click does. Common buttons ignore the
// call.
void GButton::SetSelected(bool v) {
    if (mode == ButtonMode::Common) return;
    selected_ = v;
    UpdateState();
}

// Pressed or selected wins over hovered, so a selected button under the pointer still shows
// "down". A page the controller lacks leaves the current one in place, without the warning
// SetSelectedPage would log.
void GButton::UpdateState() {
    Controller* c = GetController("button");
    if (!c) return;
    const char* page = (down_ || selected_) ? "down" : over_ ? "over" : "up";
    if (c->GetPageIndex(page) >= 0) c->SetSelectedPage(page);
}

void GButton::HandleEvent(EventType type, EventContext&) {
    switch (type) {
        case EventType::TouchBegin: down_ = true; UpdateState(); break;
        case EventType::TouchEnd: down_ = false; UpdateState(); break;
        case EventType::RollOver: over_ = true; UpdateState(); break;
        case EventType::RollOut: over_ = false; UpdateState(); break;
        case EventType::Click: {
            // The button's own volume applies only with its own sound; the fallback clip brings
            // the configured volume.
            const std::string& clip = sound.empty() ? UIConfig::buttonSound : sound;
            if (UIConfig::interfaceSoundsEnabled && !clip.empty() && UIConfig::playSound)
                UIConfig::playSound(clip, sound.empty() ? UIConfig::buttonSoundVolume : soundVolume);
            if (changeStateOnClick && mode != ButtonMode::Common) {
                if (mode == ButtonMode::Check) selected_ = !selected_;
                else selected_ = true;  // radio: stays selected
                UpdateState();
                EventContext changed;
                changed.type = EventType::Changed;
                changed.sender = this;
                // Called last, once flag and page are up to date, because a handler may dispose
                // this button. A radio button that was already selected fires again.
                onChanged.Call(changed, lifeToken());
            }
            break;
        }
        default: break;
    }
}

}  // namespace engine::ui
