#pragma once
// The translation table of package texts: package id + item id ("lby0c35") -> element id
// -> text. Applied
// when components are built (text fields, and titles of buttons and labels), so a
// language change takes effect for components built afterwards.
#include <map>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine::ui {

struct PackageItem;

class TranslationTable {
public:
    void Set(std::string itemId, std::string elementId, std::string text);
    // Null when there is no translation for that element.
    const std::string* Find(std::string_view itemId, std::string_view elementId) const;
    void Clear() { texts_.clear(); }
    bool empty() const { return texts_.empty(); }
    // Reads <string name="itemKey-elementId">text</string> children of the root (split at
    // the first hyphen); returns the number of entries read.
    int LoadXml(const pugi::xml_document& doc);

    // The key of a package item in the table: its package's id and its own ("lby0c35").
    static std::string ItemKey(const PackageItem& item);

    // The table applied by the factory.
    static TranslationTable& active();

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
};

}  // namespace engine::ui
