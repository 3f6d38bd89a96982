// Readers of the built-in resource kinds: text, JSON and XML.
#include <array>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Find tries these in order, so with both a.txt and a.json present the path "a" gives a.txt. The
// empty entry comes last and matches a file whose path is already complete, such as "notes.md".
constexpr std::array<std::string_view, 5> kTextExtensions = {".txt", ".json", ".xml", ".bytes", ""};
constexpr std::array<std::string_view, 1> kJsonExtensions = {".json"};
constexpr std::array<std::string_view, 1> kXmlExtensions = {".xml"};

void LogParseError(std::string_view what, std::string_view file, std::string_view text, std::size_t offset,
                   std::string_view message) {
    resources::TextPosition pos = resources::PositionAt(text, offset);
    Log::Errorf("Resources: bad {} in \"{}\" at line {}, column {}: {}", what, file, pos.line, pos.column, message);
}

}  // namespace

namespace resources {

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view name) {
    // This has to run before the parse, so that text nested too deep never reaches the library.
    // 512 levels pass; the bracket opening level 513 is reported at its own 0-based offset.
    if (std::optional<std::size_t> deep = FindNestingPast(text, kMaxJsonDepth)) {
        LogParseError("JSON", name, text, *deep,
                      fmt::format("arrays and objects nest more than {} deep", kMaxJsonDepth));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based index of the byte the parser stopped at.
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        // A byte of 0 stays at offset 0, since taking one from the unsigned value would wrap.
        LogParseError("JSON", name, text, offset, e.what());
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999") is out_of_range, thrown without a
        // position; the message quotes the number, which finds it in the text.
        std::string_view message = e.what();
        const std::size_t open = message.find('\'');
        // With no opening quote, close must be npos too: open + 1 would wrap to 0 and search from
        // the start.
        const std::size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
        const std::size_t at = close == std::string_view::npos
                                   ? std::string_view::npos
                                   : text.find(message.substr(open + 1, close - open - 1));
        if (at != std::string_view::npos) {
            LogParseError("JSON", name, text, at, message);
        } else {
            Log::Errorf("Resources: bad JSON in \"{}\": {}", name, message);
        }
    } catch (const std::exception& e) {
        // Takes what is not the JSON library's own, such as a failed allocation, so the caller
        // gets an empty result instead of an exception.
        Log::Errorf("Resources: cannot parse \"{}\": {}", name, e.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return ParseJsonText(*bytes, file.string());
}

}  // namespace resources

std::span<const std::string_view> ResourceTraits<TextAsset>::Extensions() { return kTextExtensions; }

std::shared_ptr<const TextAsset> ResourceTraits<TextAsset>::Read(const std::filesystem::path& file,
                                                                 std::string_view path) {
    std::optional<std::string> bytes = resources::ReadWholeFile(file);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->path = path;
    // The extension is that of the file found, not of the path asked for, which usually has none.
    if (file.extension() == ".bytes") {
        asset->text = std::move(*bytes);
    } else {
        // WithoutBom returns a view into bytes; the assignment copies it, so the asset outlives
        // the local buffer.
        asset->text = resources::WithoutBom(*bytes);
    }
    return asset;
}

std::span<const std::string_view> ResourceTraits<JsonAsset>::Extensions() { return kJsonExtensions; }

std::shared_ptr<const JsonAsset> ResourceTraits<JsonAsset>::Read(const std::filesystem::path& file,
                                                                 std::string_view path) {
    std::optional<nlohmann::json> json = resources::ReadJsonFile(file);
    if (!json) return nullptr;
    auto asset = std::make_shared<JsonAsset>();
    asset->path = path;
    asset->json = std::move(*json);
    return asset;
}

std::span<const std::string_view> ResourceTraits<XmlAsset>::Extensions() { return kXmlExtensions; }

std::shared_ptr<const XmlAsset> ResourceTraits<XmlAsset>::Read(const std::filesystem::path& file,
                                                               std::string_view path) {
    std::optional<std::string> bytes = resources::ReadWholeFile(file);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<XmlAsset>();
    asset->path = path;
    // Parsed straight into the asset because an xml_document cannot be copied. load_buffer works
    // on its own copy, so bytes stays unchanged for the error position below and may go when the
    // function returns.
    pugi::xml_parse_result result = asset->doc.load_buffer(bytes->data(), bytes->size());
    if (!result) {
        // This offset is signed and already 0-based, so it is clamped at 0 but not reduced by one
        // like the JSON position.
        std::size_t offset = result.offset > 0 ? static_cast<std::size_t>(result.offset) : 0;
        LogParseError("XML", file.string(), *bytes, offset, result.description());
        return nullptr;
    }
    return asset;
}

}  // namespace engine
