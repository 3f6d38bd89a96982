#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace app {
namespace {

constexpr const char* kModuleName = "rollgame_window.so";

// The module beside the running executable; its bare name (the loader's search path) when
// the executable's own path cannot be read.
std::string ModulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return kModuleName;
    return (self.parent_path() / kModuleName).string();
}

}  // namespace

WindowRunResult RunInWindowModule(const RunOptions& options, int& status) {
    using Entry = int (*)(const RunOptions*, int*);
    const std::string path = ModulePath();
    // Kept loaded to the end of the process: what it leaves to run at exit is code in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        std::cerr << "rollgame: no window: cannot load the window module " << path << ": " << (why ? why : "unknown error")
                  << "\n";
        return WindowRunResult::NoWindow;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(module, "rollgame_run_in_window"));
    if (!entry) {
        std::cerr << "rollgame: no window: " << path << " has no window entry point\n";
        return WindowRunResult::NoWindow;
    }
    return entry(&options, &status) == 0 ? WindowRunResult::Done : WindowRunResult::NoWindow;
}

}  // namespace app
