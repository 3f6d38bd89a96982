// What a player sees of ads in the whole game: the break screen's timing around an
// interstitial, the ad card (countdown, when its close button shows, what closing pays, a
// tap on the ad), and the banner strip under the race window.
#include "tests/game/services/ads/AdScreenFixture.h"

#include <cmath>
#include <optional>

#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/ScreenCover.h"
#include "game/hud/GameMainWindow.h"
#include "game/rewards/ToolsModel.h"
#include "game/services/ads/LocalAdService.h"
#include "game/services/ads/ui/AdBannerStrip.h"
#include "game/services/ads/ui/AdBreakWindow.h"
#include "game/services/ads/ui/AdCard.h"
#include "game/services/ads/ui/AdScreen.h"
#include "game/ui/generated/UIAdCardFrame.h"
#include "game/ui/generated/UIBtnClose.h"
#include "game/ui/generated/UIGameMain.h"

namespace game::test {
namespace {

// Drives ads in a headless game and judges them from two sides: the recorded trace, whose entries
// carry simulated time, and the live card, banner and break window reached through the service's
// drawer. The accessors cast down without a check, so they need a LocalAdService whose drawer is
// an AdScreen. Each test starts after the fixture's SetUp, with an interstitial loaded and the
// trace emptied. Simulated time passes by running frames, so every wait is a loop of frames, and
// the tolerances are given in frames.
LocalAdService& Service() { return static_cast<LocalAdService&>(ADTrader::inst().service()); }
const AdScreen& Screen() { return *static_cast<const AdScreen*>(Service().drawer()); }
const AdCard& Card() { return Screen().card(); }
UIAdCardFrame* CardView() { return Card().view(); }
bool Shows(const engine::ui::GObject* o) { return o && o->internalVisible(); }

TEST_F(AdScreenTest, TheBreakScreenOpensASecondBeforeTheAdAndClosesTwoSecondsAfterTheShow) {
    const double asked = Now();
    AdLabor::ShowInterAd(kInterstitial, true);
    // Four seconds has to hold the show delay and then the close delay, with room to spare, or the
    // close entry would not be recorded yet.
    RunFor(4.0);
    const double open = When("window open AD_BREAK");
    const double show = When(std::string("ad show ") + kInterstitial);
    const double close = When("window close AD_BREAK");
    // When gives -1 for an entry that never came. These stops come before the subtractions, where
    // a -1 would pass for a time.
    ASSERT_GE(open, 0);
    ASSERT_GE(show, 0);
    ASSERT_GE(close, 0);
    EXPECT_NEAR(open, asked, 2 * kFrame);
    // Entries can only fall on frames, so a delay may be rounded by up to one frame; the extra
    // half absorbs the rounding of the added frame times.
    EXPECT_NEAR(show - open, AdBreakWindow::kShowDelay, 1.5 * kFrame);
    EXPECT_NEAR(close - show, AdBreakWindow::kCloseDelay, 1.5 * kFrame);
    // When looks at the first matching entry only, so a second show would go unnoticed without
    // this count.
    EXPECT_EQ(Count(std::string("ad show ") + kInterstitial), 1);
    EXPECT_TRUE(Card().shown()) << "the ad stays up over the race window after the break screen has gone";
}

TEST_F(AdScreenTest, TheBreakScreenTakesTheTapsMeantForTheRaceWindow) {
    auto* race = dynamic_cast<GameMainWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
    ASSERT_NE(race, nullptr);
    // The tap below can only prove something while the race still waits for it, so that state is
    // checked first.
    ASSERT_TRUE(race->acceleratorShow()) << "the race waits for the start tap";
    // Opens the break window directly, without AdLabor. The tap comes 0.5 s later, before the ad
    // is due, so it is the break window and not the ad card that has to take it.
    WindowManager::Open(WindowId::AD_BREAK, {Payload(kInterstitial)});
    RunFor(0.5);
    // The tap goes through the root's pointer at the middle of the race's button, so what lies on
    // top there decides who gets it.
    Tap(race->view()->clickRandom);
    RunFor(0.1);
    EXPECT_TRUE(race->acceleratorShow()) << "the tap did not start the race under the break screen";
}

TEST_F(AdScreenTest, ABreakScreenClosedBeforeItsSecondShowsNoAd) {
    WindowManager::Open(WindowId::AD_BREAK, {Payload(kInterstitial)});
    RunFor(0.5);
    ASSERT_TRUE(WindowManager::IsOpened(WindowId::AD_BREAK));
    WindowManager::Close(WindowId::AD_BREAK, false);
    // Runs far past the moment the ad was due, so a show that was merely late would still be
    // caught.
    RunFor(4.0);
    EXPECT_EQ(Count(std::string("ad show ") + kInterstitial), 0);
    EXPECT_FALSE(Card().shown());
    // A null window means it is gone from the manager, not just hidden.
    EXPECT_EQ(WindowManager::GetWindow(WindowId::AD_BREAK), nullptr);
}

TEST_F(AdScreenTest, AnInterstitialCountsDownItsLengthAndOnlyThenShowsItsCloseButton) {
    AdLabor::ShowInterAd(kInterstitial, false);
    // The card must be up within a second, as no break screen is asked for.
    RunUntil([] { return Card().shown(); }, 1);
    ASSERT_TRUE(Card().shown());
    UIAdCardFrame* card = CardView();
    ASSERT_NE(card, nullptr);
    // The root draws its children in order, so the last child is the topmost one.
    EXPECT_EQ(engine::ui::GRoot::inst().GetChildAt(engine::ui::GRoot::inst().numChildren() - 1), card)
        << "the card lies above every window";
    EXPECT_EQ(card->width(), engine::ui::GRoot::inst().width());
    EXPECT_EQ(card->height(), engine::ui::GRoot::inst().height());
    // The house ad shows a skin the player can still get.
    const auto& locked = ToolsModel::inst().GetNoToolsData();
    // Calling front() on an empty list is undefined, so the test stops here if no skin is left to
    // offer.
    ASSERT_FALSE(locked.empty());
    EXPECT_EQ(card->skin->selectedIndex(), locked.front());

    // The length comes from the default settings, but the expected texts below are fixed at five
    // numbers; changing the default away from 5 s means changing that list too.
    const double length = LocalAdSettings{}.defaults.showSeconds;
    const double start = Now();
    std::vector<std::string> shown;
    // The loop ends when the card leaves the Wait phase. The extra second is a limit, so a
    // countdown that sticks fails the checks below instead of running forever.
    while (Card().shown() && Card().phase() == AdCard::Phase::Wait && Now() - start < length + 1) {
        // Records a text only when it differs from the last one, so the many frames showing "5"
        // become one entry. A number that is skipped or comes back changes the list and fails the
        // comparison.
        if (shown.empty() || shown.back() != card->txtCountdown->text()) shown.push_back(card->txtCountdown->text());
        EXPECT_FALSE(Shows(card->btnClose)) << "at " << Now() - start;
        Tap(card->btnClose);  // a tap where the button will be does nothing yet
        Frame();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // The start is read after the frame that put the card up, so the measured wait can be about a
    // frame off the real one.
    EXPECT_NEAR(Now() - start, length, 0.1 + kFrame);
    // The loop can also end because the card vanished or the time limit passed; only the Done
    // phase means that the countdown ran out.
    ASSERT_EQ(Card().phase(), AdCard::Phase::Done);
    EXPECT_TRUE(Shows(card->btnClose));
    EXPECT_FALSE(Shows(card->txtCountdown));
    EXPECT_EQ(Count(std::string("ad closed ") + kInterstitial), 0) << "nothing closes it but the player";

    RunFor(3);
    EXPECT_TRUE(Card().shown());
    Tap(card->btnClose);
    RunFor(0.1);
    EXPECT_FALSE(Card().shown());
    // Count compares whole entries. A close that paid would read "ad closed scn_insert_game_start
    // rewarded" and not match, so this also shows that an interstitial pays nothing.
    EXPECT_EQ(Count(std::string("ad closed ") + kInterstitial), 1);
}

TEST_F(AdScreenTest, ARewardedVideoPaysOnlyWhenWatchedToTheEndAndTheNetworkRewards) {
    struct Case {
        const char* name;
        double closeAfter;                 // seconds from the show
        std::optional<bool> networkPays;   // what a script forces, else the settings (pays)
        bool rewarded;
    };
    // The closing times lie on both sides of the 5 s length: 4.8 s is 0.2 s short and pays
    // nothing, 5.2 s is 0.2 s past it and pays unless the network refuses.
    const Case cases[] = {
        {"closed at once", 0.5, {}, false},
        {"closed a moment before the end", 4.8, {}, false},
        {"watched to the end", 5.2, {}, true},
        {"watched, the network does not reward", 5.2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case shows a video of its own, so it first waits for one to be available again
        // after the case before.
        RunUntil([] { return ADTrader::inst().IsAvaiable(kVideo); }, 5);
        ASSERT_TRUE(ADTrader::inst().IsAvaiable(kVideo));
        // This asks whether a value is present, not whether it is true: the last case holds false
        // and still forces it, while an empty one leaves the settings to decide.
        if (c.networkPays) Service().ForceNextReward(*c.networkPays);
        std::vector<bool> results;
        AdLabor::ShowVideoAd(kVideo, [&results](bool r) { results.push_back(r); });
        RunUntil([] { return Card().shown(); }, 1);
        ASSERT_TRUE(Card().shown());
        UIAdCardFrame* card = CardView();
        EXPECT_TRUE(Shows(card->btnClose)) << "a video can be closed at any time";
        EXPECT_TRUE(Shows(card->txtRewardHint));
        // Counted from the frame in which the card was first seen, not from the request, so
        // loading does not eat into the watching time.
        RunFor(c.closeAfter);
        Tap(card->btnClose);
        RunFor(0.2);
        EXPECT_FALSE(Card().shown());
        // The list must hold exactly one answer, so a callback that never runs or runs twice fails
        // just as a wrong answer does.
        EXPECT_EQ(results, std::vector<bool>{c.rewarded});
    }
}

TEST_F(AdScreenTest, TappingTheAdIsAClickAndLeavesItUp) {
    AdLabor::ShowInterAd(kInterstitial, false);
    RunUntil([] { return Card().shown(); }, 1);
    ASSERT_TRUE(Card().shown());
    Tap(CardView()->adBody);
    Tap(CardView()->txtTitle);  // the text on the ad is part of it
    RunFor(0.1);
    // One click for each tap: had the title swallowed its tap, the count would be 1.
    EXPECT_EQ(Count(std::string("ad clicked ") + kInterstitial), 2);
    EXPECT_TRUE(Card().shown());
}

TEST_F(AdScreenTest, TheCardHidesTheWholeScreenOfAnyShapeWhileTheBreakScreenLetsTheRaceShowThrough) {
    // Under a covering card the renderer leaves the race scene out; the break screen dims it.
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    // Root size times scale factor gives back the screen size in force before the test, which is
    // kept because the sizes below replace it.
    const float designWidth = root.width() * root.contentScaleFactor();
    const float designHeight = root.height() * root.contentScaleFactor();
    std::vector<engine::ui::UIDrawItem> items;
    // Resizes the root, collects its draw items anew and asks whether one of them covers the whole
    // screen. The root stays at the new size afterwards.
    const auto covered = [&](int width, int height) {
        root.SetScreenSize(static_cast<float>(width), static_cast<float>(height));
        root.CollectDrawItems(items);
        return engine::ui::CoveringItem(items, root.contentScaleFactor(), width, height).has_value();
    };
    // Two 9:16 screens, a taller phone, one on its side and a 3:4 tablet, so a card fitted to one
    // shape only would leave a gap somewhere.
    const int sizes[][2] = {{540, 960}, {720, 1280}, {1080, 2340}, {1280, 720}, {768, 1024}};
    AdLabor::ShowInterAd(kInterstitial, true);
    // Half a second is inside the break screen's wait, so the break window is up and the card is
    // not.
    RunFor(0.5);
    ASSERT_TRUE(WindowManager::IsOpened(WindowId::AD_BREAK));
    for (const auto& size : sizes) EXPECT_FALSE(covered(size[0], size[1])) << size[0] << "x" << size[1];
    // The break window is still open when the card comes, since it closes only after its own
    // delay. What changes between the two loops is the card.
    RunUntil([] { return Card().shown(); }, 1);
    ASSERT_TRUE(Card().shown());
    for (const auto& size : sizes) EXPECT_TRUE(covered(size[0], size[1])) << size[0] << "x" << size[1];
    // The root is a shared singleton that outlives this test's body, so its size is put back.
    root.SetScreenSize(designWidth, designHeight);
}

TEST_F(AdScreenTest, TheBannerStripSitsUnderTheRaceWindowWhoseButtonsMoveUpAboveIt) {
    auto* race = dynamic_cast<GameMainWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->view(), nullptr);
    engine::ui::GObject* button = race->view()->btnAddSpeed;
    ASSERT_NE(button, nullptr);
    const float rootHeight = engine::ui::GRoot::inst().height();
    // The button's bottom edge, taken before the strip exists; the same expression is read again
    // later, so the difference is the shift alone.
    const float buttonBottom = button->LocalToGlobal({0, button->height()}).y;
    EXPECT_EQ(race->height(), rootHeight);

    // The ad layer loads the banner placement every 30 s.
    RunUntil([] { return Screen().banner().shown(); }, 35);
    // The 35 s limit allows one full 30 s load period and 5 s more.
    ASSERT_TRUE(Screen().banner().shown());
    const engine::ui::GObject* strip = Screen().banner().view();
    EXPECT_EQ(strip->y() + strip->height(), rootHeight);
    EXPECT_EQ(strip->width(), engine::ui::GRoot::inst().width());
    // The window gives up exactly the strip's height. With a strip 100 high, the window ends 100
    // higher and the button's bottom edge moves up by the same 100.
    EXPECT_EQ(race->height(), rootHeight - strip->height());
    const float movedBottom = button->LocalToGlobal({0, button->height()}).y;
    EXPECT_EQ(movedBottom, buttonBottom - strip->height());
    EXPECT_LE(movedBottom, strip->y()) << "the upgrade buttons stay clear of the strip";
    // Something must answer a touch 10 units below the strip's top edge.
    EXPECT_EQ(engine::ui::GRoot::inst().HitTestAt({strip->width() * 0.5f, strip->y() + 10}) != nullptr, true);

    // A full-screen window opened while the strip is up ends above it too; without the strip
    // they take the whole screen again.
    WindowManager::Open(WindowId::SETTING);
    RunFor(0.1);
    const auto* settings = WindowManager::GetWindow(WindowId::SETTING);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->height(), rootHeight - strip->height());
    // No frame runs between this call and the checks, so windows already open must be resized by
    // the call itself.
    WindowExtend::SetBottomBand(0);
    EXPECT_EQ(settings->height(), rootHeight);
    EXPECT_EQ(race->height(), rootHeight);
    // The strip is still up, so its band is restored before the ad is shown.
    WindowExtend::SetBottomBand(strip->height());

    // An ad covers the strip too.
    AdLabor::ShowInterAd(kInterstitial, false);
    RunUntil([] { return Card().shown(); }, 1);
    ASSERT_TRUE(Card().shown());
    EXPECT_GT(engine::ui::GRoot::inst().GetChildIndex(CardView()), engine::ui::GRoot::inst().GetChildIndex(strip));
}

}  // namespace
}  // namespace game::test
