#pragma once
// A fresh, uniquely named folder under the system's temporary folder, made with mkdtemp so
// that tests running side by side in separate processes (ctest -j, both presets at once)
// never share one, whatever their names, seeds or heap addresses.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace rolltest {

inline std::filesystem::path MakeScratchDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
    return pattern;
}

}  // namespace rolltest
