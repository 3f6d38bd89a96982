#pragma once
// ContentValidator: checks the packaged data folder with the game's own readers: every
// template and scene through the engine's template parser (all engine and game components
// registered), materials, meshes and animator controllers, the race tuning files, the skin
// catalogue and its wheel templates, the track pieces and level files, and the recorded AI
// paths, the language files. Each problem is one line "FILE: position: problem".
#include <filesystem>
#include <string>
#include <vector>

namespace validate {

struct ValidationReport {
    std::vector<std::string> faults;  // in the order found, no repeats
    // What was checked.
    int templates = 0;
    int scenes = 0;
    int resources = 0;   // materials, meshes, animator controllers
    int pieces = 0;      // lstAllRoad entries
    int wholeTracks = 0; // roadList entries
    int levels = 0;
    int aiPaths = 0;
    int skins = 0;
    int uiPackages = 0;
    int languageFiles = 0;

    bool ok() const { return faults.empty(); }
    // One line: "content ok: 40 templates, 2 scenes, ..." or "N problems in ...".
    std::string Summary() const;
};

// Runs every check on `dataRoot`. It sets the game up in its own Session without scenes (no
// other may be alive when it is called) and leaves the resource root pointing at `dataRoot`.
ValidationReport ValidateContent(const std::filesystem::path& dataRoot);

}  // namespace validate
