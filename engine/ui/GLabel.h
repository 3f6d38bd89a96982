#pragma once
// GLabel: a component with a title (child "title") and an icon (child "icon"); a panel
// or caption whose text and picture code sets.
#include "engine/ui/GComponent.h"

namespace engine::ui {

class GLabel : public GComponent {
public:
    std::string title() const { return text(); }
    void SetTitle(std::string_view t) { SetText(t); }
    std::string text() const override {
        GObject* t = GetChild("title");
        return t ? t->text() : std::string{};
    }
    void SetText(std::string_view t) override {
        if (GObject* o = GetChild("title")) o->SetText(t);
    }
    std::string icon() const override {
        GObject* i = GetChild("icon");
        return i ? i->icon() : std::string{};
    }
    void SetIcon(std::string_view url) override {
        if (GObject* i = GetChild("icon")) i->SetIcon(url);
    }
    Color titleColor() const {
        GObject* t = GetChild("title");
        return t ? t->color() : Color{};
    }
    void SetTitleColor(Color c) {
        if (GObject* t = GetChild("title")) t->SetColor(c);
    }
};

}  // namespace engine::ui
