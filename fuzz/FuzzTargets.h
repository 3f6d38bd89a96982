#pragma once
// The fuzz targets: one per kind of file or stored record the game reads. Each entry feeds
// one input (the bytes of a file of that kind) to the same function the game loads that
// kind with. Shared by the libFuzzer executables (FuzzMain.cpp) and the replay test
// (Replay.cpp), which run the very same entries. A new loader gets an entry in Targets()
// (FuzzTargets.cpp) and its name in ROLL_FUZZ_TARGETS (fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
    std::string_view name;  // "template": fuzz_template, fuzz/regressions/template/
    // Seed folders, relative to the source folder ("data/Prefabs"); the target's own
    // generated seeds are in fuzz/seeds/<name>/.
    std::vector<std::string_view> seeds;
    void (*run)(std::span<const std::uint8_t> input);
};

const std::vector<Target>& Targets();
// The target named `name`, or null.
const Target* FindTarget(std::string_view name);

}  // namespace fuzz
