// The harness bots get through the ads the game shows: they leave an interstitial's card up
// until its countdown has run and a video's until its end (so it pays), then tap the close
// button; the race start waits behind the card.
#include "tests/game/services/ads/AdScreenFixture.h"

#include "game/services/ads/LocalAdService.h"
#include "game/services/ads/ui/AdCard.h"
#include "game/services/ads/ui/AdScreen.h"
#include "game/session/bot/AdCardHand.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/bot/RaceFlow.h"

namespace game::test {
namespace {

const AdCard& Card() {
    return static_cast<const AdScreen*>(static_cast<LocalAdService&>(ADTrader::inst().service()).drawer())->card();
}

TEST_F(AdScreenTest, TheBotsCloseAnAdOnceItHasRunAndAVideoPays) {
    const double length = LocalAdSettings{}.defaults.showSeconds;
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "interstitial");
        bot::RaceFlow flow({.rebuildDelay = 1.0});
        bot::Autoplay player(bot::AutoplayPolicy::Smart, 5, game_->input(), flow);
        RunUntil([video] { return ADTrader::inst().IsAvaiable(video ? kVideo : kInterstitial); }, 5);
        std::vector<bool> results;
        if (video) {
            AdLabor::ShowVideoAd(kVideo, [&results](bool r) { results.push_back(r); });
        } else {
            AdLabor::ShowInterAd(kInterstitial, false);
        }
        double shownAt = -1, closedAt = -1;
        bool startedBehind = false;
        for (int f = 0; f < 10 * 45 && closedAt < 0; ++f) {
            const double now = Now();
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            Frame();
            if (shownAt < 0 && Card().shown()) shownAt = Now();
            if (shownAt >= 0 && !Card().shown()) closedAt = Now();
            startedBehind = startedBehind || (Card().shown() && flow.racing());
        }
        ASSERT_GE(shownAt, 0);
        ASSERT_GE(closedAt, 0) << "the bot closed the card";
        EXPECT_NEAR(closedAt - shownAt, length, 0.15 + 2 * kFrame) << "right after the countdown, not before";
        EXPECT_FALSE(startedBehind) << "no race starts under an ad";
        RunFor(0.2);  // the close report comes through the main-thread dispatcher
        if (video) {
            EXPECT_EQ(results, std::vector<bool>{true});
        }
        EXPECT_FALSE(bot::SeeAdCard().up);
    }
}

}  // namespace
}  // namespace game::test
