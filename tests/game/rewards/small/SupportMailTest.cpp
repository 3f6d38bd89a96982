// The contact mail's link: subject and body in their fixed shape, escaped so that any
// device name, language or address-like text reaches the mail application unchanged.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "game/rewards/small/SupportMail.h"

namespace game::test {
namespace {

// Undoes UrlEscape; fails the test on a character that should have been escaped.
std::string Unescape(std::string_view escaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // Needs two more characters after the '%'. A cut-off escape such as "%2" at the end falls
        // through and fails the check below.
        if (c == '%' && i + 2 < escaped.size()) {
            // Reads the two digits as one byte: "C3" gives 195. A UTF-8 character comes back as
            // several such bytes in a row.
            out += static_cast<char>(std::stoi(std::string(escaped.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits; the loop's own step passes the '%', so three characters are
            // used in all.
            i += 2;
            continue;
        }
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        const bool unreserved = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
        // A non-fatal check, since fatal ones cannot be used in a function that returns a value.
        EXPECT_TRUE(unreserved) << "unescaped '" << c << "' in " << escaped;
        out += c;
    }
    return out;
}

// A mail with every field fixed, so the expected texts do not depend on the machine; tests change
// single fields as needed.
SupportMail Mail() {
    SupportMail m;
    m.address = "help@roll.example";
    m.productName = "Roll";
    m.version = "1.0.0";
    m.deviceModel = "Pixel 7";
    m.deviceType = "Handheld";
    m.operatingSystem = "Android 14";
    m.deviceId = "0123abcd";
    m.screenWidth = 1080;
    m.screenHeight = 2400;
    m.language = "English";
    m.intro = "---Keep this---";
    return m;
}

TEST(SupportMailTest, SubjectAndBodyHaveTheirFixedShape) {
    const SupportMail m = Mail();
    EXPECT_EQ(m.Subject(), "Roll V1.0.0 Pixel 7");
    EXPECT_EQ(m.Body(),
              "---Keep this---\nApp version=1.0.0\nDevice type=Handheld\nDevice model=Pixel 7\nDevice os=Android 14"
              "\nDevice id=0123abcd\nScreen=1080*2400\nLauguage=English\n");
    // The '?' and '&' that separate the parts stay as they are, while the same signs inside a
    // value would be escaped.
    EXPECT_EQ(m.Link(),
              "mailto:help@roll.example?subject=Roll%20V1.0.0%20Pixel%207&body=---Keep%20this---%0AApp%20version%3D1.0.0"
              "%0ADevice%20type%3DHandheld%0ADevice%20model%3DPixel%207%0ADevice%20os%3DAndroid%2014%0ADevice%20id%3D"
              "0123abcd%0AScreen%3D1080%2A2400%0ALauguage%3DEnglish%0A");
}

TEST(SupportMailTest, AwkwardDeviceNamesAndLanguagesSurviveTheLink) {
    struct Case {
        const char* model;
        const char* language;
        const char* intro;
    };
    const Case cases[] = {
        {"SM-S918B & Co?", "English", "plain"},
        {"a+b=c#d%e/f", "Chinese (Simplified)", "100% sure?"},
        {"小米 13 Ultra", "中文", "---请不要删除---"},
        {"Redmi\tNote\r\n12", "Português", "Über & [br]"},
        {"", "العربية", "line one\nline two"},
        {"&body=evil?subject=x", "Русский", "mailto:x@y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SupportMail m = Mail();
        m.deviceModel = c.model;
        m.language = c.language;
        m.intro = c.intro;
        const std::string link = m.Link();
        const std::string head = "mailto:help@roll.example?subject=";
        ASSERT_EQ(link.rfind(head, 0), 0u);
        // Finds the first "&body=". In the case whose model contains that very text, an unescaped
        // '&' would make this stop too early and the subject comparison fail.
        const std::size_t body = link.find("&body=");
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(link.find('&', body + 1), std::string::npos) << "one '&' only: the body cannot end the link early";
        // The search starts behind the head, which holds the one '?' that belongs there.
        EXPECT_EQ(link.find('?', head.size()), std::string::npos);
        EXPECT_EQ(Unescape(link.substr(head.size(), body - head.size())), m.Subject());
        // 6 is the length of "&body=". Undoing the escapes must give back the exact body, line
        // breaks included.
        EXPECT_EQ(Unescape(link.substr(body + 6)), m.Body());
    }
}

TEST(SupportMailTest, EscapingKeepsOnlyTheUnreservedCharacters) {
    EXPECT_EQ(UrlEscape("Az09-._~"), "Az09-._~");
    // Each of the eight characters becomes three. The '%' turns into %25 once; the '%' signs that
    // escaping adds are not escaped again.
    EXPECT_EQ(UrlEscape(" +%&=?#\n"), "%20%2B%25%26%3D%3F%23%0A");
    EXPECT_EQ(UrlEscape("é"), "%C3%A9") << "UTF-8 byte by byte, upper-case hex";
    EXPECT_EQ(UrlEscape(""), "");
}

}  // namespace
}  // namespace game::test
