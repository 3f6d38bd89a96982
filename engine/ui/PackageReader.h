#pragma once
// Reads a package file's JSON into a UIPackage, checking every field. The first problem
// stops the read; `error` then says where ("items[2] \"GameMain\" / children[0] \"bg\" /
// shape") and what is wrong.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/UIPackage.h"

namespace engine::ui {

class PackageReader {
public:
    static std::unique_ptr<UIPackage> Read(const nlohmann::json& root, std::string& error);

    // Write access for the parser.
    static std::string& Id(UIPackage& p) { return p.id_; }
    static std::string& Name(UIPackage& p) { return p.name_; }
    static std::vector<std::unique_ptr<PackageItem>>& Items(UIPackage& p) { return p.items_; }
};

}  // namespace engine::ui
