/*
 * Keeps the process-wide list of loaded packages and finds items in it by id, name or url.
 * AddPackage fills the list through PackageReader, and the create functions resolve a name or url
 * to an item and pass it to UIObjectFactory. Searches are linear and run in load order, so the
 * first match wins.
 */
#include "engine/ui/UIPackage.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GObject.h"
#include "engine/ui/PackageReader.h"
#include "engine/ui/UIObjectFactory.h"

namespace engine::ui {

namespace {
std::vector<std::unique_ptr<UIPackage>>& Packages() {
    static std::vector<std::unique_ptr<UIPackage>> packages;
    return packages;
}
}  // namespace

std::string PackageItem::url() const { return "ui://" + (owner ? owner->id() : std::string{}) + id; }

// The list changes only in the last step, so a failed load leaves it untouched.
UIPackage* UIPackage::AddPackage(std::string_view path) {
    for (auto& p : Packages())
        if (p->path_ == path) return p.get();
    static constexpr std::string_view kJson[] = {".json"};
    std::filesystem::path file = Resources::Locate(path, kJson);
    auto asset = Resources::Load<JsonAsset>(path);
    if (!asset) {
        Log::Errorf("UIPackage: cannot load the package \"{}\"", path);
        return nullptr;
    }
    std::string error;
    std::unique_ptr<UIPackage> pkg = PackageReader::Read(asset->json, error);
    if (!pkg) {
        Log::Errorf("UIPackage: {}: {}", file.string(), error);
        return nullptr;
    }
    // Urls and lookups go by id or name, so a clash in either would make the later package's items
    // ambiguous or unreachable.
    if (GetById(pkg->id_) || GetByName(pkg->name_)) {
        Log::Errorf("UIPackage: {}: a package with id \"{}\" or name \"{}\" is already added", file.string(), pkg->id_,
                    pkg->name_);
        return nullptr;
    }
    pkg->path_ = std::string(path);
    Packages().push_back(std::move(pkg));
    // The list holds unique_ptrs, so this pointer stays valid when the vector grows and ends only
    // with the removal of the package.
    return Packages().back().get();
}

// One string is tested against the id, name and path of each package, so more than one package can
// go. Their items are destroyed with them, though objects built from them still point there
// through packageItem.
void UIPackage::RemovePackage(std::string_view idOrName) {
    std::erase_if(Packages(), [&](const std::unique_ptr<UIPackage>& p) {
        return p->id_ == idOrName || p->name_ == idOrName || p->path_ == idOrName;
    });
}

void UIPackage::RemoveAllPackages() { Packages().clear(); }

UIPackage* UIPackage::GetById(std::string_view id) {
    for (auto& p : Packages())
        if (p->id_ == id) return p.get();
    return nullptr;
}

UIPackage* UIPackage::GetByName(std::string_view name) {
    for (auto& p : Packages())
        if (p->name_ == name) return p.get();
    return nullptr;
}

const PackageItem* UIPackage::GetItem(std::string_view itemId) const {
    for (auto& i : items_)
        if (i->id == itemId) return i.get();
    return nullptr;
}

const PackageItem* UIPackage::GetItemByName(std::string_view itemName) const {
    for (auto& i : items_)
        if (i->name == itemName) return i.get();
    return nullptr;
}

const PackageItem* UIPackage::GetItemByURL(std::string_view url) {
    if (url.rfind("ui://", 0) != 0) return nullptr;
    std::string_view rest = url.substr(5);
    // Only the first slash splits, so an item name may itself contain slashes.
    if (std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        UIPackage* pkg = GetByName(rest.substr(0, slash));
        return pkg ? pkg->GetItemByName(rest.substr(slash + 1)) : nullptr;
    }
    for (auto& p : Packages())
        if (rest.rfind(p->id_, 0) == 0)
            if (const PackageItem* item = p->GetItem(rest.substr(p->id_.size()))) return item;
    return nullptr;
}

std::string UIPackage::GetItemURL(std::string_view packageName, std::string_view resourceName) {
    UIPackage* pkg = GetByName(packageName);
    const PackageItem* item = pkg ? pkg->GetItemByName(resourceName) : nullptr;
    return item ? item->url() : std::string{};
}

std::unique_ptr<GObject> UIPackage::CreateObject(std::string_view packageName, std::string_view resourceName) {
    UIPackage* pkg = GetByName(packageName);
    const PackageItem* item = pkg ? pkg->GetItemByName(resourceName) : nullptr;
    if (!item) {
        Log::Warnf("UIPackage: no \"{}\" in package \"{}\"", resourceName, packageName);
        return nullptr;
    }
    return UIObjectFactory::NewObject(*item);
}

std::unique_ptr<GObject> UIPackage::CreateObjectFromURL(std::string_view url) {
    const PackageItem* item = GetItemByURL(url);
    if (!item) {
        Log::Warnf("UIPackage: nothing at \"{}\"", url);
        return nullptr;
    }
    return UIObjectFactory::NewObject(*item);
}

}  // namespace engine::ui
