#pragma once
// Reads a mesh file's text straight into a Mesh's arrays, without building a JSON tree first
// (a tyre's file is about 100 KB of numbers). Only the plain form the content tools write is
// taken: one object of the mesh keys ("positions", "normals", "colors", "uvs": arrays of
// number arrays; "triangles": an array of vertex indices) and notes ("_" keys) holding a
// string. The numbers come out exactly as the JSON reader gives them.
#include <string_view>

namespace engine {

class Mesh;

// Fills the arrays of `mesh` from `text`; false when the text is not in the plain form (then
// `mesh` is left partly filled and the caller reads the text the general way, which also
// names what is wrong). Says nothing about missing keys or lengths: that is checked after.
bool ReadPlainMeshText(std::string_view text, Mesh& mesh, bool& hasPositions, bool& hasTriangles);

}  // namespace engine
