#pragma once
// UIPackage: a package of UI items (sprites, fonts, sounds, components) read from a JSON
// file under data/ ("UI/Lobby" -> data/UI/Lobby.json; the format is in data/README.md,
// "UI packages"). Packages are registered process-wide: AddPackage loads one, the
// Create functions build objects from any loaded package. An item's url is
// "ui://" + package id + item id. A malformed file logs an error naming the file and the
// element, and the package is not added.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/PackageItem.h"

namespace engine::ui {

class GObject;

class UIPackage {
public:
    UIPackage() = default;
    UIPackage(const UIPackage&) = delete;
    UIPackage& operator=(const UIPackage&) = delete;

    // Loads the package at a resource path; returns the one already added under that
    // path, or null (logged) when the file is missing or malformed.
    static UIPackage* AddPackage(std::string_view path);
    // By id, name or path. Objects already built stay valid, but their sprites and
    // nested urls must not be used afterwards (the caller disposes them first).
    static void RemovePackage(std::string_view idOrName);
    static void RemoveAllPackages();
    static UIPackage* GetById(std::string_view id);
    static UIPackage* GetByName(std::string_view name);

    // A new object of the named component (or sprite: an image) of a package; null
    // with a warning when there is none.
    static std::unique_ptr<GObject> CreateObject(std::string_view packageName, std::string_view resourceName);
    static std::unique_ptr<GObject> CreateObjectFromURL(std::string_view url);
    // "ui://<package id><item id>", or "ui://<package name>/<item name>".
    static const PackageItem* GetItemByURL(std::string_view url);
    static std::string GetItemURL(std::string_view packageName, std::string_view resourceName);

    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }  // resource path it was added by
    const PackageItem* GetItem(std::string_view itemId) const;
    const PackageItem* GetItemByName(std::string_view itemName) const;
    const std::vector<std::unique_ptr<PackageItem>>& items() const { return items_; }

private:
    friend class PackageReader;
    std::string id_, name_, path_;
    std::vector<std::unique_ptr<PackageItem>> items_;
};

}  // namespace engine::ui
