#pragma once
// RenderSettings: the scene-wide look, read from the scene file's "settings":
//   "fog":     { "color": [r,g,b,a], "start": 30, "end": 120 }     linear fog, metres from the camera
//   "ambient": [r,g,b]                                              light on every lit surface
//   "skybox":  { "top": [..], "horizon": [..], "bottom": [..] }     vertical gradient
//              { "cube": { "right": .., "left": .., "up": .., "down": .., "front": .., "back": .. } }
//                  six faces, each a colour or a texture path (square, all one size)
//              "Materials/Sky" (a material with shader Skybox/Gradient or Skybox/Cube;
//                  the cube one has "_RightTex" or "_RightColor" and so on per face)
//              null: cameras clear to their background colour
// Missing keys keep the defaults (no fog, grey ambient, a blue gradient sky).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"

namespace engine {

class Material;

enum class SkyboxKind { Gradient, Cube };

// The cube sky's faces in this order: +x right, -x left, +y up, -y down, +z front, -z back.
inline constexpr std::array<const char*, 6> kSkyFaceNames = {"right", "left", "up", "down", "front", "back"};

struct RenderSettings {
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1.0f};
    float fogStartDistance = 30.0f;  // metres: no fog nearer than this
    float fogEndDistance = 120.0f;   // metres: only fog colour beyond this
    glm::vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    bool skybox = true;              // false: cameras clear to their background colour
    glm::vec4 skyTop{0.25f, 0.45f, 0.85f, 1.0f};
    glm::vec4 skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 skyBottom{0.45f, 0.45f, 0.5f, 1.0f};
    SkyboxKind skyKind = SkyboxKind::Gradient;
    // Cube sky faces (kSkyFaceNames order), square and of one size; colour faces are
    // generated as plain textures of that size. Empty unless skyKind is Cube.
    std::array<std::shared_ptr<const Texture>, 6> skyFaces;

    // Reads a scene's settings block; problems are appended to `problems` (one line each)
    // and leave that value at its default.
    static RenderSettings FromScene(const nlohmann::json& settings, std::string& problems);

    // The active scene's settings as they stand now, for game code to change at run time
    // (the fog colour of each level): read from the scene file the first time they are
    // asked for after the scene loaded (problems logged as "scene NAME: ..."), then kept
    // until the next scene. The frame builder draws with these every frame. With no engine
    // alive: a default set.
    static RenderSettings& Current();

    // Puts the sky of a sky material into `s`: "Skybox/Gradient" (_TopColor, _HorizonColor,
    // _BottomColor) or "Skybox/Cube" (per face _RightTex or _RightColor, and so on). False,
    // with a problem line beginning with `where`, when it is not a usable sky.
    static bool ApplySkyMaterial(const Material& material, std::string_view path, std::string_view where,
                                 RenderSettings& s, std::string& problems);
};

}  // namespace engine
