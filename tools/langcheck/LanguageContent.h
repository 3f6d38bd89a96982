#pragma once
// The language content check: every language holds the entries of en_US (no more, no
// fewer), keeps each placeholder ({0}, {1}) and markup tag ([br], [color=...]) of the text
// it translates, fits its fields at the design size with the packaged fonts, and uses
// only characters those fonts hold. en_US itself holds every text the game's code shows.
#include <filesystem>
#include <string>
#include <vector>

namespace langcheck {

struct LanguageReport {
    std::vector<std::string> faults;  // "<language file>: <problem>"
    int languages = 0;                // languages compared
    int measured = 0;                 // texts measured in their fields
};

// `langueDir` holds the language files; the UI packages and fonts come from the resource
// root (the packaged data), which must be set up with the UI library's text measurer;
// `fontsDir` holds the packaged fonts.
LanguageReport CheckLanguages(const std::filesystem::path& langueDir, const std::filesystem::path& fontsDir);

}  // namespace langcheck
