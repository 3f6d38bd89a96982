#pragma once
// SupportMail: the "mailto:" link of the contact window: to the support address, with a
// subject naming the product, version and device model, and a body listing what support
// needs to know about the device. Subject and body are percent-escaped, so any device
// name or language text arrives as written.
#include <string>
#include <string_view>

namespace game {

struct SupportMail {
    std::string address;      // support@...
    std::string productName;
    std::string version;
    std::string deviceModel;
    std::string deviceType;
    std::string operatingSystem;
    std::string deviceId;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string language;     // the system language's name
    std::string intro;        // first line of the body (asks the player to keep the rest)

    std::string Subject() const;
    std::string Body() const;
    // mailto:<address>?subject=<escaped subject>&body=<escaped body>
    std::string Link() const;

    // This device, this build, the text in the current language.
    static SupportMail ForThisDevice();
};

// Percent-escapes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~): a space is
// "%20", a line break "%0A", UTF-8 text is escaped byte by byte.
std::string UrlEscape(std::string_view text);

}  // namespace game
