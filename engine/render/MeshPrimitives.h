#pragma once
// Generated meshes: the shapes the track, the tyres and the demo are built from. Every
// shape is centred on its origin (the plane and the wedge sit on y = 0), has unit normals
// and triangles that turn counter-clockwise about their outward normal (cross(b - a, c - a)
// points out). Sizes in metres.
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace engine::primitives {

// A box of `size`; 4 vertices per face so each face is flat shaded.
Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
// A UV sphere; `segments` around the y axis (>= 3), `rings` from pole to pole (>= 2).
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A closed cylinder along y, `height` tall.
Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A torus around the y axis: `radius` from the centre to the middle of the tube, `tube`
// the tube's radius. A tyre is a torus turned to roll about x.
Mesh Torus(float radius = 0.5f, float tube = 0.2f, int segments = 32, int sides = 16);
// A flat rectangle on y = 0 facing +y, `width` along x and `depth` along z, split into
// `cells` x `cells` squares (uvs run 0..1 over the whole plane).
Mesh Plane(float width = 10.0f, float depth = 10.0f, int cells = 1);
// A ramp: a box of `size` whose top slopes from y = 0 at -z up to y = size.y at +z.
Mesh Wedge(const glm::vec3& size = glm::vec3(1.0f));
// A box of `size` with edges and corners rounded to `radius` (clamped to half the
// smallest side), `segments` steps per rounded edge.
Mesh RoundedBox(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.1f, int segments = 4);

// A primitive described in data: {"shape": "torus", "radius": 0.5, "tube": 0.2, ...}.
// Shapes and their keys (all optional, defaults as above):
//   box, wedge: size [x,y,z]; sphere: radius, segments, rings; cylinder: radius, height,
//   segments; torus: radius, tube, segments, sides; plane: width, depth, cells;
//   roundedBox: size, radius, segments.
// Null with `problem` filled for an unknown shape, an unknown key or a bad value.
std::shared_ptr<const Mesh> FromJson(const nlohmann::json& json, std::string& problem);

}  // namespace engine::primitives
