#pragma once
// Renames a damaged database (and its -wal/-shm companions) to "<file>.corrupt-<n>" with
// the first n not taken, so that no earlier moved-aside file is ever overwritten.
#include <filesystem>
#include <string>

namespace engine::storage {

struct MoveAsideResult {
    bool moved = false;
    std::filesystem::path movedTo;  // the new name of the main file
    std::string error;              // why it could not be moved, when !moved
};

MoveAsideResult MoveAside(const std::filesystem::path& file);

}  // namespace engine::storage
