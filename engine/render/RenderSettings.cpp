#include "engine/render/RenderSettings.h"

#include <fmt/format.h>

#include "engine/core/FieldCodec.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

void Problem(std::string& problems, std::string text) {
    if (!problems.empty()) problems += '\n';
    problems += text;
}

void ReadColor(const nlohmann::json& block, const char* key, const char* where, glm::vec4& out,
               std::string& problems) {
    auto it = block.find(key);
    if (it == block.end()) return;
    const auto& j = *it;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        bool numbers = true;
        for (const auto& v : j) numbers = numbers && v.is_number();
        if (numbers) {
            out = glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                            j.size() == 4 ? j[3].get<float>() : 1.0f);
            return;
        }
    }
    Problem(problems, fmt::format("settings.{}{}: expects a colour [r, g, b] or [r, g, b, a], got {}", where, key,
                                  field::Describe(j)));
}

void ReadNumber(const nlohmann::json& block, const char* key, const char* where, float& out, std::string& problems) {
    auto it = block.find(key);
    if (it == block.end()) return;
    if (it->is_number()) {
        out = it->get<float>();
        return;
    }
    Problem(problems, fmt::format("settings.{}{}: expects a number, got {}", where, key, field::Describe(*it)));
}

}  // namespace

RenderSettings RenderSettings::FromScene(const nlohmann::json& settings, std::string& problems) {
    RenderSettings s;
    if (!settings.is_object()) return s;
    if (auto fog = settings.find("fog"); fog != settings.end()) {
        if (fog->is_object()) {
            s.fog = true;
            auto enabled = fog->find("enabled");
            if (enabled != fog->end() && enabled->is_boolean()) s.fog = enabled->get<bool>();
            ReadColor(*fog, "color", "fog.", s.fogColor, problems);
            ReadNumber(*fog, "start", "fog.", s.fogStartDistance, problems);
            ReadNumber(*fog, "end", "fog.", s.fogEndDistance, problems);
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
        } else if (sky->is_object()) {
            ReadColor(*sky, "top", "skybox.", s.skyTop, problems);
            ReadColor(*sky, "horizon", "skybox.", s.skyHorizon, problems);
            ReadColor(*sky, "bottom", "skybox.", s.skyBottom, problems);
        } else if (sky->is_string()) {
            auto material = LoadSharedMaterial(sky->get<std::string>());
            if (!material) {
                Problem(problems, fmt::format("settings.skybox: material \"{}\" does not load", sky->get<std::string>()));
            } else if (material->shader != "Skybox/Gradient") {
                Problem(problems, fmt::format("settings.skybox: material \"{}\" has shader {}, not Skybox/Gradient",
                                              sky->get<std::string>(), material->shader));
            } else {
                s.skyTop = material->GetColor("_TopColor");
                s.skyHorizon = material->GetColor("_HorizonColor");
                s.skyBottom = material->GetColor("_BottomColor");
            }
        } else {
            Problem(problems, fmt::format("settings.skybox: expects an object of colours or a material path, got {}",
                                          field::Describe(*sky)));
        }
    }
    return s;
}

}  // namespace engine
