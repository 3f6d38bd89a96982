// A libFuzzer executable for one target, named at compile time (ROLL_FUZZ_TARGET).
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

namespace {

const fuzz::Target& TheTarget() {
    // Looked up once, on the first input; the pointer stays valid because Targets() keeps its
    // vector in a static.
    static const fuzz::Target* target = [] {
        const fuzz::Target* found = fuzz::FindTarget(ROLL_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "fuzz: no target \"%s\"\n", ROLL_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The span borrows libFuzzer's buffer, so a target must copy any bytes it keeps after
    // returning.
    TheTarget().run(std::span<const std::uint8_t>(data, size));
    return 0;
}
