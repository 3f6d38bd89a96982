// The finish window on the whole game as a headless run brings it: the places it shows and
// the rank it reports, each path of its buttons (plain coins, the key chests at three keys,
// the video offers rewarded, refused or not there), the skin collection bar with its stored
// progress, the skin it gives at 100 %, the rating prompt once, and the next race it builds.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/hud/GameMainWindow.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/FinishRules.h"
#include "game/rewards/RacingWheelFinishWindow.h"
#include "game/rewards/ToolsModel.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/services/ads/LocalAdService.h"
#include "game/session/HeadlessGame.h"
#include "game/session/bot/AdCardHand.h"
#include "game/ui/generated/UIBtn8.h"
#include "game/ui/generated/UIFinishFrane.h"
#include "game/ui/generated/UIFinishRanking.h"
#include "game/ui/generated/UIFinishRankingItem.h"
#include "game/ui/generated/UISkinItem.h"
#include "game/ui/generated/UIbtn5.h"
#include "game/wheels/WheelControl.h"

namespace game::test {
namespace {

using Mode = FinishVideoMode;
// Holds the id of the skin being collected. It reads 0 once nothing is left to collect.
constexpr const char* kSkinKey = "COLLECT_SKIN";
// Holds the percent collected so far. The tests rely on it staying below 100, and on the entry
// being absent until a first skin step is stored.
constexpr const char* kProgressKey = "COLLECT_SKIN_PROGRESS";

// Looks the window up anew on each call. Null means it has gone, which is how UntilClosed and the
// tests see the close; comparing the result with a pointer kept from Open shows that the same
// window is still there.
RacingWheelFinishWindow* Finish() {
    return dynamic_cast<RacingWheelFinishWindow*>(WindowManager::GetWindow(WindowId::FINISH));
}
GameMainWindow* RaceWindow() {
    return dynamic_cast<GameMainWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
}
// A missing controller gives -100, a page no test expects, so the comparison fails with a readable
// value instead of crashing on null.
int Page(const engine::ui::Controller* c) { return c ? c->selectedIndex() : -100; }

// Runs each test on a whole headless game of its own. SetUp steps the game until the race window
// is there, Open brings the finish window, and the tests then call its button handlers or
// OnVideoResult directly. Time passes only through Frame, so delayed effects need RunFor or
// UntilClosed before they can be checked. Two listeners collect warnings, window events and
// game_end reports in the vectors below.
class FinishWindowTest : public ::testing::Test {
protected:
    // The game's own frame step, so a loop that adds kFrame per Frame call counts game seconds,
    // not real time.
    static constexpr double kFrame = session::HeadlessGame::kFrameDt;

    void SetUp() override {
        // Registered before the game is built, so warnings from its construction and start-up are
        // collected too.
        logListener_ = engine::Log::AddObserver([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warn) warnings.emplace_back(text);
        });
        game_ = std::make_unique<session::HeadlessGame>(ROLL_DATA_DIR, 5);
        ASSERT_EQ(game_->problem(), "");
        // Bounded, so a start that never reaches the race window fails at the assertion below
        // instead of hanging.
        for (int i = 0; i < 200 && !RaceWindow(); ++i) game_->Frame();
        ASSERT_NE(RaceWindow(), nullptr);
        // Added only once the race window is there, so gameEnds and windows start without the
        // events of the start-up.
        traceListener_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& fields) {
                if (kind == "analytics" && fields.value("name", "") == "game_end") gameEnds.push_back(fields["params"]);
                // Kept as "op id", for example "open RATE_US", which is the exact text the tests
                // search for.
                if (kind == "window") windows.push_back(fields.value("op", "") + " " + fields.value("id", ""));
            },
            "analytics,window");
    }
    void TearDown() override {
        // Removed before the game goes, so its shutdown adds no trace events. The log observer
        // stays until after the reset. Both lambdas hold this, so neither may outlive the fixture.
        engine::Trace::RemoveListener(traceListener_);
        game_.reset();
        engine::Log::RemoveObserver(logListener_);
    }

    void RunFor(double seconds) {
        // The small margin absorbs rounding in the sum. Ten steps of 0.1, for instance, add up to
        // slightly less than 1.0, and without the margin an eleventh frame would run.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) game_->Frame();
    }
    // The game's live list, not a copy: reordering it changes the standings that the finish window
    // reads.
    static std::vector<WheelControl*>& Ranking() { return GameControl::inst()->_lstAllGamePlayer; }
    // Puts the player's wheel (lane order: first) at `place` (0-based) of the ranking.
    static void PlayerAt(int place) {
        auto& list = Ranking();
        auto player = std::find_if(list.begin(), list.end(),
                                   [](WheelControl* w) { return w->playerState == PlayerState::PLAYER; });
        // Saved before the erase, which invalidates the iterator.
        WheelControl* wheel = *player;
        list.erase(player);
        // The position counts in the list without the player. With four wheels, place 3 inserts at
        // the end of the remaining three; a larger place would run past the end.
        list.insert(list.begin() + place, wheel);
    }
    // Opens the window for a finish with `coins` and lets it show.
    RacingWheelFinishWindow* Open(int coins) {
        // The coins travel as the window's opening argument. The place comes from the ranking as
        // it stands now, so PlayerAt has to be called before Open.
        WindowManager::Open(WindowId::FINISH, {coins});
        RunFor(1.1);
        RacingWheelFinishWindow* w = Finish();
        // ADD_FAILURE records the failure but does not stop the test, so callers still check the
        // returned pointer before using it.
        if (!w || !w->view()) ADD_FAILURE() << "the finish window did not open with its content";
        return w;
    }
    static void SetGold(int coins) {
        CharModel& profile = CharModel::inst();
        // Spending the whole balance first makes the result exact. With 35 coins held, SetGold(10)
        // spends 35 and then adds 10, where adding alone would give 45.
        profile.UseGold(profile.gold());
        profile.AddGold(coins);
    }
    bool Warned(std::string_view text) const {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(text) != std::string::npos; });
    }
    // The default of -1 tells an entry that was never written from a stored 0. The skin progress
    // needs this: -1 means no step was stored, 0 means a skin was just given.
    static int Stored(const char* key) { return engine::Prefs::GetInt(key, -1); }
    // From now on no video fills: the ones ready are watched away and no load fills again.
    void NoVideos() {
        RunFor(3.0);  // the start-up's loads have answered
        auto& service = static_cast<LocalAdService&>(ADTrader::inst().service());
        for (int i = 0; i < 10000; ++i) service.ForceNextLoad("", false);  // loads are retried
        for (int i = 0; i < 5 && (ADTrader::inst().IsAvaiable("scn_video_settle") ||
                                  ADTrader::inst().IsAvaiable("scn_video_skin"));
             ++i) {
            const char* scene = ADTrader::inst().IsAvaiable("scn_video_settle") ? "scn_video_settle" : "scn_video_skin";
            // The callback ignores the outcome, because the video is played only to use it up. The
            // eight seconds of frames below let it run, with GetThroughAd working the ad through
            // the game's input.
            AdLabor::ShowVideoAd(scene, [](bool) {});
            for (double t = 0; t < 8.0; t += kFrame) {
                bot::GetThroughAd(game_->input());
                game_->Frame();
            }
        }
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // runs on.
        ASSERT_FALSE(ADTrader::inst().IsAvaiable("scn_video_settle"));
        ASSERT_FALSE(ADTrader::inst().IsAvaiable("scn_video_skin"));
    }
    // The player takes the coins of the coin window, which pays as it goes.
    void TakeTheCoins() {
        RunFor(1.0);
        // The dynamic_cast gives null both when no window is open and when it is of another type,
        // so the assertion covers both.
        auto* coins = dynamic_cast<CoinAchieveWindow*>(WindowManager::GetWindow(WindowId::COIN_ACHIEVE));
        ASSERT_NE(coins, nullptr) << "the coin window opens";
        coins->Dismiss();
        RunFor(0.5);
    }
    // Up to `seconds` until the finish window has gone.
    void UntilClosed(double seconds = 4.0) {
        // Gives up silently when the time is over, so callers check Finish() afterwards.
        for (double t = 0; t < seconds && Finish(); t += kFrame) game_->Frame();
    }

    std::vector<std::string> warnings;
    std::vector<nlohmann::ordered_json> gameEnds;
    std::vector<std::string> windows;
    // Held by pointer so that TearDown can destroy it between the removal of the two listeners.
    std::unique_ptr<session::HeadlessGame> game_;

private:
    int logListener_ = 0;
    int traceListener_ = 0;
};

// The step completes when the sum reaches 100: 79 + 20 = 99 is stored and still collecting, 80 +
// 20 = 100 completes. The shown value is not capped, so 99 + 20 shows 119, and a negative stored
// value counts as 0, so -5 + 20 shows 20.
TEST(FinishRulesTest, ASkinStepIsStoredBelowOneHundredAndCompletesTheCardFromThere) {
    struct Case {
        int stored, add, shown;
        bool complete;
    };
    for (const Case& c : {Case{0, 20, 20, false}, Case{79, 20, 99, false}, Case{80, 20, 100, true},
                          Case{99, 20, 119, true}, Case{-5, 20, 20, false}}) {
        const FinishRules::SkinStep step = FinishRules::AddSkinProgress(c.stored, c.add);
        EXPECT_EQ(step.shown, c.shown) << c.stored;
        EXPECT_EQ(step.complete, c.complete) << c.stored;
        EXPECT_EQ(step.store, !c.complete) << "100 % or more is never stored: " << c.stored;
    }
}

TEST(FinishRulesTest, EachVideoOfferHasItsScene) {
    EXPECT_EQ(FinishRules::VideoScene(0), "scn_video_settle");
    EXPECT_EQ(FinishRules::VideoScene(1), "scn_video_skinpercent");
    EXPECT_EQ(FinishRules::VideoScene(2), "scn_video_skin");
    EXPECT_EQ(FinishRules::VideoScene(7), "scn_video_settle") << "any other mode: the double-coin scene";
}

TEST_F(FinishWindowTest, ThePlayersPlaceIsItsRowAndZeroOutsideTheFirstFour) {
    for (int place = 0; place < 4; ++place) {
        PlayerAt(place);
        EXPECT_EQ(FinishRules::PlayerRank(Ranking()), place + 1);
    }
    // A fifth wheel ahead of the player: the player is not shown, its rank is 0.
    Ranking().insert(Ranking().begin(), Ranking()[1]);
    // The loop left the player at index 3. The extra entry moves it to index 4, beyond the four
    // rows shown.
    EXPECT_EQ(FinishRules::PlayerRank(Ranking()), 0);
    // The extra entry repeats a pointer already in the game's own list, so it is taken out again
    // before the game goes on.
    Ranking().erase(Ranking().begin());
    EXPECT_EQ(FinishRules::PlayerRank({}), 0);
}

// Covers the path with no win: place 2 is the third row, so there is no level-up and no skin page,
// and one press of the plain button leads through to a rebuilt race.
TEST_F(FinishWindowTest, ALossShowsThePlacesPaysThePlainCoinsOnceAndReplaysTheLevel) {
    SetGold(10);
    PlayerAt(2);
    // Read after PlayerAt, since moving the player can change who leads.
    const std::string leader = Ranking()[0]->names;
    // Set to another value first, so the check below shows that opening the window after a loss
    // really writes the limit.
    RacingWheelModel::inst().aiReduceUpperLimit = 7;
    RacingWheelFinishWindow* w = Open(95);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rank(), 3);
    UIFinishRanking* board = w->view()->ranking;
    EXPECT_EQ(board->a->name1->text(), leader);
    EXPECT_EQ(board->c->number1->text(), "3");
    // Page 1 marks the player's row. Only row c has it, matching rank 3.
    EXPECT_EQ((std::vector<int>{Page(board->a->state), Page(board->b->state), Page(board->c->state), Page(board->d->state)}),
              (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(w->view()->noAdBtn->title(), "95");
    // The video offer shows twice the plain coins: 2 * 95 = 190.
    EXPECT_EQ(w->view()->watchVideoBtn->coin->text(), "190");
    EXPECT_EQ(CharModel::inst().GetLevel(), 1) << "no level-up after a loss";
    EXPECT_FLOAT_EQ(RacingWheelModel::inst().aiReduceUpperLimit, FinishRules::kLossAiReduceUpperLimit);
    // The report goes out as the window opens, before a button is pressed, so IsVideo is still 0
    // here.
    ASSERT_EQ(gameEnds.size(), 1u);
    EXPECT_EQ(gameEnds[0]["Rank"], 3);
    EXPECT_EQ(gameEnds[0]["coin"], 95);
    EXPECT_EQ(gameEnds[0]["IsVideo"], 0);

    w->OnClickNext();
    w->OnClickNext();  // a second tap while it closes pays nothing more
    // 10 held before plus 95 paid once. Had the second tap paid as well, this would be 200.
    EXPECT_EQ(CharModel::inst().gold(), 105);
    EXPECT_EQ(Stored("gold"), 105);
    UntilClosed();
    EXPECT_EQ(Finish(), nullptr);
    EXPECT_EQ(Stored(kProgressKey), -1) << "no skin progress after a loss";
    EXPECT_EQ(GameControl::inst()->_levelNumber, 1) << "the same level again";
    EXPECT_FALSE(GameControl::inst()->raceStarted());
    EXPECT_TRUE(RaceWindow()->acceleratorShow()) << "the race window is ready for the next race";
}

// The player is left in first place, so the plain button works in two stages: the first press pays
// the coins and turns to the skin page, the second closes the window and builds the next level.
TEST_F(FinishWindowTest, AWinRaisesTheLevelAndTheSkinBarTwentyPercentBeforeTheNextLevel) {
    RacingWheelFinishWindow* w = Open(120);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rank(), 1);
    EXPECT_EQ(Stored(CharModel::kLevelKey.data()), 2) << "stored as the window opens";
    const int target = Stored(kSkinKey);
    EXPECT_GT(target, 0) << "a skin not owned yet is the collection's target";
    EXPECT_FALSE(ToolsModel::inst().Unlock(target));
    // The controller's page index is the skin id itself, so the card shows the stored target.
    EXPECT_EQ(Page(w->view()->skinItem->skinType), target);

    w->OnClickNext();
    EXPECT_EQ(CharModel::inst().gold(), 120);
    RunFor(3.0);
    ASSERT_EQ(Finish(), w) << "a win with skins left shows the skin page";
    EXPECT_EQ(Page(w->view()->state), 1);
    EXPECT_EQ(w->videoMode(), static_cast<int>(Mode::SkinPercent));
    // No progress was stored before, which counts as 0, so the first win shows 0 + 20.
    EXPECT_EQ(w->view()->skinItem->jindu->text(), "20%");
    EXPECT_EQ(Stored(kProgressKey), 20);

    w->OnClickNext();
    UntilClosed();
    EXPECT_EQ(Finish(), nullptr);
    EXPECT_EQ(GameControl::inst()->_levelNumber, 2) << "the next level is built";
    EXPECT_EQ(CharModel::inst().gold(), 120) << "the skin page pays nothing more";
    EXPECT_EQ(Stored(kProgressKey), 20);
}

TEST_F(FinishWindowTest, TheBarAtOneHundredStoresNothingAndThePlainButtonGivesTheSkin) {
    // Written before Open, so that this win's step is 80 + 20 = 100 and completes the card.
    engine::Prefs::SetInt(kProgressKey, 80);
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    // Remembered now, because giving the skin replaces the stored target with the next one.
    const int target = Stored(kSkinKey);
    w->OnClickNext();
    RunFor(3.0);
    ASSERT_EQ(Finish(), w);
    EXPECT_EQ(w->view()->skinItem->jindu->text(), "100%");
    EXPECT_EQ(Page(w->view()->skinItem->GetSkin), 1);
    EXPECT_EQ(Page(w->view()->noAdBtn->state), 2);
    EXPECT_EQ(w->videoMode(), static_cast<int>(Mode::Skin));
    // Since 80 stays stored until the skin is given, a step computed again from the store would
    // reach 100 again rather than go past it.
    EXPECT_EQ(Stored(kProgressKey), 80) << "100 % is never stored";

    w->OnClickNext();
    EXPECT_TRUE(ToolsModel::inst().Unlock(target)) << "owned";
    EXPECT_EQ(ToolsModel::inst().GetUseTools(), target) << "and in use";
    EXPECT_EQ(Stored(kProgressKey), 0);
    EXPECT_NE(Stored(kSkinKey), target) << "the next target";
    UntilClosed();
    EXPECT_EQ(Finish(), nullptr);
}

TEST_F(FinishWindowTest, NinetyNineIsStoredAndStillCollecting) {
    // One percent below the completing case: 79 + 20 = 99 is stored and the offer stays on more
    // progress, not on the skin.
    engine::Prefs::SetInt(kProgressKey, 79);
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    w->OnClickNext();
    RunFor(3.0);
    EXPECT_EQ(w->view()->skinItem->jindu->text(), "99%");
    EXPECT_EQ(Page(w->view()->skinItem->GetSkin), 0);
    EXPECT_EQ(w->videoMode(), static_cast<int>(Mode::SkinPercent));
    EXPECT_EQ(Stored(kProgressKey), 99);
}

TEST_F(FinishWindowTest, AWinWithEverySkinOwnedHasNoSkinPage) {
    // A copy taken before the loop, because SaveTools changes which skins count as locked.
    const std::vector<int> locked = ToolsModel::inst().GetNoToolsData();
    for (int id : locked) ToolsModel::inst().SaveTools(id);
    ASSERT_TRUE(ToolsModel::inst().GetLastTools());
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    EXPECT_EQ(Stored(kSkinKey), 0) << "nothing left to collect";
    w->OnClickNext();
    // One press is enough here: with no skin page to turn to, the window closes after paying.
    UntilClosed();
    EXPECT_EQ(Finish(), nullptr);
    EXPECT_EQ(Stored(kProgressKey), -1);
}

TEST_F(FinishWindowTest, ThreeKeysHandOverToTheKeyChestsWhateverThePlace) {
    ToolsModel::inst().SetCntKeys(3);
    // Last place, to show that three keys lead to the chests without a win.
    PlayerAt(3);
    RacingWheelFinishWindow* w = Open(90);
    ASSERT_TRUE(w);
    w->OnClickNext();
    EXPECT_EQ(CharModel::inst().gold(), 90) << "the coins are paid as the chests open";
    // Two outcomes count as asking for the chests: the window opens, or the manager warns that it
    // is not registered.
    EXPECT_TRUE(std::find(windows.begin(), windows.end(), "open RACING_WHEEL_BOX") != windows.end() ||
                Warned("@WindowManager unregister RACING_WHEEL_BOX"))
        << "the key chests are asked for";
    // When the chests close (or cannot open), the flow goes on to the next race.
    if (WindowManager::GetWindow(WindowId::RACING_WHEEL_BOX)) WindowManager::Close(WindowId::RACING_WHEEL_BOX);
    UntilClosed(6.0);
    EXPECT_EQ(Finish(), nullptr);
}

TEST_F(FinishWindowTest, NoVideoLeavesTheWindowAsItWasAndARefusedVideoChangesNothing) {
    // Used up before the window opens, so the offer has no video to play when it is pressed.
    NoVideos();
    SetGold(0);
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    w->OnClickVideoCoin();
    EXPECT_TRUE(std::find(windows.begin(), windows.end(), "open CONFIRM") != windows.end())
        << "the player is told that no video is there";
    WindowManager::Close(WindowId::CONFIRM);
    // Hands the window a refused result directly, without a video having played. The offer, the
    // coins and the touch input must come through unchanged.
    w->OnVideoResult(false);
    RunFor(1.0);
    EXPECT_EQ(Finish(), w);
    EXPECT_EQ(w->videoMode(), static_cast<int>(Mode::DoubleCoins));
    EXPECT_EQ(CharModel::inst().gold(), 0);
    EXPECT_TRUE(w->view()->touchable());
    EXPECT_FALSE(RacingWheelModel::inst().onVideoNextLevel);
    w->OnClickNext();
    EXPECT_EQ(CharModel::inst().gold(), 100) << "the plain coins are still there";
}

TEST_F(FinishWindowTest, ARewardedDoubleVideoPaysTwiceTheCoinsAndNotTheBase) {
    SetGold(0);
    // Second place is a loss, so no skin page comes between the payment and the close.
    PlayerAt(1);
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    // Calls the result handler directly, which keeps this test independent of the ad service's
    // loading and timing. The next test takes the same path through a real video.
    w->OnVideoResult(true);
    EXPECT_TRUE(RacingWheelModel::inst().onVideoNextLevel) << "the next finish shows no interstitial";
    TakeTheCoins();
    // 2 * 100 from the video and nothing from the plain button; paying both would give 300.
    EXPECT_EQ(CharModel::inst().gold(), 200);
    EXPECT_EQ(w->onWatchVideoGetCoin(), 1);
    UntilClosed(5.0);
    EXPECT_EQ(Finish(), nullptr);
    EXPECT_EQ(CharModel::inst().gold(), 200) << "the base coins are not paid on this path";
}

TEST_F(FinishWindowTest, TheDoubleOfferWatchedOnTheLocalAdServicePaysTwiceTheCoins) {
    RunFor(2.0);  // the ad layer runs from start-up, on the local ad service's defaults
    ASSERT_TRUE(ADTrader::inst().IsAvaiable("scn_video_settle"));
    SetGold(0);
    PlayerAt(1);
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    w->OnClickVideoCoin();
    // The result arrives some frames later. Until then the window is pending and must ignore its
    // other button.
    EXPECT_TRUE(w->videoPending());
    w->OnClickNext();  // nothing reaches the window while the video plays
    EXPECT_EQ(CharModel::inst().gold(), 0);
    // The player watches the video to the end and closes its card.
    for (double t = 0; t < 15.0 && w->videoPending(); t += kFrame) {
        bot::GetThroughAd(game_->input());
        game_->Frame();
    }
    ASSERT_FALSE(w->videoPending()) << "the video answered";
    TakeTheCoins();
    EXPECT_EQ(CharModel::inst().gold(), 200);
    EXPECT_TRUE(RacingWheelModel::inst().onVideoNextLevel);
    UntilClosed(5.0);
    EXPECT_EQ(Finish(), nullptr);
    EXPECT_EQ(CharModel::inst().gold(), 200);
}

TEST_F(FinishWindowTest, TheProgressVideoAddsTwentyMoreAndAtOneHundredTheSkinNeedsNoVideo) {
    NoVideos();
    // The win stores 60 + 20 = 80, and the video then brings the bar to 80 + 20 = 100. That last
    // step completes the card, so the stored value stays at 80.
    engine::Prefs::SetInt(kProgressKey, 60);
    RacingWheelFinishWindow* w = Open(100);
    ASSERT_TRUE(w);
    const int target = Stored(kSkinKey);
    w->OnClickNext();
    RunFor(3.0);
    ASSERT_EQ(w->videoMode(), static_cast<int>(Mode::SkinPercent));
    EXPECT_EQ(Stored(kProgressKey), 80);
    w->OnVideoResult(true);
    RunFor(2.0);
    ASSERT_EQ(Finish(), w);
    EXPECT_TRUE(w->noWatchVideoGetSkin());
    EXPECT_EQ(w->view()->skinItem->jindu->text(), "100%");
    EXPECT_EQ(w->videoMode(), static_cast<int>(Mode::SkinFree)) << "no skin video here: the skin is free";
    // The plain button is hidden because the main button now gives the skin without a video.
    EXPECT_FALSE(w->view()->noAdBtn->visible());
    EXPECT_EQ(Stored(kProgressKey), 80);
    // Goes through the video button's handler although no video can play: in SkinFree mode it
    // gives the skin at once.
    w->OnClickVideoCoin();
    EXPECT_TRUE(ToolsModel::inst().Unlock(target));
    EXPECT_EQ(Stored(kProgressKey), 0);
    UntilClosed();
    EXPECT_EQ(Finish(), nullptr);
}

TEST_F(FinishWindowTest, TheRatingPromptComesOnceFromLevelFive) {
    struct Case {
        int level;
        bool asked;
    };
    // The three cases share one game and its stored flag, so their order matters. Level 4 is too
    // early, level 5 asks, and level 6 is silent because the player was already asked.
    for (const Case& c : {Case{4, false}, Case{5, true}, Case{6, false}}) {
        PlayerAt(1);  // a loss: the level stays where it is
        engine::Prefs::SetInt(CharModel::kLevelKey.data(), c.level);
        // The list of window events grows over the rounds, so the counts before and after the
        // press are compared instead of searching for the event.
        const auto before = std::count(windows.begin(), windows.end(), "open RATE_US");
        RacingWheelFinishWindow* w = Open(90);
        ASSERT_TRUE(w);
        w->OnClickNext();
        const auto after = std::count(windows.begin(), windows.end(), "open RATE_US");
        EXPECT_EQ(after > before, c.asked) << "level " << c.level;
        // Closed here so that the prompt does not stay open into the next round.
        if (WindowManager::GetWindow(WindowId::RATE_US)) WindowManager::Close(WindowId::RATE_US);
        UntilClosed();
        ASSERT_EQ(Finish(), nullptr);
    }
    EXPECT_EQ(Stored("isScored"), 1);
}

}  // namespace
}  // namespace game::test
