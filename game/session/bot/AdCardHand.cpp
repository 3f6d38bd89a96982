/*
 * Finds the ad card among the UI root's children on every call and keeps no state between calls,
 * so the answer follows what is on screen at that moment.
 */
#include "game/session/bot/AdCardHand.h"

#include "engine/ui/GComponent.h"
#include "engine/ui/GRoot.h"
#include "game/services/ads/ui/AdCard.h"
#include "game/session/UiTarget.h"

namespace bot {
namespace {

engine::ui::GComponent* Card() {
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    for (int i = root.numChildren() - 1; i >= 0; --i) {
        engine::ui::GObject* child = root.GetChildAt(i);
        if (child->visible() && child->name == game::AdCard::kName) return child->asCom();
    }
    return nullptr;
}

// A missing child counts as not shown, so a card without a countdown is closable as soon as its
// button shows.
bool Shows(const engine::ui::GObject* o) { return o && o->internalVisible(); }

}  // namespace

AdCardSight SeeAdCard() {
    const engine::ui::GComponent* card = Card();
    if (!card) return {};
    return {.up = true, .closable = Shows(card->GetChild("btnClose")) && !Shows(card->GetChild("txtCountdown"))};
}

bool GetThroughAd(engine::ScriptedInput& input) {
    engine::ui::GComponent* card = Card();
    if (!card) return false;
    engine::ui::GObject* close = card->GetChild("btnClose");
    if (Shows(close) && !Shows(card->GetChild("txtCountdown"))) session::TapUiObject(*close, input);
    // Also true when nothing was tapped, because the card still covers the screen.
    return true;
}

}  // namespace bot
