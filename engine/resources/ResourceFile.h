#pragma once
// Helpers the resource readers share: reading a whole file, parsing JSON, and turning a
// parser's byte offset into the line and column a content author can find.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::resources {

// The whole file as bytes; logs an error naming the file and returns empty on failure.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// The file parsed as JSON; a file that cannot be read or does not parse is logged (the file,
// line and column, and the parser's message) and gives nothing.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file);

// 1-based line and column (in bytes) of the byte at `offset` (0-based) in `text`.
// An offset at or past the end names the position just after the last byte.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition PositionAt(std::string_view text, std::size_t offset);

// The text without a leading UTF-8 byte order mark.
std::string_view WithoutBom(std::string_view text);

}  // namespace engine::resources
