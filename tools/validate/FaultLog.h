#pragma once
// FaultLog: the problems the content validator found, one line each in the form
// "FILE: position: problem", in the order found and without repeats. While a check runs
// inside Capture, every warning, error or assertion the engine and game log becomes a fault
// too (the loaders already name the file and the place), so a file is judged exactly by the
// code that reads it in the game.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace validate {

class FaultLog {
public:
    FaultLog();
    ~FaultLog();
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    // One problem. `position` may be empty ("FILE: problem").
    void Add(std::string_view file, std::string_view position, std::string_view problem);

    // Runs `check`; log lines at warning level or above written meanwhile are added as
    // faults. A line that does not start with a data file name gets `file` put in front.
    // Returns how many faults were added while it ran.
    std::size_t Capture(std::string_view file, const std::function<void()>& check);

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void AddLine(std::string line);

    std::vector<std::string> lines_;
    std::set<std::string, std::less<>> seen_;
    std::string capturing_;  // file of the running Capture, empty outside one
    bool inCapture_ = false;
    int observer_ = -1;
};

// "data/<path>.json" as the loaders name files in their messages.
std::string DataFile(std::string_view resourcePath);

}  // namespace validate
