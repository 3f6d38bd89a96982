/*
 * Turns a scene's JSON settings into a RenderSettings value and keeps the active scene's copy for
 * the running game. Current calls FromScene when the active scene's serial changes; FromScene
 * starts from the defaults and overwrites what it can read, sending sky materials through
 * ApplySkyMaterial. Inline cubes and cube materials both end in BuildCube, which writes the faces
 * only after all of them have passed its checks. Readers do not throw away the whole block on a
 * bad value: they add a line to a shared problem string, which Current logs once per read.
 */
#include "engine/render/RenderSettings.h"

#include <fmt/format.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Puts the line break between entries rather than after each, so the text stays empty exactly when
// nothing was reported and callers can test it with empty().
void Problem(std::string& problems, std::string text) {
    if (!problems.empty()) problems += '\n';
    problems += text;
}

// A missing key is not a problem and leaves the value alone. The prefix carries its own trailing
// dot: "fog." with key "color" reports as settings.fog.color, and an empty prefix gives
// settings.ambient.
void ReadColor(const nlohmann::json& block, const char* key, const char* where, glm::vec4& out,
               std::string& problems) {
    auto it = block.find(key);
    if (it == block.end()) return;
    if (field::ReadColor(*it, out)) return;
    Problem(problems, fmt::format("settings.{}{}: expects {}, got {}", where, key, field::kColorExpects,
                                  field::Describe(*it)));
}

// Follows the same rule as ReadColor for a missing key. Integers and fractions are both accepted,
// but a number written as a string is reported and the old value kept.
void ReadNumber(const nlohmann::json& block, const char* key, const char* where, float& out, std::string& problems) {
    auto it = block.find(key);
    if (it == block.end()) return;
    if (it->is_number()) {
        out = it->get<float>();
        return;
    }
    Problem(problems, fmt::format("settings.{}{}: expects a number, got {}", where, key, field::Describe(*it)));
}

// One cube face: a colour or a texture. Exactly one of the two is set once read.
struct FaceSource {
    // Decides which of the two counts: when it is set the colour is ignored, when null the face is
    // filled with the colour.
    std::shared_ptr<const Texture> texture;
    glm::vec4 color{1.0f};
};

// Turns six face sources into same-sized square textures; false with a problem line when
// the textures disagree. Colour faces take the textures' size (1 x 1 without textures).
bool BuildCube(const std::array<FaceSource, 6>& faces, const std::string& where, RenderSettings& s,
               std::string& problems) {
    // Zero means no texture has been met yet, so the first one sets the size for the rest. Faces
    // of 256 x 256 and 512 x 512 are refused at the second one.
    int size = 0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto& t = faces[i].texture;
        if (!t) continue;
        if (t->width() != t->height()) {
            Problem(problems, fmt::format("{}: face {} is {}x{}, cube faces must be square", where, kSkyFaceNames[i],
                                          t->width(), t->height()));
            return false;
        }
        if (size != 0 && t->width() != size) {
            Problem(problems, fmt::format("{}: face {} is {} pixels wide, the other faces {}", where, kSkyFaceNames[i],
                                          t->width(), size));
            return false;
        }
        size = t->width();
    }
    if (size == 0) size = 1;
    // A second pass, because a colour face may come before the texture that fixes the size. With
    // one 256 pixel texture, the five colour faces become 256 x 256 too. Nothing in the settings
    // has been touched until here, so a refused cube leaves the previous sky whole.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i].texture) {
            s.skyFaces[i] = faces[i].texture;
        } else {
            auto plain = std::make_shared<Texture>(size, size, faces[i].color);
            plain->name = fmt::format("sky {}", kSkyFaceNames[i]);
            s.skyFaces[i] = std::move(plain);
        }
    }
    s.skyKind = SkyboxKind::Cube;
    return true;
}

// "cube": { "right": [r,g,b] or "Texture/Path", ... } with all six faces.
void ReadInlineCube(const nlohmann::json& cube, RenderSettings& s, std::string& problems) {
    if (!cube.is_object()) {
        Problem(problems, fmt::format("settings.skybox.cube: expects an object of six faces, got {}",
                                      field::Describe(cube)));
        return;
    }
    // Filled locally and handed over only at the end, so an early return on a bad face keeps the
    // sky already in the settings.
    std::array<FaceSource, 6> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const char* name = kSkyFaceNames[i];
        auto it = cube.find(name);
        if (it == cube.end()) {
            Problem(problems, fmt::format("settings.skybox.cube: face \"{}\" is missing (faces: right, left, up, "
                                          "down, front, back)",
                                          name));
            return;
        }
        if (it->is_string()) {
            faces[i].texture = Resources::Load<Texture>(it->get<std::string>());
            if (!faces[i].texture) {
                Problem(problems, fmt::format("settings.skybox.cube.{}: texture \"{}\" does not load", name,
                                              it->get<std::string>()));
                return;
            }
            continue;
        }
        // Kept apart from the main list so that the general colour message can be replaced by one
        // that also mentions texture paths.
        std::string colourProblems;
        // ReadColor looks its value up by key, so the bare face value is wrapped in an object with
        // that one key.
        const nlohmann::json wrapper = {{name, *it}};
        ReadColor(wrapper, name, "skybox.cube.", faces[i].color, colourProblems);
        if (!colourProblems.empty()) {
            Problem(problems, fmt::format("settings.skybox.cube.{}: expects a colour or a texture path, got {}", name,
                                          field::Describe(*it)));
            return;
        }
    }
    // All six faces are present by now, so this catches extra keys such as a misspelt duplicate.
    // One unknown key rejects the entire cube.
    for (const auto& [key, value] : cube.items()) {
        bool known = false;
        for (const char* name : kSkyFaceNames) known = known || key == name;
        if (!known) {
            Problem(problems, fmt::format("settings.skybox.cube: unknown face \"{}\" (faces: right, left, up, down, "
                                          "front, back)",
                                          key));
            return;
        }
    }
    BuildCube(faces, "settings.skybox.cube", s, problems);
}

// A Skybox/Cube material: "_RightTex" (texture) or "_RightColor" (colour) per face.
bool ReadMaterialCube(const Material& material, std::string_view path, std::string_view where, RenderSettings& s,
                      std::string& problems) {
    std::array<FaceSource, 6> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        std::string face = kSkyFaceNames[i];
        // Upper-cases the first letter to form property names: 'r' - 'a' + 'A' is 'R', so "right"
        // leads to _RightTex and _RightColor. This relies on the face names starting with a
        // lower-case ASCII letter.
        face[0] = static_cast<char>(face[0] - 'a' + 'A');
        faces[i].texture = material.GetTexture("_" + face + "Tex");
        // A texture wins over a colour when the material has both.
        if (faces[i].texture) continue;
        const std::string colour = "_" + face + "Color";
        if (!material.HasColor(colour)) {
            Problem(problems, fmt::format("{}: material \"{}\" has neither _{}Tex nor {}", where, path, face, colour));
            return false;
        }
        faces[i].color = material.GetColor(colour);
    }
    return BuildCube(faces, fmt::format("{}: material \"{}\"", where, path), s, problems);
}

}  // namespace

// Settings that are not an object give the defaults without a problem line.
RenderSettings RenderSettings::FromScene(const nlohmann::json& settings, std::string& problems) {
    RenderSettings s;
    if (!settings.is_object()) return s;
    if (auto fog = settings.find("fog"); fog != settings.end()) {
        if (fog->is_object()) {
            s.fog = true;
            // The presence of a fog object already turns fog on; only a boolean "enabled" can
            // override that, and a value of another type is ignored.
            auto enabled = fog->find("enabled");
            if (enabled != fog->end() && enabled->is_boolean()) s.fog = enabled->get<bool>();
            ReadColor(*fog, "color", "fog.", s.fogColor, problems);
            ReadNumber(*fog, "start", "fog.", s.fogStartDistance, problems);
            ReadNumber(*fog, "end", "fog.", s.fogEndDistance, problems);
            // Checked after both reads because either may still be a default: a block with only
            // "start": 150 meets the default end of 120, so it is reported and fog is switched
            // off. Equal distances are refused as well.
            if (s.fogEndDistance <= s.fogStartDistance) {
                Problem(problems, fmt::format("settings.fog: end ({}) must be beyond start ({})", s.fogEndDistance,
                                              s.fogStartDistance));
                s.fog = false;
            }
        } else {
            Problem(problems, fmt::format("settings.fog: expects an object, got {}", field::Describe(*fog)));
        }
    }
    ReadColor(settings, "ambient", "", s.ambientLight, problems);
    if (auto sky = settings.find("skybox"); sky != settings.end()) {
        if (sky->is_null()) {
            s.skybox = false;
        } else if (sky->is_object() && sky->contains("cube")) {
            ReadInlineCube(sky->at("cube"), s, problems);
        } else if (sky->is_object()) {
            ReadColor(*sky, "top", "skybox.", s.skyTop, problems);
            ReadColor(*sky, "horizon", "skybox.", s.skyHorizon, problems);
            ReadColor(*sky, "bottom", "skybox.", s.skyBottom, problems);
        } else if (sky->is_string()) {
            auto material = LoadSharedMaterial(sky->get<std::string>());
            if (!material) {
                Problem(problems, fmt::format("settings.skybox: material \"{}\" does not load", sky->get<std::string>()));
            } else {
                // The result can be dropped: on failure the problem line is already added and the
                // default sky is still in place.
                ApplySkyMaterial(*material, sky->get<std::string>(), "settings.skybox", s, problems);
            }
        } else {
            Problem(problems, fmt::format("settings.skybox: expects an object of colours or a material path, got {}",
                                          field::Describe(*sky)));
        }
    }
    return s;
}

// Writes to the settings only once the material has proved usable, so a false return leaves the
// caller's sky as it was.
bool RenderSettings::ApplySkyMaterial(const Material& material, std::string_view path, std::string_view where,
                                      RenderSettings& s, std::string& problems) {
    if (material.shader == "Skybox/Cube") return ReadMaterialCube(material, path, where, s, problems);
    if (material.shader != "Skybox/Gradient") {
        Problem(problems, fmt::format("{}: material \"{}\" has shader {}, not Skybox/Gradient or Skybox/Cube", where,
                                      path, material.shader));
        return false;
    }
    // Set explicitly because the settings passed in may hold a cube sky.
    s.skyKind = SkyboxKind::Gradient;
    s.skyTop = material.GetColor("_TopColor");
    s.skyHorizon = material.GetColor("_HorizonColor");
    s.skyBottom = material.GetColor("_BottomColor");
    return true;
}

RenderSettings& RenderSettings::Current() {
    // One live set: the scene it was read from is known by serial, so a new scene (or a
    // reset engine's fresh one) is read anew.
    static RenderSettings live;
    // Zero stands for nothing read yet, which relies on no scene having serial 0.
    static std::uint64_t readFrom = 0;
    Scene* active = SceneManager::GetActiveScene();
    if (!active) {
        static RenderSettings none;
        // Reset on every call, so changes made while no scene is active do not carry over to the
        // next call.
        none = RenderSettings{};
        return none;
    }
    // Until the serial changes the same object is returned with any run-time edits intact. A new
    // scene overwrites it in place, so a reference held across a scene change shows the new
    // scene's values after the next call.
    if (active->serial() != readFrom) {
        std::string problems;
        live = FromScene(active->settings(), problems);
        if (!problems.empty()) Log::Errorf("scene {}: {}", active->name(), problems);
        // Recorded even when there were problems, so a faulty block is read and logged once rather
        // than on every call.
        readFrom = active->serial();
    }
    return live;
}

}  // namespace engine
