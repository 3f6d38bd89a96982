// The AI wheels: difficulty bands and draws, the rubber band, path playback with its
// watchdog, and the final run scaled by rank.
#include <algorithm>
#include <set>

#include "tests/game/wheels/WheelFixture.h"

namespace game::test {
namespace {

// An AI wheel that notes when it is told to grow or shrink.
class CountingAi : public WheelAi {
public:
    struct Call {
        bool grow;
        float time;
    };
    std::vector<Call> calls;
    int Grows() const { return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](Call c) { return c.grow; })); }
    int Shrinks() const { return static_cast<int>(calls.size()) - Grows(); }

    // The call is noted before the base method runs, so the wheel still changes size as usual and
    // the log holds the time of the request. Both overrides must keep calling the base, or the
    // state checks in these tests lose their meaning.
    void WheelScaleAmplify() override {
        calls.push_back({true, engine::Time::time()});
        WheelAi::WheelScaleAmplify();
    }
    void WheelScaleNarrow() override {
        calls.push_back({false, engine::Time::time()});
        WheelAi::WheelScaleNarrow();
    }
};

AiData Path(std::initializer_list<AiStep> steps) {
    AiData data;
    data.lstAllStep = steps;
    return data;
}

class WheelAiTest : public WheelFixture {
protected:
    // A still player at z = `playerZ` and a counting AI of lane 1 at z = `aiZ`, both held
    // in place (kinematic) so the tests move them by hand.
    CountingAi* Setup(float playerZ, float aiZ, const AiData& path = {}) {
        // Both wheels are kinematic, so pushes and gravity do not move them. The distance between
        // them stays exact until a test changes it, which the rubber band and watchdog checks
        // depend on.
        WheelPlayer* player = Player({0.0f, 5.0f, playerZ});
        player->_rigidBody->isKinematic = true;
        CountingAi* ai = Wheel<CountingAi>(1, {-1.4f, 5.0f, aiZ});
        ai->AiInit("Ai", 1, NameTag(), 1000.0f, nullptr, path);
        ai->_rigidBody->isKinematic = true;
        gc->_lstAllGamePlayer.push_back(ai);
        return ai;
    }
    // Writes the position directly; no velocity is involved, so the watchdog can only notice the
    // advance through the change in z.
    static void MoveZ(WheelControl& wheel, float dz) {
        glm::vec3 p = wheel.transform().position();
        p.z += dz;
        wheel.transform().SetPosition(p);
    }
};

TEST_F(WheelAiTest, InitShowsTheNameAndCopiesTheSlowDownTuningAtCreation) {
    RacingWheelModel& model = RacingWheelModel::inst();
    model.aiDisFor = 15.0f;
    model.aiSlowDown = 10.0f;
    model.aiReduceUpperLimit = 30.0f;
    model.aiCheckPosTimes = 4.0f;
    engine::GameObject* tag = NameTag();
    WheelAi* ai = Wheel<WheelAi>(2, {0.0f, 5.0f, 0.0f});
    // The tuning was copied when the component was added, one line up. AiInit runs after this
    // change and must leave the copy at 30.
    model.aiReduceUpperLimit = 99.0f;  // a change after creation waits for the next build
    ai->AiInit("Nina", 2, tag, 500.0f, nullptr, Path({{3.0f, 0}}));
    EXPECT_EQ(tag->transform().GetChild(0)->gameObject().GetComponent<engine::TextMesh>()->text, "Nina");
    EXPECT_TRUE(tag->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(ai->playerState, PlayerState::AI);
    EXPECT_EQ(ai->names, "Nina");
    EXPECT_FLOAT_EQ(ai->_endLinePosZ, 500.0f);
    EXPECT_EQ(ai->_aiData.lstAllStep.size(), 1u);
    EXPECT_FLOAT_EQ(ai->disFor, 15.0f);
    EXPECT_FLOAT_EQ(ai->slowDown, 10.0f);
    EXPECT_FLOAT_EQ(ai->reduceUpperLimit, 30.0f);
    EXPECT_FLOAT_EQ(ai->times, 4.0f);
}

// A level and the offsets expected for it; 0 and 0 stand for a level that no entry covers.
struct BandCase {
    int level;
    int rangeMin;
    int rangeMax;
};

class BandTest : public WheelAiTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandTest, TheFirstEntryWhoseRangeHoldsTheLevelGivesTheOffsets) {
    // Both ends of a range are included. Level 4 lies in 1-5 and in 3-8, and the earlier entry
    // wins; level 6 lies in 6-10 and 3-8 and again takes the earlier one. The overlapping row is
    // there to prove that order in the list decides.
    RacingWheelModel::inst().aiLevelData = {{1, 5, -2, 1}, {6, 10, -1, 2}, {3, 8, -5, -5}, {20, 20, 0, 3}};
    gc->_levelNumber = GetParam().level;
    WheelAi* ai = Ai(1, {0.0f, 5.0f, 0.0f});
    EXPECT_EQ(ai->rangeMin, GetParam().rangeMin);
    EXPECT_EQ(ai->rangeMax, GetParam().rangeMax);
}

INSTANTIATE_TEST_SUITE_P(Levels, BandTest,
                         ::testing::Values(BandCase{1, -2, 1}, BandCase{5, -2, 1}, BandCase{4, -2, 1},  // not the 3-8 row
                                           BandCase{6, -1, 2}, BandCase{10, -1, 2}, BandCase{20, 0, 3},
                                           BandCase{11, 0, 0}, BandCase{0, 0, 0}, BandCase{21, 0, 0}));

TEST_F(WheelAiTest, OutsideEveryBandTheAiHasExactlyThePlayersUpgrades) {
    RacingWheelModel& model = RacingWheelModel::inst();
    model.aiLevelData = {{1, 1, -3, 3}};
    model.aiLevelRandmRangeSpeed = 3;
    model.aiLevelRandmRangeSpeedUp = 4;
    gc->_levelNumber = 9;
    // With no band the offsets are 0, so the draw has a single possible result. Twenty seeds show
    // that no randomness leaks into the push or the cap.
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        WheelAi* ai = Ai(1, {0.0f, 5.0f, 0.0f});
        EXPECT_FLOAT_EQ(ai->_initSpeed, 26.0f) << "seed " << seed;  // 20 + 10 % x 3
        // WheelAi has an _initSpeed of its own that hides the one in WheelControl. The base one
        // drives the wheel and is what the rubber band lowers; the AI's keeps the drawn value.
        // Both start equal.
        EXPECT_FLOAT_EQ(ai->WheelControl::_initSpeed, 26.0f);
        EXPECT_FLOAT_EQ(ai->_speedUp, 50.0f);  // 30 + 5 x 4
    }
}

struct DrawCase {
    int player, bandMin, bandMax, top, lowest;
    int lo, hi;  // what the draws must cover exactly
};

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, DrawsCoverTheBoundsKeptWithinTheUpgradeLevelsAndNothingElse) {
    const DrawCase c = GetParam();
    engine::Random::InitState(11);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(WheelAi::DrawLevel(c.player, c.bandMin, c.bandMax, c.top, c.lowest));
    std::set<int> expected;
    for (int l = c.lo; l <= c.hi; ++l) expected.insert(l);
    EXPECT_EQ(seen, expected);
}

// Players with no upgrades, half way and at the top level 10, with the shipped kind of band
// (positive offsets, drawn between the swapped bounds) and with negative ones.
INSTANTIATE_TEST_SUITE_P(
    Bands, DrawTest,
    ::testing::Values(
        // No upgrades: a positive band gives up to that many levels more, as it always did.
        DrawCase{0, 3, 3, 10, -19, 0, 3}, DrawCase{0, 9, 9, 10, -19, 0, 9},
        DrawCase{0, -3, 0, 10, -19, -3, 0}, DrawCase{0, 15, 15, 10, -19, 10, 10},  // P + rangeMax past the top: [10, 15], cut at 10
        // Half way.
        DrawCase{5, 3, 3, 10, -19, 5, 8}, DrawCase{7, 3, 3, 10, -19, 7, 10},  // lo 10 is the top itself
        DrawCase{8, 3, 3, 10, -19, 10, 10},  // lo 11, hi 10 (the top): cut at the top
        DrawCase{9, 3, 5, 10, -19, 10, 10},  // lo 12, hi 10
        DrawCase{3, -2, 1, 10, -19, 1, 3},   // hi is P itself, not P + rangeMax
        DrawCase{9, -2, 3, 10, -19, 7, 10},  // P + rangeMax above the top: hi = top
        DrawCase{2, 1, 0, 10, -19, 2, 3},    // lo 3 above hi 2: drawn from [2, 3]
        DrawCase{4, 0, 0, 10, -19, 4, 4},
        // At the top: never past it.
        DrawCase{10, 3, 3, 10, -19, 10, 10}, DrawCase{10, 15, 15, 10, -19, 10, 10},
        DrawCase{10, -2, 1, 10, -19, 8, 10}, DrawCase{10, 0, 0, 10, -19, 10, 10},
        // A band reaching below the weakest level is cut there.
        DrawCase{0, -25, 0, 10, -19, -19, 0}, DrawCase{2, -8, 0, 10, -4, -4, 2},
        DrawCase{0, -6, 0, 10, 0, 0, 0},
        // A stored level and a band offset at the ends of an int: the sums do not wrap.
        DrawCase{2147483647, 1000, 1000, 10, -19, 10, 10},
        DrawCase{-2147483647 - 1, -1000, -1000, 10, -19, -19, -19}));

struct TopCase {
    int player;   // the player's acceleration and top-speed level
    int band;     // the level's band (rangeMin = rangeMax)
    int lo, hi;   // the levels the opponents are drawn from
};

class TopLevelTest : public WheelAiTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopLevelTest, NoOpponentIsDrawnAboveTheTopUpgradeLevel) {
    const TopCase c = GetParam();
    RacingWheelModel& model = RacingWheelModel::inst();  // top level 10 for both upgrades
    model.aiLevelData = {{1, 99, c.band, c.band}};
    model.aiLevelRandmRangeSpeed = c.player;
    model.aiLevelRandmRangeSpeedUp = c.player;
    std::set<float> pushes;
    for (int seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        WheelAi* ai = Ai(1, {0.0f, 5.0f, 0.0f});
        pushes.insert(ai->_initSpeed);
        EXPECT_GE(ai->_initSpeed, WheelAi::PushForLevel(c.lo) - 1e-4f) << "seed " << seed;
        EXPECT_LE(ai->_initSpeed, model.GetInitSpeed(10) + 1e-4f) << "seed " << seed;
        EXPECT_LE(ai->_speedUp, model.GetSpeedUp(10) + 1e-4f) << "seed " << seed;
        EXPECT_GT(ai->_speedUp, 0.0f) << "seed " << seed;
    }
    EXPECT_EQ(pushes.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << "every level in reach is drawn";
}

INSTANTIATE_TEST_SUITE_P(Players, TopLevelTest,
                         ::testing::Values(TopCase{0, 3, 0, 3}, TopCase{0, -3, -3, 0}, TopCase{5, 3, 5, 8},
                                           TopCase{5, -3, 2, 5}, TopCase{8, 3, 10, 10}, TopCase{9, 9, 10, 10},
                                           TopCase{10, 3, 10, 10}, TopCase{10, -3, 7, 10},
                                           TopCase{10, 15, 10, 10}));

TEST_F(WheelAiTest, TheCapOfADrawFarBelowZeroStaysAboveZero) {
    // Cap 30 at level 0 less 5 % of the push per level: a push of 20 loses 1 per level, so
    // level -29 is the last with a cap left (1) and a strong push reaches zero sooner.
    EXPECT_EQ(WheelAi::LowestCapLevel(20.0f), -19) << "never weaker than the weakest push level";
    EXPECT_EQ(WheelAi::LowestCapLevel(60.0f), -9);   // 3 per level: -10 would leave 0
    EXPECT_EQ(WheelAi::LowestCapLevel(70.0f), -8);   // 3.5 per level: -8 leaves 2
    EXPECT_GT(WheelAi::CapForLevel(WheelAi::LowestCapLevel(70.0f), 70.0f), 0.0f);
    EXPECT_LE(WheelAi::CapForLevel(WheelAi::LowestCapLevel(70.0f) - 1, 70.0f), 0.0f);

    RacingWheelModel& model = RacingWheelModel::inst();
    model.initSpeed = 60.0f;  // push 60 at level 0
    model.aiLevelData = {{1, 99, -40, 0}};
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        WheelAi* ai = Ai(1, {0.0f, 5.0f, 0.0f});
        EXPECT_GT(ai->_initSpeed, 0.0f) << "seed " << seed;
        EXPECT_GT(ai->_speedUp, 0.0f) << "seed " << seed;
    }
}

TEST_F(WheelAiTest, DrawsBelowZeroWeakenThePushAndTheCapByFivePercentOfThePush) {
    struct Case {
        int level;
        float push;  // 20 at level 0, +2 per level; below 0: 20 x (1 - 0.05 |l|)
    };
    for (const Case c : {Case{0, 20.0f}, Case{2, 24.0f}, Case{-1, 19.0f}, Case{-3, 17.0f}}) {
        // Above zero a level adds 10 % of 20, so level 2 gives 24. Below zero it takes 5 % of 20
        // per level, so -3 gives 20 x 0.85 = 17.
        EXPECT_FLOAT_EQ(WheelAi::PushForLevel(c.level), c.push) << "level " << c.level;
    }
    // The cap: 30 at level 0, +5 per level; below 0: 30 less 5 % of the push per level.
    EXPECT_FLOAT_EQ(WheelAi::CapForLevel(2, 17.0f), 40.0f);
    // The second argument is the push already drawn, which matters only for negative levels: two
    // levels at a push of 17 take 1.7 off the cap and leave 28.3.
    EXPECT_FLOAT_EQ(WheelAi::CapForLevel(-2, 17.0f), 30.0f - 0.1f * 17.0f);
    EXPECT_FLOAT_EQ(WheelAi::CapForLevel(-3, 20.0f), 27.0f);

    // Through AiInit: a band that can only give -3 for both draws.
    RacingWheelModel& model = RacingWheelModel::inst();
    model.aiLevelData = {{1, 99, -3, 0}};
    model.aiLevelRandmRangeSpeed = 0;
    model.aiLevelRandmRangeSpeedUp = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        WheelAi* ai = Ai(1, {0.0f, 5.0f, 0.0f});
        const float push = ai->_initSpeed;
        // With the player at level 0 the draw runs from -3 to 0, so the push has four possible
        // values.
        EXPECT_TRUE(push == 20.0f || push == 19.0f || push == 18.0f || push == 17.0f) << push;
        const float capCut = 30.0f - ai->_speedUp;
        // The cap is 30 less 0, 1, 2 or 3 times 5 % of this AI's push.
        const float steps = capCut / (0.05f * push);
        // Push and cap are drawn separately, so the cut is measured in units of this AI's own
        // push: push 17 with a cap of 28.3 gives 1.7 / 0.85 = 2 steps. The tolerance covers float
        // rounding.
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        EXPECT_GE(steps, -1e-3f);
        EXPECT_LE(steps, 3.0f + 1e-3f);
    }
}

TEST_F(WheelAiTest, TheRubberBandNeedsStrictlyMoreThanItsDistance) {
    struct Case {
        float lead;
        int slowDowns;
    };
    // The distance is 20 m: a lead of exactly 20 does nothing and 20.5 cuts once. The sign counts
    // too, so an AI 30 m behind is not slowed.
    for (const Case c : {Case{20.0f, 0}, Case{19.0f, 0}, Case{20.5f, 1}, Case{-30.0f, 0}}) {
        CountingAi* ai = Setup(10.0f, 10.0f + c.lead);
        // Set directly instead of through GameStart, so the rubber band runs without the path
        // routine and its watchdog.
        ai->onCheckPos = true;
        Frame();
        EXPECT_EQ(ai->slowDownLevel, c.slowDowns) << "lead " << c.lead;
        engine::Object::Destroy(&ai->gameObject());
        engine::Object::Destroy(&gc->_wheel->gameObject());
        // The race list and _wheel are emptied before the next frame, so nothing can reach the
        // destroyed wheels through GameControl. _wheel has to stay set until the player has been
        // destroyed through it.
        gc->_lstAllGamePlayer.clear();
        gc->_wheel = nullptr;
        Frame();
    }
}

TEST_F(WheelAiTest, TheRubberBandCutsEveryFiveSecondsAndTheThirdCutIsTheLast) {
    // A lead of 100 m between two fixed wheels never shrinks, so time and the number of cuts alone
    // decide when the slowing ends.
    CountingAi* ai = Setup(0.0f, 100.0f);
    ASSERT_FLOAT_EQ(ai->_initSpeed, 20.0f);
    ai->onCheckPos = true;
    Frame();
    EXPECT_EQ(ai->slowDownLevel, 1);
    EXPECT_FLOAT_EQ(ai->WheelControl::_initSpeed, 16.0f);  // 80 %
    EXPECT_FLOAT_EQ(ai->_speedUp, 24.0f);
    EXPECT_FLOAT_EQ(ai->_initSpeed, 20.0f) << "the drawn push stays as the floor reference";
    EXPECT_FLOAT_EQ(ai->_speed, 0.0f) << "the push takes effect at the next grow or shrink";

    Seconds(4.9f);
    EXPECT_EQ(ai->slowDownLevel, 1);
    Seconds(0.3f);
    // Each cut takes 20 % of the current value, not of the drawn one: the push goes 20, 16, 12.8,
    // 10.24 and the cap 30, 24, 19.2, 15.36. At 64 % another cut is still allowed; at 51.2 %
    // onDown is set and the cuts end.
    EXPECT_EQ(ai->slowDownLevel, 2);
    EXPECT_FLOAT_EQ(ai->WheelControl::_initSpeed, 12.8f);  // 64 %
    EXPECT_FALSE(ai->onDown);
    Seconds(5.2f);
    EXPECT_EQ(ai->slowDownLevel, 3);
    EXPECT_NEAR(ai->WheelControl::_initSpeed, 10.24f, 1e-4f);  // 51.2 %: below 60 %
    EXPECT_NEAR(ai->_speedUp, 15.36f, 1e-4f);
    EXPECT_TRUE(ai->onDown);
    // Long enough for several more five-second intervals, so a cut that ignored onDown would show.
    Seconds(20.0f);
    EXPECT_EQ(ai->slowDownLevel, 3);
}

TEST_F(WheelAiTest, PendingRequestsAreServedAGrowBeforeAShrinkOnePerCall) {
    CountingAi* ai = Setup(0.0f, 0.0f);
    ai->onMax = true;
    ai->onMin = true;
    Frame();  // not racing yet: only the physics step serves, one request
    ASSERT_EQ(ai->calls.size(), 1u);
    EXPECT_TRUE(ai->calls[0].grow);
    EXPECT_TRUE(ai->onMin) << "the shrink waits for the next call";
    Frame();
    ASSERT_EQ(ai->calls.size(), 2u);
    EXPECT_FALSE(ai->calls[1].grow);

    // Each call serves one request, and a racing frame makes two calls, so both requests are gone
    // after a single frame. The two earlier calls bring the total to 4.
    ai->onCheckPos = true;  // racing: the physics step serves one, the frame the other
    ai->onMax = true;
    ai->onMin = true;
    Frame();
    EXPECT_EQ(ai->calls.size(), 4u);
    EXPECT_FALSE(ai->onMax || ai->onMin);
}

TEST_F(WheelAiTest, TheAiGrowsRightAfterTheStartBeforeItsFirstStep) {
    // A path that begins with a shrink at z = 50 implies a big wheel up to there, so the AI grows
    // at once without having passed any step.
    CountingAi* ai = Setup(0.0f, 0.0f, Path({{50.0f, 1}}));
    ai->GameStart(2);
    EXPECT_TRUE(ai->onCheckPos);
    Frame();
    ASSERT_EQ(ai->calls.size(), 1u);
    EXPECT_TRUE(ai->calls[0].grow);
    EXPECT_EQ(ai->_wheelState, WheelState::MAX);
}

TEST_F(WheelAiTest, TwoStepsPassedAtOnceAreAppliedAboutATenthOfASecondApart) {
    // The AI starts at z = 5, already past the steps at 1 and 2, while the one at 50 stays out of
    // reach. Both passed steps must still be applied in order, neither skipped nor merged.
    CountingAi* ai = Setup(0.0f, 5.0f, Path({{1.0f, 0}, {2.0f, 1}, {50.0f, 0}}));
    ai->GameStart(0);
    Seconds(0.35f);  // before the watchdog looks at the still wheel
    ASSERT_EQ(ai->calls.size(), 2u);
    EXPECT_TRUE(ai->calls[0].grow);
    EXPECT_FALSE(ai->calls[1].grow);
    const float apart = ai->calls[1].time - ai->calls[0].time;
    // Time moves in 0.02 s frames, so a pause of 0.1 s may end a little late; the upper bound
    // leaves room for that.
    EXPECT_GE(apart, 0.1f);
    EXPECT_LE(apart, 0.16f);
    EXPECT_EQ(ai->_wheelState, WheelState::MIN);
}

struct WatchdogCase {
    float advancePerWindow;  // metres per 0.3 s
    bool fires;
};

class WatchdogTest : public WheelAiTest, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(WatchdogTest, FiresOnlyWhenTheAiAdvancesAtMostATenthPerWindow) {
    CountingAi* ai = Setup(0.0f, 0.0f, Path({{1000.0f, 1}}));
    ai->GameStart(0);
    // Spreads the advance over the 15 frames of a 0.3 s window: 0.2 m per window becomes about
    // 0.0133 m per frame.
    const float perFrame = GetParam().advancePerWindow / 0.3f * 0.02f;
    // Three seconds hold about ten windows. Even the fastest case covers only 10 m, far from the
    // step at 1000, so a shrink can come from the watchdog alone.
    for (int i = 0; i < 150; ++i) {  // 3 s
        MoveZ(*ai, perFrame);
        Frame();
    }
    ASSERT_GE(ai->Grows(), 1) << "the first grow comes from the desired size";
    EXPECT_EQ(ai->Shrinks() > 0, GetParam().fires);
    if (!GetParam().fires) {
        // An AI that keeps moving is told once to grow and is then left alone; a second call would
        // mean the watchdog had interfered.
        EXPECT_EQ(ai->calls.size(), 1u);
        EXPECT_EQ(ai->_wheelState, WheelState::MAX);
    }
}

// The limit is a tenth of a metre per window. Advancing 0.03 m still counts as stuck although the
// wheel moves, and 0.2 m does not.
INSTANTIATE_TEST_SUITE_P(Advance, WatchdogTest,
                         ::testing::Values(WatchdogCase{0.0f, true}, WatchdogCase{0.03f, true},
                                           WatchdogCase{0.2f, false}, WatchdogCase{1.0f, false}));

TEST_F(WheelAiTest, AStuckBigAiShrinksThenGetsItsDesiredSizeBack) {
    CountingAi* ai = Setup(0.0f, 0.0f, Path({{1000.0f, 1}}));
    ai->GameStart(0);
    // By now one 0.3 s window has passed without movement, so the first grow is followed by the
    // watchdog's shrink.
    Seconds(0.6f);
    ASSERT_EQ(ai->calls.size(), 2u);
    EXPECT_TRUE(ai->calls[0].grow);
    EXPECT_FALSE(ai->calls[1].grow) << "stuck while big: shrink";
    // Then a 2 s pause, after which the desired size (big) is restored.
    Seconds(1.5f);
    // At 2.1 s the pause is still running. The shrink came no earlier than 0.3 s, so the size
    // cannot return before about 2.3 s; the next check, at 3.1 s, lies well after that.
    EXPECT_EQ(ai->calls.size(), 2u);
    Seconds(1.0f);
    ASSERT_GE(ai->calls.size(), 3u);
    EXPECT_TRUE(ai->calls[2].grow);
}

TEST_F(WheelAiTest, AnEmptyPathStaysSmallUntilTheFirstStuckCheckGrowsAndHops) {
    CountingAi* ai = Setup(0.0f, 0.0f);
    // A force has no effect on a kinematic body, so the hop needs a free one. Both sources of
    // gravity are switched off to leave the hop as the only vertical speed.
    ai->_rigidBody->isKinematic = false;
    ai->_rigidBody->useGravity = false;
    RacingWheelModel::inst().gravity = 0.0f;
    ai->GameStart(0);
    Seconds(0.25f);
    // The first 0.3 s window has not ended yet, and an empty path asks for no size of its own.
    EXPECT_TRUE(ai->calls.empty());
    Seconds(0.15f);
    ASSERT_EQ(ai->calls.size(), 1u);
    EXPECT_TRUE(ai->calls[0].grow);
    // 300 N for 0.02 s on a 1 kg wheel gives 6 m/s upward. A force applied for two steps would
    // double that.
    EXPECT_NEAR(ai->_rigidBody->velocity().y, 300.0f * 0.02f, 1e-3f) << "a 300 N hop for one step";
}

// A zero-based place in the race list and the part of the full run it leaves: 1 - 0.25 x rank.
struct RankCase {
    int rank;
    float share;
};

class AiFinalRunTest : public WheelAiTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(AiFinalRunTest, TheFinalRunIsScaledDownByAQuarterPerRank) {
    CountingAi* ai = Setup(0.0f, 0.0f);
    // Race order: the AI at index `rank`.
    std::vector<WheelControl*> order(gc->_lstAllGamePlayer.begin(), gc->_lstAllGamePlayer.end());
    while (order.size() < 4) order.push_back(Wheel<WheelControl>(static_cast<int>(order.size()), {0.0f, 9.0f, 0.0f}));
    // The AI is taken out and put back at the wanted index, because its rank is its place in this
    // list. Plain wheels have filled the field up to four.
    order.erase(std::find(order.begin(), order.end(), static_cast<WheelControl*>(ai)));
    order.insert(order.begin() + GetParam().rank, ai);
    gc->_lstAllGamePlayer = order;
    gc->aerateNum = 3;
    gc->aerateGet = 0;  // the player's pickups do not matter: the AI gets the full values
    ai->GameStart(0);
    ai->EndPosAcceleration();
    EXPECT_FALSE(ai->onCheckPos);
    // Three pickups select the last entry of the end tables: 20 x push 20 = 400 force, 2 x cap 30
    // = 60 speed and 3 s. At rank 2 half of each remains: 200, 30 and 1.5 s.
    EXPECT_FLOAT_EQ(ai->maxForce, 400.0f * GetParam().share);
    EXPECT_FLOAT_EQ(ai->maxSpeed, 60.0f * GetParam().share);
    EXPECT_FLOAT_EQ(ai->timesAcceleration, 3.0f * GetParam().share);
    EXPECT_TRUE(ai->onAcc);

    // A second end accelerator later in the run changes nothing, whatever the rank by then.
    std::rotate(gc->_lstAllGamePlayer.begin(), gc->_lstAllGamePlayer.begin() + 1, gc->_lstAllGamePlayer.end());
    ai->EndPosAcceleration();
    EXPECT_FLOAT_EQ(ai->maxSpeed, 60.0f * GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(Ranks, AiFinalRunTest,
                         ::testing::Values(RankCase{0, 1.0f}, RankCase{1, 0.75f}, RankCase{2, 0.5f},
                                           RankCase{3, 0.25f}));

TEST_F(WheelAiTest, AnAiMissingFromTheRaceListCountsAsLeading) {
    CountingAi* ai = Setup(0.0f, 0.0f);
    // With no place in the list there is no rank to scale by, and the AI keeps the full 20 x 20 =
    // 400.
    gc->_lstAllGamePlayer.clear();
    ai->GameStart(0);
    ai->EndPosAcceleration();
    EXPECT_FLOAT_EQ(ai->maxForce, 400.0f);
}

TEST_F(WheelAiTest, AfterTheEndAcceleratorOnlyThePhysicsStepServesRequests) {
    // A lead of 100 m would trigger the rubber band at once if it were still active, so an
    // unchanged slowDownLevel shows that the end accelerator switched it off.
    CountingAi* ai = Setup(0.0f, 100.0f);
    ai->GameStart(0);
    ai->EndPosAcceleration();
    const int before = ai->slowDownLevel;
    ai->onMin = true;
    Frame();
    // The request is still served, because the physics step does not depend on onCheckPos.
    EXPECT_EQ(ai->Shrinks(), 1);
    EXPECT_EQ(ai->slowDownLevel, before) << "no more slow-downs";
}

}  // namespace
}  // namespace game::test
