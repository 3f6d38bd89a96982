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

// Deepest nesting of arrays and objects a packaged JSON file may have. The deepest shipped
// file nests 13 levels; the JSON library copies, compares and prints values recursively,
// so an unbounded depth would let one hostile file overflow the stack. 512 leaves room
// for forty times the shipped depth and stays far below what the stack takes, even
// under the address sanitizer.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The file parsed as JSON; a file that cannot be read, does not parse, nests deeper than
// kMaxJsonDepth or holds a number no double can hold (1e999) is logged (the file, line and
// column where known, and the problem) and gives nothing. Never throws.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file);

// `text` parsed as JSON with the checks of ReadJsonFile; problems are logged under `name`.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view name);

// Offset of the first '[' or '{' that opens level `limit` + 1 of nesting (outside strings),
// or nothing when the text nests no deeper than `limit`.
std::optional<std::size_t> FindNestingPast(std::string_view text, std::size_t limit);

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
