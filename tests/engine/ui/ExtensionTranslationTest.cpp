// Object extensions (a class registered for an item url is built for that item, also
// nested) and the translation table applied while components are built.
#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// A typed component as a game's binder would register it.
class UIBadge : public GComponent {
public:
    GObject* num = nullptr;
    int constructed = 0;
    void ConstructFromResource() override {
        num = GetChild("num");
        ++constructed;
    }
};

class UICard : public GComponent {
public:
    UIBadge* badge = nullptr;
    void ConstructFromResource() override { badge = dynamic_cast<UIBadge*>(GetChild("badge")); }
};

TEST_F(UiTest, ExtensionsAreBuiltAlsoWhenNested) {
    UIObjectFactory::SetPackageItemExtension("ui://smp1c4", [] { return std::make_unique<UIBadge>(); });
    UIObjectFactory::SetPackageItemExtension("ui://smp1c5", [] { return std::make_unique<UICard>(); });
    auto main = NewMain();
    auto* card = dynamic_cast<UICard*>(main->GetChild("card"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->badge, nullptr);  // bound when the card was built: the badge was typed already
    EXPECT_EQ(card->badge->constructed, 1);
    EXPECT_EQ(card->badge->num, card->badge->GetChild("num"));
    EXPECT_EQ(card->badge->position(), Vec2(70, 0));  // the element's properties still apply

    // Registering again (after packages are reloaded) is harmless.
    UIPackage::RemoveAllPackages();
    UIPackage::AddPackage("UI/Sample");
    UIObjectFactory::SetPackageItemExtension("ui://smp1c4", [] { return std::make_unique<UIBadge>(); });
    EXPECT_NE(dynamic_cast<UIBadge*>(UIPackage::CreateObject("Sample", "Badge").get()), nullptr);
}

TEST_F(UiTest, ExtensionOfTheWrongKindIsRefused) {
    UIObjectFactory::SetPackageItemExtension("ui://smp1c1", [] { return std::make_unique<GComponent>(); });
    LogCapture log;
    auto btn = UIPackage::CreateObject("Sample", "Btn");
    EXPECT_NE(btn->asButton(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(UiTest, TranslationAppliesToComponentsBuiltAfterwards) {
    auto before = NewMain();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<resources>
        <string name="smp1c3-n2">Niveau 1</string>
        <string name="smp1c3-n3">Partir</string>
        <string name="smp1c1-n2">D'accord</string>
        <string name="nohyphen">x</string>
      </resources>)"));
    EXPECT_EQ(TranslationTable::active().LoadXml(doc), 3);
    auto main = NewMain();
    EXPECT_EQ(main->GetChild("textLevelNum")->text(), "Niveau 1");
    EXPECT_EQ(main->GetChild("btnStart")->asButton()->title(), "Partir");  // the instance in Main
    EXPECT_EQ(main->GetChildByPath("card.badge.num")->text(), "0");        // no entry: as designed
    EXPECT_EQ(UIPackage::CreateObject("Sample", "Btn")->asButton()->title(), "D'accord");
    EXPECT_NE(before->GetChild("textLevelNum")->text(), "Niveau 1");  // built earlier
    // The text gear's default is the translated text.
    main->GetController("gameState")->SetSelectedIndex(1);
    main->GetController("gameState")->SetSelectedIndex(0);
    EXPECT_EQ(main->GetChild("textLevelNum")->text(), "Niveau 1");
}

}  // namespace
}  // namespace engine::ui
