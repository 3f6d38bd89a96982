/*
 * Supplies raw bytes and text scans to the resource readers, with no state kept between calls.
 * ReadWholeFile hands over a file's content or logs why it could not; the nesting scan runs ahead
 * of the JSON parser, and a failing byte offset becomes a line and column for the log.
 */
#include "engine/resources/ResourceFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <cstdint>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::resources {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("Resources: cannot read \"{}\": {}", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    // Read in large blocks (the size is only a hint: the file may change while it is read).
    std::string bytes;
    std::error_code ec;
    if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size < (std::uintmax_t{1} << 31)) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char block[1 << 16];
    // The last read usually comes up short and sets the fail bit, but gcount still counts its
    // bytes, so they are appended before the stream is tested again: 100000 bytes arrive as 65536,
    // then 34464.
    while (in) {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets only eof and fail; bad marks a real I/O error, and then the partial
    // content is dropped.
    if (in.bad()) {
        Log::Errorf("Resources: error while reading \"{}\"", file.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::size_t> FindNestingPast(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limit) return i;
                break;
            case ']':
            case '}':
                // A stray closer must not wrap the unsigned depth below zero.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

TextPosition PositionAt(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    TextPosition pos;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            lineStart = i + 1;
        }
    }
    pos.column = offset - lineStart + 1;
    return pos;
}

std::string_view WithoutBom(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

}  // namespace engine::resources
