// Mesh files read straight from their text: the same numbers, bit for bit, as the JSON
// reader gives for every form of number and for every shipped mesh, and everything outside
// the plain form left to the JSON reader (which loads it or names the problem).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/Mesh.h"
#include "engine/render/MeshText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Both readers on `text`; the plain one must take it.
void ExpectSameBothWays(const std::string& text, const std::string& label) {
    Mesh general;
    std::string problem;
    ASSERT_TRUE(MeshFromJson(nlohmann::json::parse(text), general, problem)) << label << ": " << problem;
    Mesh plain;
    bool hasPositions = false;
    bool hasTriangles = false;
    ASSERT_TRUE(ReadPlainMeshText(text, plain, hasPositions, hasTriangles)) << label;
    EXPECT_TRUE(hasPositions && hasTriangles) << label;
    auto same = [&](const auto& a, const auto& b, const char* what) {
        ASSERT_EQ(a.size(), b.size()) << label << " " << what;
        if (!a.empty()) EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])), 0) << label << " " << what;
    };
    same(general.positions, plain.positions, "positions");
    if (!plain.normals.empty()) same(general.normals, plain.normals, "normals");
    same(general.colors, plain.colors, "colors");
    same(general.uvs, plain.uvs, "uvs");
    same(general.indices, plain.indices, "indices");
}

TEST(MeshText, EveryFormOfNumberComesOutAsTheJsonReaderGivesIt) {
    const char* numbers[] = {
        "0",  "-0",       "1",         "-7",          "0.1",        "-0.4",      "0.9121",   "1e3",
        "1E-3", "2.5e+2", "-0.0",      "3.4028235e38", "1e-45",     "1.17549435e-38",      "16777217",
        "123456789012", "-9223372036854775808", "0.30000000000000004", "9007199254740993", "1.0000000596046448",
    };
    for (const char* n : numbers) {
        const std::string text = std::string(R"({"positions": [[)") + n + "," + n + "," + n +
                                 R"(]], "triangles": [0, 0, 0]})";
        ExpectSameBothWays(text, n);
    }
}

TEST(MeshText, PlainFilesOfEveryShapeReadTheSame) {
    const char* texts[] = {
        // All the keys, notes with escapes, white space of every kind.
        "\t{ \"_note\" : \"made by \\\"hand\\\" \\u00e9\",\r\n \"positions\":[[0,0,0],[1,0,0],[0,1,0]],"
        "\"normals\":[[0,0,1],[0,0,1],[0,0,1]],\"colors\":[[1,0,0,1],[0,1,0,1],[0,0,1,0.5]],"
        "\"uvs\":[[0,0],[1,0],[0,1]],\"triangles\":[0,1,2]}\n",
        // Normals left out (worked out from the faces), keys in another order.
        R"({"triangles":[0,1,2,2,1,3],"positions":[[0,0,0],[1,0,0],[0,1,0],[1,1,0.5]]})",
        // Empty arrays.
        R"({"positions": [], "triangles": []})",
    };
    for (const char* text : texts) ExpectSameBothWays(text, text);
}

TEST(MeshText, EveryShippedMeshReadsTheSame) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ROLL_SOURCE_DIR) / "data/Meshes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ExpectSameBothWays(text.str(), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 0);
}

// What the plain reader does not take is read by the JSON reader instead.
TEST(MeshText, AnythingElseIsLeftToTheJsonReader) {
    const char* texts[] = {
        R"({"positions": [[0,0,0]], "triangles": [0,0,0], "extra": 1})",        // unknown key
        R"({"positions": [[0,0,0]], "positions": [[1,1,1]], "triangles": [0]})", // repeated key
        R"({"positions": null, "triangles": []})",
        R"({"positions": [[0,0]], "triangles": []})",                          // short vector
        R"({"positions": [[0,0,0,0]], "triangles": []})",                      // long vector
        R"({"positions": [[01,0,0]], "triangles": []})",                       // leading zero
        R"({"positions": [[.5,0,0]], "triangles": []})",
        R"({"positions": [[1.,0,0]], "triangles": []})",
        R"({"positions": [[1e,0,0]], "triangles": []})",
        R"({"positions": [[1e999,0,0]], "triangles": []})",                    // no double holds it
        R"({"positions": [[18446744073709551616,0,0]], "triangles": []})",     // past 64-bit integers
        R"({"positions": [[0,0,0]], "triangles": [-0]})",
        R"({"positions": [[0,0,0]], "triangles": [1.0]})",
        R"({"positions": [[0,0,0]], "triangles": [4294967296]})",
        R"({"positions": [[0,0,0],], "triangles": []})",                       // trailing comma
        R"({"positions": [[0,0,0]], "triangles": []} x)",                      // text after the end
        R"({"pos\u0069tions": [[0,0,0]], "triangles": []})",                   // escape in a key
        R"({"_note": 5, "positions": [], "triangles": []})",                   // a note that is no string
        "\xEF\xBB\xBF{\"positions\": [], \"triangles\": []}",                  // byte order mark
        R"([1, 2, 3])",
        R"({"positions": [[0,0,0]], "triangles": [0, 1)",                      // cut short
        "",
    };
    for (const char* text : texts) {
        Mesh mesh;
        bool hasPositions = false;
        bool hasTriangles = false;
        EXPECT_FALSE(ReadPlainMeshText(text, mesh, hasPositions, hasTriangles)) << text;
    }
}

// The file loader: a plain file, one in another form and a broken one.
TEST(MeshText, TheLoaderTakesEveryFormAndStillNamesProblems) {
    const fs::path root = fs::temp_directory_path() / ("roll-meshtext-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Meshes");
    auto write = [&](const char* name, const char* text) { std::ofstream(root / "Meshes" / name, std::ios::binary) << text; };
    write("Plain.json", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})");
    write("Spaced.json", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2], "_n": {"by": "hand"}})");
    write("Short.json", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,3]})");
    Resources::SetRoot(root);
    auto plain = Resources::Load<Mesh>("Meshes/Plain");
    auto spaced = Resources::Load<Mesh>("Meshes/Spaced");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(spaced);
    EXPECT_EQ(plain->name, "Meshes/Plain");
    EXPECT_EQ(plain->triangleCount(), 1u);
    EXPECT_EQ(spaced->normals, plain->normals);
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/Short"));
    Resources::ClearCache();
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
