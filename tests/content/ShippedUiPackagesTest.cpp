// The game's own UI packages in data/UI: each loads, every component in it builds without
// a warning, every window of the registration table finds its content component, and the
// children, controllers, pages, transitions and labels the game code reaches by name exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "game/WinTool.h"

namespace engine::ui {
namespace {

// Loading order of the game: the start-up screen first, then the shared pieces, then the windows.
const char* const kPackages[] = {"Preload", "Common", "Lobby"};

// UIPackage, UIObjectFactory, GRoot and Resources are reached through static calls, so what one
// test loads would still be there for the next. SetUp therefore loads the packages for each test
// and TearDown drops them again; a test body may count on all of kPackages being registered.
class ShippedPackagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(ROLL_DATA_DIR));
        GRoot::Reset();
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown, so a
        // package that does not load shows up as one named failure and not as a string of missing
        // components.
        for (const char* name : kPackages) ASSERT_NE(UIPackage::AddPackage(std::string("UI/") + name), nullptr) << name;
    }
    void TearDown() override {
        // The object tree is let go before the packages, so that none hangs under the root while
        // the items it was built from are removed.
        GRoot::Reset();
        UIPackage::RemoveAllPackages();
        UIObjectFactory::RemoveAllExtensions();
        Resources::ClearCache();
    }
    // Creates the component and passes ownership to the caller. Null means that nothing could be
    // created or that the item is not a component; in the second case the object is freed on
    // return. The asCom() check is what makes the static_cast valid, and release() leaves exactly
    // one smart pointer owning the object.
    static std::unique_ptr<GComponent> Build(const std::string& package, const std::string& component) {
        auto obj = UIPackage::CreateObject(package, component);
        if (!obj || !obj->asCom()) return nullptr;
        return std::unique_ptr<GComponent>(static_cast<GComponent*>(obj.release()));
    }
    // Text for a failed check, one entry per line. It includes every captured level, so the lines
    // around a warning can be read too.
    static std::string Logged(const LogCapture& log) {
        std::string all;
        for (auto& e : log.entries()) all += std::string(LogLevelName(e.level)) + ": " + e.text + "\n";
        return all;
    }
};

TEST_F(ShippedPackagesTest, EveryComponentBuildsWithoutWarnings) {
    for (const char* name : kPackages) {
        UIPackage* pkg = UIPackage::GetByName(name);
        ASSERT_NE(pkg, nullptr) << name;
        int components = 0;
        // Made anew for each package, so the count and the printed text belong to the package
        // named in the message.
        LogCapture log;
        for (auto& item : pkg->items()) {
            if (item->type != PackageItemType::Component) continue;
            ++components;
            // EXPECT, not ASSERT, so that one broken component does not hide the others in the
            // package. The temporary is destroyed before the next component is built.
            EXPECT_NE(Build(name, item->name), nullptr) << name << "/" << item->name;
        }
        // Without this a package with no component items would pass, as the loop above would have
        // nothing to check.
        EXPECT_GT(components, 0) << name;
        EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0u) << name << ":\n" << Logged(log);
    }
}

// Goes from the registration table to the package data, so a window added to the table without its
// component fails here. A table package that is missing from kPackages fails at the GetByName
// check. Items are looked up but not built, because the previous test builds every component.
TEST_F(ShippedPackagesTest, EveryRegisteredWindowHasItsContentComponent) {
    for (const game::WinTool::Package& package : game::WinTool::Table()) {
        UIPackage* pkg = UIPackage::GetByName(package.packageName);
        ASSERT_NE(pkg, nullptr) << package.packageName;
        for (const game::WinTool::Window& row : package.windows) {
            const PackageItem* item = pkg->GetItemByName(row.uiType);
            ASSERT_NE(item, nullptr) << package.packageName << "/" << row.uiType;
            EXPECT_EQ(item->type, PackageItemType::Component) << row.uiType;
        }
    }
}

// What the game reaches by name: a dotted path of children from the component, then
// optionally a controller with its page names or a transition on the last object.
struct Reach {
    // Rows are positional aggregates: one that stops after the path checks just that the object
    // exists, and one that wants a transition but no controller has to fill the places between
    // with nullptr and {}.
    const char* package;
    const char* component;
    const char* path;                 // "" = the component itself
    const char* controller = nullptr;  // must exist on the object at `path`
    std::vector<const char*> pages{};  // page names of that controller, in order (empty = not checked)
    const char* transition = nullptr;
    // Read inside the transition check, so a label in a row with no transition has no effect.
    const char* label = nullptr;  // a label of that transition whose hook fires when it plays
};

TEST_F(ShippedPackagesTest, NamedPartsTheGameUsesExist) {
    // The strings are lookup keys and must match the package data letter for letter. For example
    // the row with btnSpeed.bg.levelUp and t0 builds GameMain, walks from it through btnSpeed and
    // bg to levelUp, skips the controller check because that field is null, and asks levelUp for
    // the transition t0.
    const Reach table[] = {
        // Start-up
        {"Preload", "PreloadFrame", "txtLoading"},
        {"Preload", "ModalWaitingFrame", "bg"},
        // Shared windows
        {"Common", "ConfirmWindow", "txtContent"},
        {"Common", "ConfirmWindow", "btnConfirm"},
        {"Common", "ConfirmWindow", "frame.btnClose"},
        {"Common", "CoinAchieveFrame", "txtContent"},
        {"Common", "CoinAchieveFrame", "btnReceive"},
        {"Common", "AdEarnCoinFrame", "btnPlay"},
        {"Common", "AdEarnCoinFrame", "txtContent"},
        {"Common", "CoinMoveFrame", "endpos"},
        {"Common", "CoinMoveFrame", "", nullptr, {}, "coin_anim", "evtArrive"},
        {"Common", "BtnCommon", "", "button", {"up", "down", "over"}},
        // Race screen
        {"Lobby", "GameMain", "", "gameState", {"start", "racing"}, "t0"},
        {"Lobby", "GameMain", "accelerator.rotate", nullptr, {}, nullptr},
        {"Lobby", "GameMain", "accelerator", nullptr, {}, "t0"},
        {"Lobby", "GameMain", "gameProgress.ai3"},
        {"Lobby", "GameMain", "rankings.ranking4"},
        {"Lobby", "GameMain", "rankings.image4"},
        {"Lobby", "GameMain", "aerateProgressBar.progressBarBG"},
        {"Lobby", "GameMain", "clickRandom"},
        {"Lobby", "GameMain", "prefectEffPos"},
        {"Lobby", "GameMain", "txtStartClick"},
        {"Lobby", "GameMain", "btnSkin"},
        {"Lobby", "GameMain", "btnSet"},
        {"Lobby", "GameMain", "btnClose"},
        {"Lobby", "GameMain", "btnAddSpeed", "level", {"buy", "max"}},
        {"Lobby", "GameMain", "btnoffLine.bg", "level", {"buy", "max"}},
        {"Lobby", "GameMain", "btnSpeed.bg.levelUp", nullptr, {}, "t0"},
        {"Lobby", "GameMain", "btnSpeed.bg.coin"},
        {"Lobby", "GameMain", "btnSpeed.bg.levels"},
        {"Lobby", "GameMain", "keyCom.gpPosKey3", nullptr, {}, nullptr},
        {"Lobby", "GameMain", "keyCom", nullptr, {}, "tlCltKey"},
        {"Lobby", "GameMain", "keyCom.itemNewKey"},
        {"Lobby", "GameMain", "levelNumberUp", "finish", {}, "t1"},
        {"Lobby", "GameMain", "levelNumberUp.wheel", nullptr, {}, "move"},
        {"Lobby", "GameMain", "levelNumberUp.boxIma"},
        {"Lobby", "GameMain", "levelNumberUp.level5", "state", {"ahead", "passed", "current"}, "gouIn"},
        {"Lobby", "GameMain", "levelNumberUp.level1.hook", nullptr, {}, nullptr},
        // Finish
        {"Lobby", "FinishFrane", "", "state", {"coin", "skin"}, "btnIn3"},
        {"Lobby", "FinishFrane", "ranking.d.name1", nullptr, {}, nullptr},
        {"Lobby", "FinishFrane", "ranking", "onPass", {}, "In"},
        {"Lobby", "FinishFrane", "ranking.a", "state", {"other", "player"}},
        {"Lobby", "FinishFrane", "skinItem", "GetSkin", {"collecting", "complete"}, "Gei"},
        {"Lobby", "FinishFrane", "skinItem.vi"},
        {"Lobby", "FinishFrane", "skinItem.jindu"},
        {"Lobby", "FinishFrane", "watchVideoBtn", "state", {"double", "skinPercent", "skin", "free"}},
        {"Lobby", "FinishFrane", "watchVideoBtn.coin"},
        {"Lobby", "FinishFrane", "noAdBtn", "state", {"coin", "skin", "complete"}},
        {"Lobby", "FinishFrane", "btnBom", "onPass"},
        {"Lobby", "FinishFrane", "mark"},
        // Skins
        {"Lobby", "SkinPage", "btnVideo", "state", {"video", "buy"}},
        {"Lobby", "SkinPage", "lst"},
        {"Lobby", "SkinPage", "ChoiceImage"},
        {"Lobby", "ToolItem", "", "unlockState", {"inUse", "owned", "locked", "highlight"}},
        {"Lobby", "ToolItem", "image", nullptr, {}, nullptr},
        // Key chests
        {"Lobby", "BoxsRwdFrame", "", "ctrlState", {"opening", "noKeys", "allOpen"}, "nextIn"},
        {"Lobby", "BoxsRwdFrame", "", "bestRwd", {"skin", "coin"}, "nextOut"},
        {"Lobby", "BoxsRwdFrame", "comBoxs.slot8", "ctrlState", {"hidden", "fadeIn", "closed", "opened"}, "tlBoxFadeIn", "evtFadeInEnd"},
        {"Lobby", "BoxsRwdFrame", "comBoxs.slot0", nullptr, {}, "tlOpenBox", "evtPlayDiamondOutEft"},
        {"Lobby", "BoxsRwdFrame", "comBoxs.slot0", nullptr, {}, "tlBoxIdle"},
        {"Lobby", "BoxsRwdFrame", "comBoxs.slot4.gpOutPos"},
        {"Lobby", "BoxsRwdFrame", "comBoxs.slot4.lblRwdDiamond", "kind", {"coin", "skin"}},
        {"Lobby", "BoxsRwdFrame", "comBoxs.slot4.lblRwdDiamond.skinIcon", "toolType"},
        {"Lobby", "BoxsRwdFrame", "comKeyChain", "windowType", {"race", "box"}},
        {"Lobby", "BoxsRwdFrame", "comKeyChain.comKey3", "ctrlState", {"held", "empty"}},
        {"Lobby", "BoxsRwdFrame", "frmAd", nullptr, {}, "tlFadeIn"},
        {"Lobby", "BoxsRwdFrame", "frmAd.btnAd2Keys"},
        {"Lobby", "BoxsRwdFrame", "frmAd.btnNoThanks"},
        {"Lobby", "BoxsRwdFrame", "skinIcon", "toolType"},
        {"Lobby", "BoxsRwdFrame", "goldPos"},
        {"Lobby", "BoxsRwdFrame", "btnNext"},
        {"Lobby", "BoxsRwdOpen", "e", "bestRwd", {"skin", "coin"}},
        {"Lobby", "BoxsRwdOpen", "e.skinIcon", "toolType"},
        {"Lobby", "BoxsRwdOpen", "", nullptr, {}, "FXOpen"},
        {"Lobby", "DiamondOutEftCom", "wrpPfbEft.gpHolder"},
        // Offline coins, seven-day reward
        {"Lobby", "OffLineFrame", "", "c1", {"video", "noVideo"}},
        {"Lobby", "OffLineFrame", "coin"},
        {"Lobby", "OffLineFrame", "watchVideoBtn.coin"},
        {"Lobby", "OffLineFrame", "noAdBtn"},
        {"Lobby", "OffLineFrame", "btnGetCoin"},
        {"Lobby", "SevenDayReward", "", nullptr, {}, "outs"},
        {"Lobby", "SevenDayReward", "control.btnDay7", "rewardState", {"received", "today", "unreceived"}},
        {"Lobby", "SevenDayReward", "control.btnDay1.txtRewardNum"},
        {"Lobby", "SevenDayReward", "control.btnObtain.titles"},
        {"Lobby", "SevenDayReward", "control.btnDouble"},
        {"Lobby", "SevenDayReward", "control.btnClose"},
        // Settings, language, rating, contact
        {"Lobby", "SettingWindow", "", nullptr, {}, "outs"},
        {"Lobby", "SettingWindow", "frmBtn.barSound", "ctrlState"},
        {"Lobby", "SettingWindow", "frmBtn.barVibration", "ctrlState"},
        {"Lobby", "SettingWindow", "frmBtn.barRate", "ctrlState"},
        {"Lobby", "SettingWindow", "frmBtn.barNotification", "ctrlState"},
        {"Lobby", "SettingWindow", "frmBtn.barLogin", "ctrlState", {"login", "loginNoReward", "logout"}},
        {"Lobby", "SettingWindow", "frmBtn.barInvite.btnInvite"},
        {"Lobby", "SettingWindow", "frmBtn.barLangue.txtLangue"},
        {"Lobby", "SettingWindow", "frmBtn.txtUuid"},
        {"Lobby", "SettingWindow", "frmBtn.bg.btnClose"},
        {"Lobby", "LangueWindow", "frame.btnClose"},
        {"Lobby", "LangueWindow", "lstLangue"},
        {"Lobby", "LangueRender", "txtLangue"},
        {"Lobby", "LangueRender", "", "ctrlTheme"},
        {"Lobby", "RateUsFrame", "lstStar"},
        {"Lobby", "RateUsFrame", "imgFinger"},
        {"Lobby", "RateUsFrame", "btnRate"},
        {"Lobby", "RateUsFrame", "", nullptr, {}, "tGuide"},
        {"Lobby", "RateUsFrame", "", nullptr, {}, "tFadeIn"},
        {"Lobby", "RateUsStar", "", "ctrlSelected", {"off", "on"}},
        {"Lobby", "ContactUsFrame", "btnContactUs"},
        {"Lobby", "GameLobbyFrame", "", "ctrlState"},
        {"Lobby", "PrefabEffectWrappers", "gpHolder"},
        {"Lobby", "PrefabEffectWrapper", "gpHolder"},
    };
    for (const Reach& r : table) {
        // Every row fails on the same source lines, so this text is what tells which row it was.
        SCOPED_TRACE(std::string(r.package) + "/" + r.component + " " + r.path);
        // A fresh tree per row, so a transition played for one row cannot change what the next one
        // sees. root owns it and obj below is a plain pointer into it, valid until the end of the
        // round.
        auto root = Build(r.package, r.component);
        ASSERT_NE(root, nullptr);
        GObject* obj = *r.path ? root->GetChildByPath(r.path) : root.get();
        ASSERT_NE(obj, nullptr);
        if (r.controller) {
            ASSERT_NE(obj->asCom(), nullptr);
            Controller* c = obj->asCom()->GetController(r.controller);
            ASSERT_NE(c, nullptr) << r.controller;
            if (!r.pages.empty()) {
                // The count is fatal because the loop below indexes by the expected size. With
                // {"start", "racing"} the controller needs exactly two pages, page 0 named start
                // and page 1 named racing; an added or swapped page fails.
                ASSERT_EQ(c->pageCount(), static_cast<int>(r.pages.size()));
                for (std::size_t i = 0; i < r.pages.size(); ++i) EXPECT_EQ(c->GetPageName(static_cast<int>(i)), r.pages[i]);
            }
        }
        if (r.transition) {
            ASSERT_NE(obj->asCom(), nullptr);
            Transition* t = obj->asCom()->GetTransition(r.transition);
            ASSERT_NE(t, nullptr) << r.transition;
            if (r.label) {
                bool fired = false;
                // The hook writes to the local above, so the transition is advanced within this
                // block, while the local still exists.
                t->SetHook(r.label, [&] { fired = true; });
                t->Play();
                // Advances by hand in steps of 1/30 s. The limit of 200 steps, about 6.7 s of
                // animation, ends the loop for a transition that goes on repeating; a shorter one
                // leaves through playing().
                for (int i = 0; i < 200 && t->playing(); ++i) t->Advance(1.f / 30);
                EXPECT_TRUE(fired) << r.label;
            }
        }
    }
}

// The coin flight aims its coins at the counter through the labelled keys "setPos".
TEST_F(ShippedPackagesTest, CoinFlightTargetIsSettable) {
    auto frame = Build("Common", "CoinMoveFrame");
    ASSERT_NE(frame, nullptr);
    // Made after the build, so a warning from building the frame is not counted against SetValue.
    LogCapture log;
    // The log is the check here: the test shows that the label is accepted, not where the coins
    // end up. It relies on SetValue giving a warning for a label that no key carries.
    frame->GetTransition("coin_anim")->SetValue("setPos", 100.f, 200.f);
    EXPECT_EQ(log.Count(LogLevel::Warn), 0u) << Logged(log);
}

}  // namespace
}  // namespace engine::ui
