// The local ad service with a drawer (the ad card): the drawer gets each ad as it goes up and
// closes it as the player does, a video pays only when watched to the end and the network
// rewards it, filled banners go to the strip, and the drawer is cleared when the service goes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/MainThreadDispatcher.h"
#include "game/services/ads/AdDrawer.h"
#include "game/services/ads/LocalAdService.h"
#include "game/services/ads/LocalAdSettings.h"

namespace game::test {
namespace {

using Lines = std::vector<std::string>;

// Writes down what the service asks of it.
class RecordingDrawer : public AdDrawer {
public:
    // The service passes its own AdPlayerActions with each ad. The pointer is kept so that a test
    // can click or close as the player would, and it is valid only until HideAd. The length is cut
    // to whole seconds in the recorded line.
    void ShowAd(const AdOnScreen& ad, AdPlayerActions& a) override {
        calls.push_back(std::string("show ") + std::string(ad.unit) + " " + std::string(ad.network) + " " +
                        std::to_string(static_cast<int>(ad.seconds)) + "s" + (ad.kind == AD_TYPE::reward_video ? " video" : ""));
        actions = &a;
    }
    void HideAd() override {
        calls.push_back("hide");
        // Dropping the pointer means that a non-null value later proves a new ShowAd call and not
        // a leftover from the previous ad.
        actions = nullptr;
    }
    void ShowBanner(std::string_view unit) override { calls.push_back("banner " + std::string(unit)); }
    void HideBanner() override { calls.push_back("no banner"); }

    Lines calls;
    AdPlayerActions* actions = nullptr;
};

class LocalAdDrawerTest : public ::testing::Test {
protected:
    // Only unity gets settings of its own: it grants no reward and its ads last 8 seconds. The
    // admob ads in these tests run on defaults, which reward and last 5 seconds. The service reads
    // time through the lambda, so a test moves it by changing now.
    void SetUp() override {
        const LocalAdSettings settings = LocalAdSettings::Parse(
            R"({"networks": {"unity": {"rewardEarned": false, "showSeconds": 8}}})", "ads.json");
        service = std::make_unique<LocalAdService>(settings, dispatcher, [this] { return now; });
        service->Attach([this](AdServiceReport r) {
            reports.push_back(std::string(ReportName(r.kind)) + " " + r.unit + (r.rewarded ? " rewarded" : ""));
        });
        drawer = std::make_shared<RecordingDrawer>();
        service->SetDrawer(drawer);
    }
    // Moves the clock before draining, so that work due by t is run, then hands over the reports
    // and empties the list. Calling it with an unchanged time just collects what is already
    // waiting.
    Lines At(double t) {
        now = t;
        dispatcher->Drain(now);
        return std::exchange(reports, {});
    }
    Lines Calls() { return std::exchange(drawer->calls, {}); }

    double now = 0.0;
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher = std::make_shared<engine::MainThreadDispatcher>();
    std::unique_ptr<LocalAdService> service;
    std::shared_ptr<RecordingDrawer> drawer;
    std::vector<std::string> reports;
};

// The drawer is called at once, but reports wait for the dispatcher to be drained. That is why
// "hide" is seen right after Close, while "clicked" and "closed" appear only with the next At.
TEST_F(LocalAdDrawerTest, TheDrawerShowsTheAdAndOnlyThePlayerClosesIt) {
    service->LoadUnit("ist", AD_CHANNEL::admob, "p", AD_TYPE::interstitial);
    At(1.0);
    service->ShowUnit("ist");
    EXPECT_EQ(Calls(), Lines{"show ist admob 5s"});
    // The ad lasts 5 seconds and the clock is far beyond that, yet only "shown" is reported.
    EXPECT_EQ(At(60.0), Lines{"shown ist"}) << "no close of its own while a drawer shows it";
    drawer->actions->Click();
    drawer->actions->Close(false);
    EXPECT_EQ(Calls(), Lines{"hide"});
    EXPECT_EQ(At(60.0), (Lines{"clicked ist", "closed ist"}));
    service->Close(false);
    EXPECT_EQ(At(61.0), Lines{}) << "closed once";
}

// The reward needs both conditions: Close(true) from the player and a network that grants it.
// Watching a unity video to the end therefore pays nothing under the settings from SetUp.
TEST_F(LocalAdDrawerTest, AVideoPaysWhenWatchedToTheEndAndTheNetworkRewards) {
    struct Case {
        const char* name;
        AD_CHANNEL network;
        bool watched;
        const char* closed;
    };
    const Case cases[] = {
        {"watched, admob rewards", AD_CHANNEL::admob, true, "closed v rewarded"},
        {"closed early", AD_CHANNEL::admob, false, "closed v"},
        {"watched, unity does not reward", AD_CHANNEL::unity, true, "closed v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->LoadUnit("v", c.network, "p", AD_TYPE::reward_video);
        // Time moves on by a second in each case so that the new load can finish before the ad is
        // shown.
        At(now + 1.0);
        service->ShowUnit("v");
        ASSERT_NE(drawer->actions, nullptr);
        drawer->actions->Close(c.watched);
        EXPECT_EQ(At(now), (Lines{"shown v", c.closed}));
        // Discards this case's drawer calls, so that the check after the loop sees only the last
        // video.
        Calls();
    }
    service->LoadUnit("v", AD_CHANNEL::unity, "p", AD_TYPE::reward_video);
    At(now + 1.0);
    // The forced outcome takes the place of unity's setting for the next video, which makes the
    // same close pay.
    service->ForceNextReward(true);
    service->ShowUnit("v");
    EXPECT_EQ(Calls(), Lines{"show v unity 8s video"}) << "the ad's length from the network's settings";
    drawer->actions->Close(true);
    EXPECT_EQ(At(now), (Lines{"shown v", "closed v rewarded"})) << "a script's reward outcome still applies";
}

TEST_F(LocalAdDrawerTest, AFilledBannerGoesToTheStripUntilItIsLost) {
    // Three load outcomes are queued and used up in the order of the loads below: b fills, the
    // other banner fails, then b fails.
    service->ForceNextLoad("", true);
    service->ForceNextLoad("", false);
    service->ForceNextLoad("", false);
    service->LoadUnit("b", AD_CHANNEL::admob, "p", AD_TYPE::banner);
    At(1.0);
    EXPECT_EQ(Calls(), Lines{"banner b"});
    service->LoadUnit("other", AD_CHANNEL::admob, "p", AD_TYPE::banner);
    At(2.0);
    EXPECT_EQ(Calls(), Lines{}) << "another banner failing leaves the strip";
    service->LoadUnit("b", AD_CHANNEL::admob, "p", AD_TYPE::banner);
    At(3.0);
    // The strip is taken down only when the unit it shows fails to load again.
    EXPECT_EQ(Calls(), Lines{"no banner"});
}

// A drawer that is let go gets both HideAd and HideBanner, whatever it was showing. The first has
// an ad up but no banner, and the second has neither.
TEST_F(LocalAdDrawerTest, TheDrawerIsClearedWhenReplacedOrWhenTheServiceGoes) {
    service->LoadUnit("ist", AD_CHANNEL::admob, "p", AD_TYPE::interstitial);
    At(1.0);
    service->ShowUnit("ist");
    Calls();
    auto next = std::make_shared<RecordingDrawer>();
    service->SetDrawer(next);
    EXPECT_EQ(Calls(), (Lines{"hide", "no banner"}));
    service.reset();
    // There is no "show" line here, so the ad that was up on the old drawer is not handed to the
    // new one.
    EXPECT_EQ(next->calls, (Lines{"hide", "no banner"}));
}

}  // namespace
}  // namespace game::test
