#pragma once
// CheckContext: what every group of content checks works with: the data folder, the fault
// log, the report counters, and helpers to list the files of a folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/validate/ContentValidator.h"
#include "tools/validate/FaultLog.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace validate {

struct CheckContext {
    std::filesystem::path root;  // the data folder
    FaultLog& faults;
    ValidationReport& report;
    engine::Engine& engine;
};

// Resource paths ("Prefabs/Road/Bar20") of the files ending in `extension` under
// root/folder, sorted; empty when the folder does not exist.
std::vector<std::string> ListResources(const std::filesystem::path& root, std::string_view folder,
                                       std::string_view extension = ".json");

// Path of object names from the top object down to `object` ("Bar20/Bar/DecoPostL").
std::string ObjectPath(const engine::GameObject& object);

// The registered type name of every component on `object` (empty for unregistered ones).
std::vector<std::string> ComponentTypeNames(engine::Engine& engine, const engine::GameObject& object);

}  // namespace validate
