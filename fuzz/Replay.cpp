// roll_fuzz_replay: runs the fuzz targets' entries without libFuzzer.
//   roll_fuzz_replay TARGET PATH...  feeds every file (folders: every file below them)
//   roll_fuzz_replay TARGET          feeds the target's corpus: its seed folders, its
//                                    generated seeds and its kept crash inputs
//   roll_fuzz_replay --list          the target names, one a line
//   roll_fuzz_replay --corpus TARGET the folders of the target's corpus, one a line
// The test suite replays each target's corpus this way; a crash or a sanitizer report
// fails the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

void Collect(const fs::path& path, std::vector<fs::path>& files) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file(ec)) files.push_back(it->path());
        }
    } else if (fs::is_regular_file(path, ec)) {
        files.push_back(path);
    }
    // A missing folder (no regressions kept yet) has nothing to replay.
}

// The seed folders (shipped files), the generated seeds and the kept crash inputs.
std::vector<fs::path> Corpus(const fuzz::Target& target) {
    const fs::path source = ROLL_SOURCE_DIR;
    std::vector<fs::path> folders;
    for (std::string_view seed : target.seeds) folders.push_back(source / seed);
    folders.push_back(source / "fuzz" / "seeds" / target.name);
    folders.push_back(source / "fuzz" / "regressions" / target.name);
    return folders;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: roll_fuzz_replay TARGET [FILE|FOLDER]... | --list | --corpus TARGET\n");
        return 2;
    }
    const std::string first = argv[1];
    if (first == "--list") {
        for (const fuzz::Target& t : fuzz::Targets()) std::printf("%.*s\n", int(t.name.size()), t.name.data());
        return 0;
    }
    const bool corpusOnly = first == "--corpus";
    if (corpusOnly && argc != 3) {
        std::fprintf(stderr, "usage: roll_fuzz_replay --corpus TARGET\n");
        return 2;
    }
    const char* name = corpusOnly ? argv[2] : argv[1];
    const fuzz::Target* target = fuzz::FindTarget(name);
    if (!target) {
        std::fprintf(stderr, "roll_fuzz_replay: no target \"%s\"; targets:", name);
        for (const fuzz::Target& t : fuzz::Targets()) std::fprintf(stderr, " %.*s", int(t.name.size()), t.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (corpusOnly) {
        for (const fs::path& folder : Corpus(*target)) std::printf("%s\n", folder.c_str());
        return 0;
    }
    std::vector<fs::path> files;
    if (argc == 2) {
        for (const fs::path& folder : Corpus(*target)) Collect(folder, files);
    }
    for (int i = 2; i < argc; ++i) Collect(argv[i], files);
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "roll_fuzz_replay: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay %s\n", file.c_str());
        target->run(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    std::printf("%s: %zu inputs replayed\n", name, files.size());
    return 0;
}
