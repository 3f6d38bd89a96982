#pragma once
// Packaged resources, loaded by path relative to the data folder and without extension
// ("cfg/RacingWheelModelData" -> data/cfg/RacingWheelModelData.json). Loaded once and
// cached by kind and path. A missing resource logs a warning and returns null.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace engine {

// Plain text, whatever its extension (.txt, .json, .xml, none).
struct TextAsset {
    std::string path;  // resource path it was loaded by
    std::string text;
};

// A parsed JSON document. A file that does not parse is logged with the file and the
// parser's position and loads as null.
struct JsonAsset {
    std::string path;
    nlohmann::json json;
};

// A parsed XML document; parse errors are logged like JSON's.
struct XmlAsset {
    std::string path;
    pugi::xml_document doc;
};

// How one kind of resource is found and read. Specialise for new kinds:
//   static constexpr std::string_view kind;                 // name used in logs
//   static std::span<const std::string_view> Extensions();  // tried in order
//   static std::shared_ptr<const T> Read(const std::filesystem::path& file, std::string_view path);
template <class T>
struct ResourceTraits;

class Resources {
public:
    // Folder the paths are relative to (the packaged data folder).
    static void SetRoot(const std::filesystem::path& dataDir);
    static const std::filesystem::path& Root();

    // The file a resource path names, trying the kind's extensions; empty if none exists.
    static std::filesystem::path Locate(std::string_view path, std::span<const std::string_view> extensions);

    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path);

    // Drops every cached resource (tests; a language change reloads texts).
    static void ClearCache();

private:
    static std::shared_ptr<const void> Cached(std::string_view kind, std::string_view path);
    static void Store(std::string_view kind, std::string_view path, std::shared_ptr<const void> value);
    static void LogMissing(std::string_view path);
};

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
    using Traits = ResourceTraits<T>;
    if (auto hit = Cached(Traits::kind, path)) return std::static_pointer_cast<const T>(hit);
    std::filesystem::path file = Locate(path, Traits::Extensions());
    if (file.empty()) {
        LogMissing(path);
        return nullptr;
    }
    std::shared_ptr<const T> value = Traits::Read(file, path);
    if (value) Store(Traits::kind, path, value);
    return value;
}

}  // namespace engine
