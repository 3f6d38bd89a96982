#include "engine/storage/MoveAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>

namespace engine::storage {
namespace {

// SQLite's companion files of a WAL database, moved together with it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Highest suffix tried; far more than a player's folder will ever collect.
constexpr int kMaxSuffix = 100000;

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Renames without replacing an existing target. 0 on success, else an errno value
// (EEXIST when the target appeared meanwhile).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse atomically; fall back to check-then-rename.
#endif
    if (Exists(to)) return EEXIST;
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec ? ec.value() : 0;
}

}  // namespace

MoveAsideResult MoveAside(const std::filesystem::path& file) {
    MoveAsideResult result;
    const std::string base = file.string() + ".corrupt-";
    for (int n = 1; n <= kMaxSuffix; ++n) {
        std::filesystem::path target = base + std::to_string(n);
        bool taken = Exists(target);
        for (const char* suffix : kCompanions) taken = taken || Exists(target.string() + suffix);
        if (taken) continue;

        int err = RenameNoReplace(file, target);
        if (err == EEXIST) continue;
        if (err != 0) {
            result.error = std::strerror(err);
            return result;
        }
        // A stale -wal left beside the new database would be replayed into it, so a
        // companion that cannot be moved makes the whole move fail.
        for (const char* suffix : kCompanions) {
            std::filesystem::path from = file.string() + suffix;
            if (!Exists(from)) continue;
            err = RenameNoReplace(from, target.string() + suffix);
            if (err != 0) {
                result.error = "moved the database but not its " + std::string(suffix) + " file: " + std::strerror(err);
                result.movedTo = target;
                return result;
            }
        }
        result.moved = true;
        result.movedTo = target;
        return result;
    }
    result.error = "no free name to move it to";
    return result;
}

}  // namespace engine::storage
