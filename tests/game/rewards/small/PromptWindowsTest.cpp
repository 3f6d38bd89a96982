// The rate prompt: stars follow the pointer and taps, five stars lead to the store page,
// fewer to the contact window, and every way out reports the rating once; the contact
// window mails support and closes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Controller.h"
#include "engine/ui/GList.h"
#include "engine/ui/Transition.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/BuildLinks.h"
#include "game/rewards/small/ContactUsWindow.h"
#include "game/rewards/small/Game.h"
#include "game/rewards/small/RateUsWindow.h"
#include "game/rewards/small/SupportMail.h"
#include "game/ui/generated/UIBtnClose.h"
#include "game/ui/generated/UIBtnContactUs.h"
#include "game/ui/generated/UIBtnRateUs.h"
#include "game/ui/generated/UIContactUsFrame.h"
#include "game/ui/generated/UIFingerCom.h"
#include "game/ui/generated/UILobbyTitleCom.h"
#include "game/ui/generated/UIRateUsFrame.h"
#include "game/ui/generated/UIRateUsStar.h"
#include "tests/game/rewards/small/SmallWinFixture.h"

namespace game::test {
namespace {

// Tests the rate prompt and the contact window by pointing at and tapping their real controls. The
// prompt is opened through Game::ShowScoreWindow, stars are chosen by index in the list, and the
// lit stars are read back from each star's controller. Results outside the window, such as opened
// URLs and analytics, come from the trace, which is cleared after the prompt has opened so that
// only the way out is measured.
class PromptWindowsTest : public SmallWinTest {
protected:
    // The argument also decides the reported source: false gives "setting", true gives "auto".
    RateUsWindow* OpenPrompt(bool bDelayShow) {
        Game::ShowScoreWindow(bDelayShow);
        return Shown<RateUsWindow>(WindowId::RATE_US);
    }
    static engine::ui::GObject* Star(RateUsWindow& w, int i) { return w.view()->lstStar->GetChildAt(i); }
    // The ctrlSelected page of each star.
    static std::vector<int> Lit(RateUsWindow& w) {
        // One entry per star, 1 when lit. The cast result is used unchecked, so the list may hold
        // nothing but UIRateUsStar items.
        std::vector<int> out;
        for (int i = 0; i < w.view()->lstStar->numChildren(); ++i)
            out.push_back(dynamic_cast<UIRateUsStar*>(Star(w, i))->ctrlSelected->selectedIndex());
        return out;
    }
    static void Hover(engine::ui::GObject* o) {
        // Moves to the star's centre without pressing, so any selection that follows comes from
        // hovering alone.
        const engine::ui::Vec2 p = o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
        Root().OnPointer(engine::ui::PointerAction::Move, p);
    }
};

TEST_F(PromptWindowsTest, OpensWithTheHintAndNoRateButton) {
    RateUsWindow* w = OpenPrompt(false);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view()->lstStar->numItems(), 5);
    // Nothing is chosen at first; the rate button stays hidden until there is a choice, while the
    // guide animation plays.
    EXPECT_EQ(Lit(*w), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(w->view()->btnRate->visible());
    EXPECT_TRUE(w->view()->tGuide->playing());
    EXPECT_EQ(w->openSource(), "setting");
}

TEST_F(PromptWindowsTest, HoverAndTapSelectUpToTheStar) {
    RateUsWindow* w = OpenPrompt(false);
    ASSERT_TRUE(w);
    // Index 2 is the third star, so the first three light up.
    Hover(Star(*w, 2));
    EXPECT_EQ(w->selectedIndex(), 2);
    EXPECT_EQ(Lit(*w), (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_TRUE(w->view()->btnRate->visible()) << "shown with the first choice";
    EXPECT_FALSE(w->view()->tGuide->playing());
    EXPECT_FALSE(w->view()->imgFinger->visible());
    // A lower star reduces the choice from three to one; the selection is replaced, not just
    // extended.
    Tap(Star(*w, 0));
    EXPECT_EQ(Lit(*w), (std::vector<int>{1, 0, 0, 0, 0}));
    Hover(Star(*w, 4));
    EXPECT_EQ(Lit(*w), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(PromptWindowsTest, FiveStarsGoToTheStoreFewerToTheContactWindow) {
    struct Case {
        // Counted from 0 while the report counts from 1: index 4 is reported as star 5 and index 3
        // as star 4.
        int star;  // index chosen
        bool bDelayShow;
        bool store;
        const char* report;
    };
    const Case cases[] = {
        {4, false, true, R"("name":"RATE","params":{"open":"setting","star":5,"game_name":-1})"},
        {3, false, false, R"("name":"RATE","params":{"open":"setting","star":4,"game_name":-1})"},
        {0, true, false, R"("name":"RATE","params":{"open":"auto","star":1,"game_name":-1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        RateUsWindow* w = OpenPrompt(c.bDelayShow);
        ASSERT_TRUE(w);
        // OpenedUrls also reads the trace, so without this a later case would see the store page
        // opened by the first one.
        trace.clear();
        Tap(Star(*w, c.star));
        Tap(w->view()->btnRate);
        RunFor(0.2);
        EXPECT_FALSE(Living(WindowId::RATE_US));
        EXPECT_EQ(OpenedUrls(), c.store ? std::vector<std::string>{BuildLinks::storePage()} : std::vector<std::string>{});
        EXPECT_EQ(Living(WindowId::CONTACT_US), !c.store);
        EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{c.report});
        // Removes the contact window that the cases below five stars leave open, so the next case
        // starts without it.
        WindowManager::Close(WindowId::CONTACT_US);
        RunFor(0.2);
    }
    // The loop compares the opened page with storePage() itself; this pins down the actual value.
    EXPECT_EQ(BuildLinks::storePage(), "market://details?id=com.rollgame.roll");
}

TEST_F(PromptWindowsTest, ClosingWithoutRatingReportsNoStars) {
    RateUsWindow* w = OpenPrompt(false);
    ASSERT_TRUE(w);
    // Four stars are lit, yet the report below says 0: a choice counts only once btnRate is
    // pressed.
    Tap(Star(*w, 3));
    trace.clear();
    Tap(w->view()->frame->btnClose);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::RATE_US));
    EXPECT_EQ(AnalyticsEvents(),
              std::vector<std::string>{R"("name":"RATE","params":{"open":"setting","star":0,"game_name":-1})"});
    EXPECT_TRUE(OpenedUrls().empty());
    EXPECT_FALSE(Living(WindowId::CONTACT_US));
}

TEST_F(PromptWindowsTest, TheContactWindowMailsSupportAndCloses) {
    ASSERT_TRUE(WindowManager::Open(WindowId::CONTACT_US));
    ContactUsWindow* w = Shown<ContactUsWindow>(WindowId::CONTACT_US);
    ASSERT_TRUE(w);
    Tap(w->view()->btnContactUs);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::CONTACT_US));
    const std::vector<std::string> urls = OpenedUrls();
    // A fatal check, because urls[0] is read next and must exist.
    ASSERT_EQ(urls.size(), 1u);
    // Ties the window to the mail built for this device; the checks below look at the contents,
    // which this comparison alone would not prove.
    EXPECT_EQ(urls[0], SupportMail::ForThisDevice().Link());
    // rfind starting at 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(urls[0].rfind("mailto:support@rollgame.example?subject=Roll%20V1.0.0%20Headless&body=", 0), 0u) << urls[0];
    EXPECT_NE(urls[0].find("Device%20os%3DLinux%0A"), std::string::npos);
    // In the escaped body %3D is '=', %2A is '*' and %0A ends a line, so this reads as a screen of
    // 720*1280 followed by the language.
    EXPECT_NE(urls[0].find("Screen%3D720%2A1280%0ALauguage%3DEnglish%0A"), std::string::npos);
}

}  // namespace
}  // namespace game::test
