#pragma once
// DataFile: strict reading of one packaged JSON data file (tuning, level and catalogue
// files). Every problem is logged as an error naming the file and the key or position,
// e.g. `data/cfg/aiLevelData.json: [2].levelMax: expects an integer, got string "x"`,
// and reading goes on so that one run lists every problem of the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace game {

class DataFile {
public:
    // `resourcePath` is the path without extension ("cfg/aiLevelData").
    explicit DataFile(std::string_view resourcePath);

    // The parsed document, or null with a problem logged ("file not found", "not valid
    // JSON": the resource loader has logged the line and column). Valid while this lives.
    const nlohmann::json* Load();

    // "data/cfg/aiLevelData.json": how content authors find the file.
    const std::string& fileName() const { return fileName_; }
    bool ok() const { return problems_.empty(); }
    const std::vector<std::string>& problems() const { return problems_; }

    // Logs and records "<file>: <where>: <what>" ("<file>: <what>" when `where` is empty).
    void Problem(std::string_view where, std::string_view what);

    // Each check below logs a problem and returns false when `value` does not fit; `where`
    // is the key path used in the message ("endTime", "[2].levelMax", "allAi[3]").
    bool ExpectObject(const nlohmann::json& value, std::string_view where);
    bool ExpectArray(const nlohmann::json& value, std::string_view where);
    // Every key of `object` must be one of `known`; each other key is a problem.
    bool CheckKeys(const nlohmann::json& object, std::string_view where, const std::vector<std::string_view>& known);

    // An integer within min..max ("expects an integer from 0 to 1000, got number 5000").
    bool ReadInt(const nlohmann::json& value, std::string_view where, int& out, int min = INT32_MIN,
                 int max = INT32_MAX);
    bool ReadNumber(const nlohmann::json& value, std::string_view where, float& out);
    bool ReadString(const nlohmann::json& value, std::string_view where, std::string& out);
    // `length` 0 accepts any length; `nonNegative` refuses entries below 0.
    bool ReadIntList(const nlohmann::json& value, std::string_view where, std::vector<int>& out,
                     std::size_t length = 0, bool nonNegative = false);
    bool ReadNumberList(const nlohmann::json& value, std::string_view where, std::vector<float>& out,
                        std::size_t length = 0);

    // "string \"x\"", "number 2.5", "boolean true", "null", "a list of 3", "an object".
    static std::string Describe(const nlohmann::json& value);
    // "initSpeed" under "" is "initSpeed"; "levelMax" under "[2]" is "[2].levelMax".
    static std::string Member(std::string_view where, std::string_view key);
    // "allAi" and 3 give "allAi[3]".
    static std::string Element(std::string_view where, std::size_t index);

private:
    std::string resourcePath_;
    std::string fileName_;
    std::vector<std::string> problems_;
    std::shared_ptr<const engine::JsonAsset> asset_;
};

}  // namespace game
