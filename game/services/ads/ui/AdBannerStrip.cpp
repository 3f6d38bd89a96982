/*
 * Puts one strip along the bottom of the UI root and reserves its height for the windows, with
 * Show and Hide setting and clearing both together.
 */
#include "game/services/ads/ui/AdBannerStrip.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/WindowExtend.h"

namespace game {

AdBannerStrip::~AdBannerStrip() { Hide(); }

void AdBannerStrip::Show() {
    if (strip_) return;
    std::unique_ptr<engine::ui::GObject> made = engine::ui::UIPackage::CreateObject("Common", kName);
    if (!made) {
        engine::Log::Warnf("AdBannerStrip: the UI package Common has no {}; no banner drawn", kName);
        return;
    }
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    made->name = std::string(kName);
    made->SetSortingOrder(kSortingOrder);
    made->SetSize(root.width(), made->height());
    made->SetXY(0, root.height() - made->height());
    // The two relations keep the full width and the bottom edge in place when the root is resized;
    // the height stays the package's own.
    made->AddRelation(&root, engine::ui::RelationType::Width);
    made->AddRelation(&root, engine::ui::RelationType::BottomBottom);
    engine::ui::GObject* strip = root.AddChild(std::move(made));
    strip_ = engine::ui::UIRef<engine::ui::GObject>(strip);
    WindowExtend::SetBottomBand(strip->height());
}

void AdBannerStrip::Hide() {
    engine::ui::GObject* strip = strip_.get();
    // The reference is emptied first, so shown() is already false while the band is reset.
    strip_ = {};
    if (!strip) return;
    WindowExtend::SetBottomBand(0);
    if (strip->parent()) strip->parent()->RemoveChild(strip, true);
}

}  // namespace game
