// Typed component classes generated from the fixture packages: fields bound by name also
// in nested components, names made into C++ names, missing children, children of the
// wrong class, CreateInstance, and the binders.
#include <gtest/gtest.h>

#include <filesystem>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GList.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "tests/game/ui/generated/GarageBinder.h"
#include "tests/game/ui/generated/MissingBinder.h"
#include "tests/game/ui/generated/PartsBinder.h"
#include "tests/game/ui/generated/UIEffectBox.h"
#include "tests/game/ui/generated/UIPanel.h"

namespace game::uitest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ui::UIObjectFactory;
using engine::ui::UIPackage;

// Field types follow the children: typed classes for components, the plain kind otherwise,
// and the base class follows the item's kind.
static_assert(std::is_same_v<decltype(UIPanel::badge), UIBadge*>);
static_assert(std::is_same_v<decltype(UIPanel::btnGo), UIBtnBig*>);
static_assert(std::is_same_v<decltype(UIPanel::wheel), UIWheel*>);  // from the other package
static_assert(std::is_same_v<decltype(UIPanel::bar), UIProgressFill*>);
static_assert(std::is_same_v<decltype(UIPanel::lstCars), engine::ui::GList*>);
static_assert(std::is_same_v<decltype(UIPanel::holder), engine::ui::GGraph*>);
static_assert(std::is_same_v<decltype(UIPanel::ghost), engine::ui::GTextField*>);
static_assert(std::is_same_v<decltype(UIPanel::c1), engine::ui::Controller*>);
static_assert(std::is_same_v<decltype(UIPanel::t0), engine::ui::Transition*>);
static_assert(std::is_base_of_v<engine::ui::GButton, UIBtnBig>);
static_assert(std::is_base_of_v<engine::ui::GProgressBar, UIProgressFill>);
static_assert(UIPanel::URL == "ui://gar1c3");
static_assert(UIWheel::PackageName == "Parts" && UIWheel::ComponentName == "Wheel");

class TypedComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(ROLL_SOURCE_DIR) / "tests/game/ui/data");
        ASSERT_NE(UIPackage::AddPackage("UI/Garage"), nullptr);
        ASSERT_NE(UIPackage::AddPackage("UI/Parts"), nullptr);
    }
    void TearDown() override {
        UIPackage::RemoveAllPackages();
        UIObjectFactory::RemoveAllExtensions();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(savedRoot_);
    }
    static void BindBoth() {
        PartsBinder::BindAll();
        GarageBinder::BindAll();
    }

private:
    std::filesystem::path savedRoot_;
};

TEST_F(TypedComponentTest, FieldsOfNestedTypedComponentsAreBound) {
    BindBoth();
    LogCapture log;
    std::unique_ptr<UIPanel> panel = UIPanel::CreateInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warn), 0u);

    ASSERT_NE(panel->badge, nullptr);
    EXPECT_EQ(panel->badge, panel->GetChild("badge"));
    EXPECT_EQ(panel->badge->num, panel->badge->GetChild("num"));  // bound when the badge was built
    ASSERT_NE(panel->btnGo, nullptr);
    EXPECT_EQ(panel->btnGo->button, panel->btnGo->GetController("button"));
    ASSERT_NE(panel->wheel, nullptr);
    EXPECT_NE(panel->wheel->rim, nullptr);
    ASSERT_NE(panel->bar, nullptr);
    EXPECT_EQ(panel->bar->bar, panel->bar->GetChild("bar"));
    EXPECT_EQ(panel->lstCars, panel->GetChild("lstCars"));
    EXPECT_EQ(panel->c1, panel->GetController("c1"));
    EXPECT_EQ(panel->t0, panel->GetTransition("t0"));
    EXPECT_EQ(panel->n12, panel->GetChild("n12"));  // an element named by its id
}

// Names that are not C++ names, or that a field may not take, are renamed; the first of two
// children of one name is bound (as GetChild finds it).
TEST_F(TypedComponentTest, NamesBecomeFieldsByTheNamingRules) {
    BindBoth();
    std::unique_ptr<UIPanel> panel = UIPanel::CreateInstance();
    ASSERT_NE(panel, nullptr);
    struct Case {
        engine::ui::GObject* field;
        const char* child;
    };
    const Case cases[] = {
        {panel->txt_name, "txt-name"},        // '-' becomes '_'
        {panel->txt_name_2, "txt_name"},      // then taken: _2
        {panel->_2fast, "2fast"},             // leading digit
        {panel->txtDup, "txtDup"},            // the first one
        {panel->btnGo->title_, "title"},      // would hide GButton::title()
        {panel->btnGo->icon_, "icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        EXPECT_NE(c.field, nullptr);
    }
    EXPECT_EQ(panel->txtDup->text(), "first");
    EXPECT_EQ(panel->btnGo->title_->text(), "GO");
    EXPECT_EQ(panel->btnGo->title(), "GO");  // the button's own title() still works
    EXPECT_EQ(panel->badge_2, panel->GetController("badge"));  // a controller named like a child
}

TEST_F(TypedComponentTest, MissingChildLeavesItsFieldEmptyWithoutComplaint) {
    BindBoth();
    LogCapture log;
    std::unique_ptr<UIPanel> panel = UIPanel::CreateInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ghost, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warn), 0u);
}

// A nested component of another package is typed only when that package's binder ran
// before the outer component was built; otherwise it is a malformed-looking child: logged
// and left empty.
TEST_F(TypedComponentTest, ChildOfAnotherClassIsLoggedAndLeftEmpty) {
    GarageBinder::BindAll();  // not Parts
    LogCapture log;
    std::unique_ptr<UIPanel> panel = UIPanel::CreateInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->wheel, nullptr);
    EXPECT_NE(panel->GetChild("wheel"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "@UIPanel child \"wheel\" is not a UIWheel (package item ui://prt1c1)"));

    EXPECT_NE(panel->badge, nullptr);  // the rest binds

    PartsBinder::BindAll();
    EXPECT_NE(UIPanel::CreateInstance()->wheel, nullptr);
}

TEST_F(TypedComponentTest, CreateInstanceRefusesWhatIsNotOfItsClass) {
    LogCapture log;
    EXPECT_EQ(UIPanel::CreateInstance(), nullptr);  // no binder yet: built as a plain component
    EXPECT_TRUE(log.Contains(LogLevel::Error, "@UIPanel CreateInstance: Garage/Panel was not built as UIPanel"));


    UIPackage::RemovePackage("Parts");
    PartsBinder::BindAll();
    EXPECT_EQ(UIWheel::CreateInstance(), nullptr);  // package not loaded
}

TEST_F(TypedComponentTest, BindersRegisterEveryItemAndRebindAfterReload) {
    BindBoth();
    for (std::string_view url : {UIBtnBig::URL, UIBadge::URL, UIPanel::URL, UIProgressFill::URL, UIEffectBox::URL}) {
        SCOPED_TRACE(url);
        const engine::ui::PackageItem* item = UIPackage::GetItemByURL(url);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(UIPackage::CreateObjectFromURL(url), nullptr);
    }
    EXPECT_NE(dynamic_cast<UIEffectBox*>(UIPackage::CreateObject("Garage", "EffectBox").get()), nullptr);
    EXPECT_NE(dynamic_cast<UIBtnBig*>(UIPackage::CreateObject("Garage", "BtnBig").get()), nullptr);

    // A language change removes every package and loads them again, then binds again.
    UIPackage::RemoveAllPackages();
    ASSERT_NE(UIPackage::AddPackage("UI/Parts"), nullptr);
    ASSERT_NE(UIPackage::AddPackage("UI/Garage"), nullptr);
    BindBoth();
    MissingBinder::BindAll();  // its package file does not exist: registers nothing
    LogCapture log;
    std::unique_ptr<UIPanel> panel = UIPanel::CreateInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->wheel, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game::uitest
