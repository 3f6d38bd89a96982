#pragma once
// Splits one line of right-to-left text into runs of one direction, so that numbers and
// Latin words inside Arabic or Hebrew keep their own order: a small visual reordering for
// single lines (strong letters decide; spaces and punctuation between two runs of the same
// direction join them, else take the line's right-to-left direction). Renderers shape each
// run in its direction and place the runs from right to left.
#include <string_view>
#include <vector>

namespace engine::ui {

struct BidiRun {
    std::size_t begin = 0, end = 0;  // byte range in the line
    bool rightToLeft = false;
};

// The runs of `line` in reading (logical) order; the first one goes at the right.
// Clears `out` first. A line with no left-to-right letters or digits gives one run.
void SplitBidiRuns(std::string_view line, std::vector<BidiRun>& out);

}  // namespace engine::ui
