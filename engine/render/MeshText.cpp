#include "engine/render/MeshText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

class Cursor {
public:
    explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Skips white space, then takes `c` if it comes next.
    bool Eat(char c) {
        Space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool AtEnd() {
        Space();
        return p_ == end_;
    }

    // A string with no escapes in it (keys).
    bool PlainString(std::string_view& out) {
        if (!Eat('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            if (*p_ == '\\' || static_cast<unsigned char>(*p_) < 0x20) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
    }

    // Any string (a note): passed over, escapes and all.
    bool SkipString() {
        if (!Eat('"')) return false;
        while (p_ != end_ && *p_ != '"') {
            if (static_cast<unsigned char>(*p_) < 0x20) return false;
            if (*p_ == '\\' && ++p_ == end_) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        ++p_;
        return true;
    }

    // A JSON number as the JSON reader turns it into a float: an integer (no fraction, no
    // exponent) through a 64-bit integer, any other number through the nearest double.
    bool Number(float& out) {
        Space();
        const char* start = p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (!Digits(true)) return false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            integer = false;
            if (!Digits(false)) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            integer = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits(false)) return false;
        }
        if (integer) {
            std::int64_t value = 0;
            const auto [at, error] = std::from_chars(start, p_, value);
            if (error != std::errc() || at != p_) return false;
            out = static_cast<float>(value);
            return true;
        }
        double value = 0.0;
        const auto [at, error] = std::from_chars(start, p_, value);
        if (error != std::errc() || at != p_) return false;
        out = static_cast<float>(value);
        return true;
    }

    // A vertex index: digits only, at most the largest 32-bit value.
    bool Index(std::uint32_t& out) {
        Space();
        const char* start = p_;
        if (!Digits(true)) return false;
        std::uint64_t value = 0;
        const auto [at, error] = std::from_chars(start, p_, value);
        if (error != std::errc() || at != p_ || value > std::numeric_limits<std::uint32_t>::max()) return false;
        out = static_cast<std::uint32_t>(value);
        return true;
    }

private:
    // One or more digits; `leading` applies JSON's rule that only "0" itself starts with 0.
    bool Digits(bool leading) {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        if (p_ == start) return false;
        return !leading || *start != '0' || p_ - start == 1;
    }

    const char* p_;
    const char* end_;
};

// [[a, b, c], ...] with N numbers in each inner array.
template <int N>
bool Vectors(Cursor& in, std::vector<glm::vec<N, float>>& out) {
    if (!in.Eat('[')) return false;
    if (in.Eat(']')) return true;
    do {
        glm::vec<N, float> v;
        if (!in.Eat('[')) return false;
        for (int k = 0; k < N; ++k) {
            if (k > 0 && !in.Eat(',')) return false;
            if (!in.Number(v[k])) return false;
        }
        if (!in.Eat(']')) return false;
        out.push_back(v);
    } while (in.Eat(','));
    return in.Eat(']');
}

bool Indices(Cursor& in, std::vector<std::uint32_t>& out) {
    if (!in.Eat('[')) return false;
    if (in.Eat(']')) return true;
    do {
        std::uint32_t i = 0;
        if (!in.Index(i)) return false;
        out.push_back(i);
    } while (in.Eat(','));
    return in.Eat(']');
}

}  // namespace

bool ReadPlainMeshText(std::string_view text, Mesh& mesh, bool& hasPositions, bool& hasTriangles) {
    hasPositions = hasTriangles = false;
    bool seen[5] = {};  // positions, normals, colors, uvs, triangles: a repeated key is not plain
    Cursor in(text);
    if (!in.Eat('{')) return false;
    if (!in.Eat('}')) {
        do {
            std::string_view key;
            if (!in.PlainString(key) || !in.Eat(':')) return false;
            int slot = -1;
            bool ok = false;
            if (key == "positions") {
                slot = 0;
                ok = !seen[slot] && Vectors<3>(in, mesh.positions);
            } else if (key == "normals") {
                slot = 1;
                ok = !seen[slot] && Vectors<3>(in, mesh.normals);
            } else if (key == "colors") {
                slot = 2;
                ok = !seen[slot] && Vectors<4>(in, mesh.colors);
            } else if (key == "uvs") {
                slot = 3;
                ok = !seen[slot] && Vectors<2>(in, mesh.uvs);
            } else if (key == "triangles") {
                slot = 4;
                ok = !seen[slot] && Indices(in, mesh.indices);
            } else if (key.starts_with('_')) {
                ok = in.SkipString();  // a note (the key may repeat: notes are never read)
            }
            if (!ok) return false;
            if (slot >= 0) seen[slot] = true;
        } while (in.Eat(','));
        if (!in.Eat('}')) return false;
    }
    hasPositions = seen[0];
    hasTriangles = seen[4];
    return in.AtEnd();
}

}  // namespace engine
