/*
 * Gathers device, build and player data into a plain record and turns it into a mail link.
 * ForThisDevice fills the fields, Subject and Body format them, and Link escapes both results and
 * joins them to the address.
 */
#include "game/rewards/small/SupportMail.h"

#include <fmt/format.h>

#include "engine/device/Device.h"
#include "game/framework/CharModel.h"
#include "game/framework/startup/GlobalData.h"
#include "game/framework/text/GameText.h"
#include "game/rewards/small/BuildLinks.h"

namespace game {

std::string UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters for each byte, so the string never has to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // char may be signed: a UTF-8 byte such as 0xC3 would then be negative and its shifted
        // value a bad index into kHex.
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: '/' is 0x2F, so kHex[2] and kHex[15] give "%2F".
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string SupportMail::Subject() const { return fmt::format("{} V{} {}", productName, version, deviceModel); }

std::string SupportMail::Body() const {
    // The field names as the support team reads them, "Lauguage" included.
    return fmt::format("{}\nApp version={}\nDevice type={}\nDevice model={}\nDevice os={}\nDevice id={}\nScreen={}*{}"
                       "\nLauguage={}\n",
                       intro, version, deviceType, deviceModel, operatingSystem, deviceId, screenWidth, screenHeight,
                       language);
}

std::string SupportMail::Link() const {
    // Escaping keeps a '&' in the text, for instance in a device model, from ending the subject or
    // body early.
    return "mailto:" + address + "?subject=" + UrlEscape(Subject()) + "&body=" + UrlEscape(Body());
}

SupportMail SupportMail::ForThisDevice() {
    const engine::DeviceDescription device = engine::Device::description();
    SupportMail mail;
    mail.address = std::string(BuildLinks::supportAddress());
    mail.productName = std::string(BuildLinks::productName());
    mail.version = std::string(GlobalData::CLIENT_VERSION);
    mail.deviceModel = device.model;
    mail.deviceType = device.type;
    mail.operatingSystem = device.operatingSystem;
    mail.deviceId = CharModel::inst().uuid();
    mail.screenWidth = engine::Device::screenWidth();
    mail.screenHeight = engine::Device::screenHeight();
    mail.language = std::string(engine::SystemLanguageName(engine::Device::systemLanguage()));
    mail.intro = GameText::COMMON_15();
    return mail;
}

}  // namespace game
