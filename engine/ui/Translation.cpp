/*
 * Keeps translated texts in a two-level map, filled by Set directly or through LoadXml, and hands
 * them out by item key and element id from one process-wide table.
 */
#include "engine/ui/Translation.h"

#include "engine/ui/PackageItem.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

void TranslationTable::Set(std::string itemId, std::string elementId, std::string text) {
    texts_[std::move(itemId)][std::move(elementId)] = std::move(text);
}

// The pointer leads into the map itself, so Clear invalidates it and a later Set for the same ids
// changes the text behind it.
const std::string* TranslationTable::Find(std::string_view itemId, std::string_view elementId) const {
    auto item = texts_.find(itemId);
    if (item == texts_.end()) return nullptr;
    auto element = item->second.find(elementId);
    return element == item->second.end() ? nullptr : &element->second;
}

int TranslationTable::LoadXml(const pugi::xml_document& doc) {
    int count = 0;
    for (pugi::xml_node node : doc.document_element().children()) {
        if (node.type() != pugi::node_element) continue;
        std::string_view key = node.attribute("name").as_string();
        // The name "lby0c35-n3-title" gives item "lby0c35" and element "n3-title"; a name without
        // a hyphen is skipped and not counted.
        std::size_t dash = key.find('-');
        if (dash == std::string_view::npos) continue;
        Set(std::string(key.substr(0, dash)), std::string(key.substr(dash + 1)), node.text().as_string());
        ++count;
    }
    return count;
}

std::string TranslationTable::ItemKey(const PackageItem& item) {
    return item.owner ? item.owner->id() + item.id : item.id;
}

TranslationTable& TranslationTable::active() {
    static TranslationTable table;
    return table;
}

}  // namespace engine::ui
