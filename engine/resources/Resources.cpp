/*
 * Turns resource paths into files under one root folder and holds the values loaded or generated
 * for them. The root and the cache live in a single process-wide state without a lock. Load asks
 * the cache first, then Find, which refuses bad paths before it touches the disk, then runs the
 * kind's reader and stores the result. Changing the root empties the cache.
 */
#include "engine/resources/Resources.h"

#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/TemplateResource.h"

namespace engine {
namespace {

// Cached resources by kind, then by path. Transparent comparators let a lookup use the
// caller's string_view without building a key string.
using PathCache = std::map<std::string, std::shared_ptr<const void>, std::less<>>;

struct ResourceState {
    std::filesystem::path root;
    std::map<std::string, PathCache, std::less<>> cache;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Why a path may not be used, or empty when it is fine. Both separators count, so that a
// data file written on another system cannot climb out either.
std::string_view RefusalReason(std::string_view path) {
    // System calls end a path at the NUL, so the file opened would not be the one checked here.
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return "it is absolute";
    if (path.size() >= 2 && path[1] == ':') return "it is absolute";  // "C:..." drive path
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        // Compares whole components: "cfg/../x" is refused at its second, while "a..b/c" passes.
        if (path.substr(start, end - start) == "..") return "it leaves the data folder";
        start = end + 1;
    }
    return {};
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& dataDir) {
    State().root = dataDir;
    ClearCache();  // the same paths now name other files
    TemplateSource::Set(PackagedTemplates());
}

const std::filesystem::path& Resources::Root() { return State().root; }

std::filesystem::path Resources::Locate(std::string_view path, std::span<const std::string_view> extensions) {
    std::filesystem::path file;
    Find(path, extensions, file);
    return file;
}

Resources::Lookup Resources::Find(std::string_view path, std::span<const std::string_view> extensions,
                                  std::filesystem::path& file) {
    // Cleared first, so that Locate returns an empty path unless a file is found.
    file.clear();
    if (std::string_view reason = RefusalReason(path); !reason.empty()) {
        Log::Errorf("Resources: refused to load \"{}\": {}", path, reason);
        return Lookup::Refused;
    }
    if (path.empty()) return Lookup::Missing;
    const std::string base = (Root() / std::filesystem::path(path)).string();
    std::error_code ec;
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = base;
        // The extension is appended, not swapped, so "v1.2" becomes "v1.2.json".
        candidate += ext;
        // An error in ec counts as no such file and the next extension is tried; a folder of that
        // name is passed over too.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            file = std::move(candidate);
            return Lookup::Found;
        }
    }
    return Lookup::Missing;
}

void Resources::ClearCache() { State().cache.clear(); }

// The value comes back without its type and callers cast it without a check, so one kind must
// stand for one type. That includes the kinds given to Memo, which shares this cache with loaded
// files.
std::shared_ptr<const void> Resources::Cached(std::string_view kind, std::string_view path) {
    auto& cache = State().cache;
    auto byKind = cache.find(kind);
    if (byKind == cache.end()) return nullptr;
    auto hit = byKind->second.find(path);
    return hit == byKind->second.end() ? nullptr : hit->second;
}

void Resources::Store(std::string_view kind, std::string_view path, std::shared_ptr<const void> value) {
    auto& cache = State().cache;
    auto byKind = cache.find(kind);
    if (byKind == cache.end()) byKind = cache.emplace(std::string(kind), PathCache{}).first;
    // Replaces an entry under the same path; holders of the old value keep it alive.
    byKind->second.insert_or_assign(std::string(path), std::move(value));
}

void Resources::LogMissing(std::string_view path) { Log::Warnf("Failed to load resource   {}", path); }

void Resources::LogReadFailure(const std::filesystem::path& file, std::string_view what) {
    Log::Errorf("Resources: cannot read \"{}\": {}", file.string(), what);
}

}  // namespace engine
