#pragma once
// Packaged resources, loaded by path relative to the data folder and without extension
// ("cfg/RacingWheelModelData" -> data/cfg/RacingWheelModelData.json). Loaded once and
// cached by kind and path. A missing resource logs a warning and returns null.
//
// Paths are content input: an absolute path or one with a ".." component is refused with
// an error log (it would reach outside the data folder). A file that exists but does not
// parse is logged (file, line, column, parser message) and returns null; failures are not
// cached, so a fixed file loads on the next call (and a broken one is logged each time).
// A reader never throws out of Load: anything thrown while reading is logged with the file.
// Symbolic links inside the data folder are followed as they are. Main thread only.
#include <concepts>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace engine {

// Plain text, whatever its extension (.txt, .json, .xml, .bytes, none). A UTF-8 byte
// order mark is dropped, except from .bytes files, which are kept byte for byte.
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

// A type Resources::Load can load: one with a complete ResourceTraits specialisation.
template <class T>
concept LoadableResource = requires(const std::filesystem::path& file, std::string_view path) {
    { ResourceTraits<T>::kind } -> std::convertible_to<std::string_view>;
    { ResourceTraits<T>::Extensions() } -> std::convertible_to<std::span<const std::string_view>>;
    { ResourceTraits<T>::Read(file, path) } -> std::convertible_to<std::shared_ptr<const T>>;
};

template <>
struct ResourceTraits<TextAsset> {
    static constexpr std::string_view kind = "text";
    static std::span<const std::string_view> Extensions();  // .txt .json .xml .bytes, none
    static std::shared_ptr<const TextAsset> Read(const std::filesystem::path& file, std::string_view path);
};

template <>
struct ResourceTraits<JsonAsset> {
    static constexpr std::string_view kind = "json";
    static std::span<const std::string_view> Extensions();  // .json
    static std::shared_ptr<const JsonAsset> Read(const std::filesystem::path& file, std::string_view path);
};

template <>
struct ResourceTraits<XmlAsset> {
    static constexpr std::string_view kind = "xml";
    static std::span<const std::string_view> Extensions();  // .xml
    static std::shared_ptr<const XmlAsset> Read(const std::filesystem::path& file, std::string_view path);
};

class Resources {
public:
    // Folder the paths are relative to (the packaged data folder). Drops the cache and
    // makes the folder the engine's source of templates and scenes (TemplateResource.h).
    static void SetRoot(const std::filesystem::path& dataDir);
    static const std::filesystem::path& Root();

    // The file a resource path names, trying the kind's extensions; empty if none exists
    // or the path is refused (absolute, or with a ".." component; logged as an error).
    static std::filesystem::path Locate(std::string_view path, std::span<const std::string_view> extensions);

    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path);
    // Like Load, but what is read is not kept in the cache (a cached one is still used):
    // for a document read once and turned into something else, a scene into its template,
    // which would otherwise be held twice for the life of the process.
    template <class T>
    static std::shared_ptr<const T> Read(std::string_view path);

    // A value worked out from `key` alone (a generated mesh from its description): made by
    // make() on first use, then shared, and dropped with the cached resources. `kind` keeps
    // apart what different makers keep; make() may fail (null), which is not kept.
    template <class T, std::invocable Make>
    static std::shared_ptr<const T> Memo(std::string_view kind, std::string_view key, Make&& make);

    // Drops every cached resource (tests; a language change reloads texts).
    static void ClearCache();

private:
    enum class Lookup { Found, Missing, Refused };
    // Load (`keep`: the value goes to the cache) and Read.
    template <class T>
    static std::shared_ptr<const T> LoadKept(std::string_view path, bool keep);
    // Locate without the public wrapper: Refused is logged here, Missing is left to the caller.
    static Lookup Find(std::string_view path, std::span<const std::string_view> extensions,
                       std::filesystem::path& file);

    static std::shared_ptr<const void> Cached(std::string_view kind, std::string_view path);
    static void Store(std::string_view kind, std::string_view path, std::shared_ptr<const void> value);
    static void LogMissing(std::string_view path);
    static void LogReadFailure(const std::filesystem::path& file, std::string_view what);
};

template <class T, std::invocable Make>
std::shared_ptr<const T> Resources::Memo(std::string_view kind, std::string_view key, Make&& make) {
    if (auto hit = Cached(kind, key)) return std::static_pointer_cast<const T>(hit);
    std::shared_ptr<const T> value = make();
    if (value) Store(kind, key, value);
    return value;
}

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
    return LoadKept<T>(path, true);
}

template <class T>
std::shared_ptr<const T> Resources::Read(std::string_view path) {
    return LoadKept<T>(path, false);
}

template <class T>
std::shared_ptr<const T> Resources::LoadKept(std::string_view path, bool keep) {
    if constexpr (!LoadableResource<T>) {
        static_assert(LoadableResource<T>,
                      "Resources::Load<T>: T is not a resource kind. Specialise engine::ResourceTraits<T> "
                      "(kind, Extensions(), Read()) and include that header before calling Load<T>.");
        return nullptr;
    } else {
        using Traits = ResourceTraits<T>;
        if (auto hit = Cached(Traits::kind, path)) return std::static_pointer_cast<const T>(hit);
        std::filesystem::path file;
        Lookup found = Find(path, Traits::Extensions(), file);
        if (found == Lookup::Refused) return nullptr;
        if (found == Lookup::Missing) {
            LogMissing(path);
            return nullptr;
        }
        std::shared_ptr<const T> value;
        try {
            value = Traits::Read(file, path);
        } catch (const std::exception& e) {
            // Readers report their own problems; one that slipped through (a JSON value of
            // an unexpected type, an allocation failure) still fails only this file.
            LogReadFailure(file, e.what());
            return nullptr;
        }
        if (value && keep) Store(Traits::kind, path, value);
        return value;
    }
}

}  // namespace engine
