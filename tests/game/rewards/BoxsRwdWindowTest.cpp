// The key chests: three keys open three coin chests and then the video offer; the key
// video's three more keys and where the best prize then lies; nine chests opened; the best
// prize once, as a skin or as 200 coins; taps that do nothing; closing with the callback;
// and a damaged stored flag.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/BoxsRwdWindow.h"
#include "game/rewards/ToolsModel.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "tests/game/rewards/SkinBoxFixture.h"

namespace game::test {
namespace {

using engine::Prefs;
using W = BoxsRwdWindow;

// Holds the record of close callbacks that the tests compare against. Open does not reset closed_,
// so a test that opens several windows and checks the record has to clear it between passes.
class BoxsRwdWindowTest : public SkinBoxTest {
protected:
    W* Open(int keys) {
        ToolsModel::inst().SetCntKeys(keys);
        // The callback writes into this fixture, so it must not run once the fixture is gone.
        W* w = W::Open([this](bool box) { closed_.push_back(box); });
        RunFor(1.0);  // every chest has faded in
        // ADD_FAILURE is used because ASSERT_TRUE cannot stand in a function that returns a value.
        // It does not stop the test, so w may still come back null and each caller asserts it
        // before use.
        if (!w || W::inst != w || !w->view()) ADD_FAILURE() << "the chest window did not open with its content";
        return w;
    }
    // Taps the closed chests in order until `count` were opened; the prizes shown.
    std::vector<int> OpenChests(W* w, int count) {
        std::vector<int> prizes;
        // Taps that open nothing are not counted, so the result is shorter than `count` when the
        // keys run out; callers check the size first. Opened chests are skipped, so a second call
        // goes on where the first stopped: after chests 0 to 2 it opens 3 to 5.
        for (int i = 0; i < ChestPrizes::kChests && static_cast<int>(prizes.size()) < count; ++i) {
            if (w->chestState(i) != W::CLOSED) continue;
            w->OnTapChest(i);
            // Read straight after the tap, with no frame between: the chest must become OPENED
            // inside OnTapChest.
            if (w->chestState(i) == W::OPENED) prizes.push_back(w->chestPrize(i));
            RunFor(0.1);
        }
        return prizes;
    }
    static int Keys() { return ToolsModel::inst().cntKeys(); }
    std::vector<bool> closed_;
};

TEST_F(BoxsRwdWindowTest, ThreeKeysOpenThreeCoinChestsThenTheVideoIsOffered) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Fresh();
        // Seeded before the window opens, so a failing draw can be repeated from the seed in the
        // trace message.
        engine::Random::InitState(seed);
        W* w = Open(3);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->frameState(), W::OPENING);
        const std::vector<int> prizes = OpenChests(w, 3);
        ASSERT_EQ(prizes.size(), 3u);
        // The range shuts out both forms of the best prize: 200 coins is above 15, and the skin's
        // marker is not a coin amount.
        for (int p : prizes) {
            EXPECT_GE(p, 10) << "the best prize is never among the first three";
            EXPECT_LE(p, 15);
        }
        // Holds only with gold at 0 when the window opens; prizes of 10, 12 and 15 must leave 37.
        EXPECT_EQ(CharModel::inst().gold(), std::accumulate(prizes.begin(), prizes.end(), 0));
        // Reads the stored values rather than the model, so spending a key must also have been
        // saved.
        EXPECT_EQ(Prefs::GetInt(ToolsModel::kCntKeyKey), 0);
        EXPECT_EQ(Prefs::GetInt(ToolsModel::kBoxKeysCntKey), 0);
        EXPECT_EQ(w->frameState(), W::OUT_OF_KEYS);
        const int gold = CharModel::inst().gold();
        // Chest 8 is still closed, since OpenChests took 0 to 2, so the missing key is what stops
        // the tap.
        w->OnTapChest(8);  // no key left
        EXPECT_EQ(w->chestState(8), W::CLOSED);
        EXPECT_EQ(CharModel::inst().gold(), gold);
        w->OnClickClose();
        RunFor(1.0);
        // Comparing the whole vector also proves that the callback ran exactly once.
        EXPECT_EQ(closed_, std::vector<bool>{true});
        closed_.clear();
        EXPECT_EQ(WindowManager::GetWindow(WindowId::RACING_WHEEL_BOX), nullptr);
        EXPECT_EQ(W::inst, nullptr);
    }
}

TEST_F(BoxsRwdWindowTest, TheKeyVideoGivesThreeKeysAndTheBestPrizeThenComesOnTheFirstVisit) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Fresh();
        trace.clear();
        engine::Random::InitState(seed);
        W* w = Open(3);
        ASSERT_TRUE(w);
        const std::optional<int> skin = w->bestSkin();
        ASSERT_TRUE(skin) << "seven skins are locked";
        OpenChests(w, 3);
        ASSERT_EQ(w->frameState(), W::OUT_OF_KEYS);
        // An unfinished video must change nothing: no keys, and the flag still 0 or absent, which
        // the default of 0 treats alike.
        w->OnVideoResult(false);
        EXPECT_EQ(Keys(), 0);
        EXPECT_EQ(Prefs::GetInt(W::kHasOpenBoxKey, 0), 0);
        w->OnVideoResult(true);
        EXPECT_EQ(Keys(), 3);
        EXPECT_EQ(Prefs::GetInt(W::kHasOpenBoxKey), 1);
        EXPECT_TRUE(RacingWheelModel::inst().onVideoNextLevel);
        RunFor(0.5);
        EXPECT_EQ(w->frameState(), W::OPENING);
        const std::vector<int> more = OpenChests(w, 3);
        ASSERT_EQ(more.size(), 3u);
        EXPECT_EQ(std::count(more.begin(), more.end(), ChestPrizes::kBestPrize), 1) << "chests 4 to 6";
        EXPECT_TRUE(ToolsModel::inst().Unlock(*skin));
        EXPECT_EQ(ToolsModel::inst().GetUseTools(), *skin) << "the skin goes on the wheel at once";
        const std::vector<std::string> events = AnalyticsEvents();
        // One event for the whole visit, though six chests were opened and the video answered
        // twice.
        EXPECT_EQ(std::count(events.begin(), events.end(), R"("name":"Lotto","params":{})"), 1);
        w->OnClickClose();
        RunFor(1.0);
    }
}

TEST_F(BoxsRwdWindowTest, NineChestsOpenedShowTheNextButtonAndPayTheBestPrizeOnce) {
    struct Case {
        std::vector<int> owned;  // all but one skin owned: the best prize is 200 coins
        bool skin;
    };
    // Skins run from 0 to 7. Owning only 0 leaves seven locked; owning 0 to 6 leaves just 7, and a
    // single locked skin is not offered.
    const Case cases[] = {{{0}, true}, {{0, 1, 2, 3, 4, 5, 6}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin ? "a skin to offer" : "no skin to offer");
        Fresh();
        Own(c.owned, 0);
        const int skinsBefore = ToolsModel::inst().toolNumber();
        // Ten keys for nine chests: with one left over, ALL_OPEN cannot come from running out, and
        // the later taps are refused although a key is at hand.
        W* w = Open(10);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->bestSkin().has_value(), c.skin);
        const std::vector<int> prizes = OpenChests(w, 9);
        ASSERT_EQ(prizes.size(), 9u);
        EXPECT_EQ(w->frameState(), W::ALL_OPEN);
        EXPECT_EQ(Keys(), 1) << "the key not used stays";
        int coins = 0;
        // The skin's marker is not positive and adds no gold, while the 200 coins of the other
        // case count in full.
        for (int p : prizes) coins += p > 0 ? p : 0;
        EXPECT_EQ(CharModel::inst().gold(), coins);
        EXPECT_EQ(std::count(prizes.begin(), prizes.end(), ChestPrizes::kBestPrize), c.skin ? 1 : 0);
        EXPECT_EQ(std::count(prizes.begin(), prizes.end(), ChestPrizes::kBestCoins), c.skin ? 0 : 1);
        EXPECT_EQ(ToolsModel::inst().toolNumber(), skinsBefore + (c.skin ? 1 : 0));
        const int gold = CharModel::inst().gold();
        for (int i = 0; i < ChestPrizes::kChests; ++i) w->OnTapChest(i);
        EXPECT_EQ(CharModel::inst().gold(), gold);
        EXPECT_EQ(Keys(), 1);
        w->OnClickClose();
        RunFor(1.0);
    }
}

TEST_F(BoxsRwdWindowTest, TheBestSkinIsNotTheOneTheFinishWindowCollects) {
    Own({0, 1, 2, 3, 4, 5}, 0);  // 6 and 7 locked
    Prefs::SetInt(W::kCollectSkinKey, 7);
    // There is no Fresh here, so the owned skins and the stored skin last through all ten passes.
    // Skin 6 stays locked because the first three chests never hold the best prize. Ten seeds make
    // it unlikely that a choice ignoring the stored 7 would land on 6 each time.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        W* w = Open(3);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->bestSkin(), std::optional<int>(6));
        // Spends one key; the two chests opened below start at chest 1 and use up the rest.
        w->OnTapChest(0);
        RunFor(0.2);
        // Keys left: the window has no close button until they run out.
        OpenChests(w, 2);
        w->OnClickClose();
        RunFor(1.0);
    }
}

TEST_F(BoxsRwdWindowTest, ChestsAreNotTappableBeforeTheyHaveFadedIn) {
    ToolsModel::inst().SetCntKeys(3);
    // Opened directly, because the Open helper runs a full second and the chests would already be
    // tappable.
    W* w = W::Open({});
    ASSERT_TRUE(w);
    Frame();
    Frame();
    w->OnTapChest(8);  // starts fading in half a second after the first
    EXPECT_EQ(Keys(), 3);
    RunFor(1.0);
    w->OnTapChest(8);
    EXPECT_EQ(Keys(), 2);
    EXPECT_EQ(w->chestState(8), W::OPENED);
}

TEST_F(BoxsRwdWindowTest, ADamagedStoredFlagIsLoggedByKeyAndReadAsNotWatched) {
    Prefs::SetString(W::kHasOpenBoxKey, "yes");
    W* w = Open(3);
    ASSERT_TRUE(w);
    bool named = false;
    for (const auto& e : logs_->entries()) named |= e.text.find("has_open_box") != std::string::npos;
    EXPECT_TRUE(named);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt(W::kHasOpenBoxKey, -1), 0) << "stored back sound";
    const auto& left = w->prizesLeft();
    // Position counted from 0, so at most 5 means within the first six chests, as on a visit
    // without the video. Were the prize absent, find would give the list's end, and a nine-prize
    // list would fail with 9.
    const auto best = std::find(left.begin(), left.end(), ChestPrizes::kBestPrize) - left.begin();
    EXPECT_LE(best, 5);
}

TEST_F(BoxsRwdWindowTest, TheKeyVideoOnTheLocalAdServiceGivesThreeKeys) {
    AdLabor::OnAppStartCheck();  // the ad layer, on the local ad service's defaults
    RunFor(2.0);
    ASSERT_TRUE(ADTrader::inst().IsAvaiable(W::kVideoScene));
    W* w = Open(3);
    ASSERT_TRUE(w);
    OpenChests(w, 3);
    ASSERT_EQ(w->frameState(), W::OUT_OF_KEYS);
    w->OnClickVideoKeys();
    // Steps frame by frame until the reward arrives. The 15-second limit turns a video that never
    // answers into a failed check instead of an endless loop.
    for (double t = 0; t < 15.0 && Keys() == 0; t += kFrame) Frame();
    EXPECT_EQ(Keys(), 3) << "the video answered with its reward";
    EXPECT_EQ(Prefs::GetInt(W::kHasOpenBoxKey), 1);
    EXPECT_TRUE(RacingWheelModel::inst().onVideoNextLevel);
    RunFor(0.5);
    EXPECT_EQ(w->frameState(), W::OPENING);
}

}  // namespace
}  // namespace game::test
