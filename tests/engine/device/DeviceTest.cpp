// Device services without a device: vibration, URL and keep-screen-on calls are traced and
// reach the backend; the system language comes from the backend's locale unless the
// command line fixed it, and locale codes map to the languages the game tells apart.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "tests/engine/audio/TraceRecorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// A backend that notes the calls it gets and reports a chosen locale.
class FakeDevice final : public DeviceBackend {
public:
    // Not owned. The log lives outside the fake because the fake is handed over to Device, and it
    // must be set before the first call, since the methods use it unchecked.
    std::vector<std::string>* calls = nullptr;
    // Differs from the English and US defaults, so a test can tell that the answer came from the
    // backend.
    DeviceLocale locale{"fr", "CA"};
    void Vibrate(int ms) override { calls->push_back("vibrate " + std::to_string(ms)); }
    // Reports success without opening anything.
    bool OpenURL(const std::string& url) override {
        calls->push_back("open " + url);
        return true;
    }
    DeviceLocale PreferredLocale() const override { return locale; }
    glm::ivec2 ScreenSize() const override { return {1080, 1920}; }
    void SetKeepScreenOn(bool on) override { calls->push_back(on ? "keep on" : "keep off"); }
};

// Puts a fake backend into the static Device for one test and takes it out again afterwards.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        auto fake = std::make_unique<FakeDevice>();
        // Set while the fake is still at hand; the move below gives up ownership.
        fake->calls = &calls;
        Device::SetBackend(std::move(fake));
    }
    ~DeviceTest() override {
        // The fake points into this fixture and Device outlives it, so it is detached here, while
        // the call log still exists. Members are destroyed only after this body.
        Device::SetBackend(nullptr);
        Device::SetLanguageOverride("");
        Device::SetCountryOverride("");
    }

    std::vector<std::string> calls;
    TraceRecorder trace{"device"};
};

TEST_F(DeviceTest, CallsAreTracedAndReachTheBackend) {
    Device::Vibrate(10);
    // Dropped before both outputs: neither the trace nor the backend's log below shows it.
    Device::Vibrate(0);  // no vibration, no entry
    Device::OpenURL("mailto:help@example.com?subject=Hi");
    Device::SetKeepScreenOn(true);
    EXPECT_TRUE(Device::keepScreenOn());
    // Whole lines are compared, so the order of keys and the order of entries matter too.
    EXPECT_THAT(trace.Lines(), ElementsAre(R"({"op":"vibrate","ms":10})",
                                           R"({"op":"open_url","url":"mailto:help@example.com?subject=Hi"})",
                                           R"({"op":"keep_screen_on","on":true})"));
    // The backend gets the same values as the trace, in the same order.
    EXPECT_THAT(calls, ElementsAre("vibrate 10", "open mailto:help@example.com?subject=Hi", "keep on"));
}

TEST_F(DeviceTest, LanguageAndCountryComeFromTheBackendUnlessOverridden) {
    EXPECT_EQ(Device::languageCode(), "fr");
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::French);
    EXPECT_EQ(Device::country(), "CA");
    // The override wins over the backend's "fr", and the region in the code decides which Chinese
    // is reported.
    Device::SetLanguageOverride("zh_TW");
    Device::SetCountryOverride("MY");
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Device::country(), "MY");
    Device::SetLanguageOverride("");
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::French);
    EXPECT_EQ(Device::screenWidth(), 1080);
    EXPECT_EQ(Device::screenHeight(), 1920);
}

TEST(HeadlessDeviceTest, DefaultsToEnglishUnitedStatesOnAPortraitScreen) {
    // Sets the backend itself instead of relying on what ran before, as this test has no fixture.
    Device::SetBackend(nullptr);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Device::country(), "US");
    // Only the orientation is pinned down, not a size.
    EXPECT_LT(Device::screenWidth(), Device::screenHeight());
}

// One locale code, as a system might spell it, and the language it must map to.
struct LocaleCase {
    const char* locale;
    SystemLanguage language;
};

class LocaleToLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleToLanguage, Maps) { EXPECT_EQ(LanguageFromLocale(GetParam().locale), GetParam().language); }

// The table covers both separators, "_" and "-", and mixed case as in "DE-de". A region is ignored
// for English, German and Portuguese, but for Chinese it or the script picks the variant: "zh_HK"
// and "zh-Hant" give Traditional, "zh_CN" and "zh-Hans-CN" Simplified, and plain "zh" stays
// undecided. "in" is the older code for Indonesian, and a code not recognised gives Unknown
// instead of a default language.
INSTANTIATE_TEST_SUITE_P(
    Codes, LocaleToLanguage,
    ::testing::Values(LocaleCase{"en", SystemLanguage::English}, LocaleCase{"en_GB", SystemLanguage::English},
                      LocaleCase{"DE-de", SystemLanguage::German}, LocaleCase{"pt-BR", SystemLanguage::Portuguese},
                      LocaleCase{"zh", SystemLanguage::Chinese}, LocaleCase{"zh_CN", SystemLanguage::ChineseSimplified},
                      LocaleCase{"zh-Hans-CN", SystemLanguage::ChineseSimplified},
                      LocaleCase{"zh-Hant", SystemLanguage::ChineseTraditional},
                      LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
                      LocaleCase{"in", SystemLanguage::Indonesian}, LocaleCase{"pl", SystemLanguage::Polish},
                      LocaleCase{"uk", SystemLanguage::Ukrainian}, LocaleCase{"xx", SystemLanguage::Unknown},
                      LocaleCase{"", SystemLanguage::Unknown}));

}  // namespace
}  // namespace engine::test
