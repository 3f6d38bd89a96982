/*
 * Turns the text of a track option into piece ids, using a catalogue whose index is the piece id.
 * The catalogue comes from the loaded race scene or, when that yields nothing, from the scene's
 * JSON file; both ways keep a blank entry for an id without a usable path, so positions stay equal
 * to ids. The parser walks the list word by word, resolves each word against the catalogue and
 * stops at the first problem. A result carries either ids or an error text, never both.
 */
#include "game/session/TrackChoice.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/LevelStructure.h"
#include "game/session/GameSetup.h"

namespace session {
namespace {

// "Straight20 (0), End (1), ...": every piece with its id.
std::string KnownNames(const std::vector<std::string>& catalogue) {
    std::string out;
    for (std::size_t id = 0; id < catalogue.size(); ++id) {
        // Blank slots are skipped but still counted, so a catalogue of "" and "End" prints "End
        // (1)".
        if (catalogue[id].empty()) continue;
        out += fmt::format("{}{} ({})", out.empty() ? "" : ", ", catalogue[id], id);
    }
    return out.empty() ? std::string("none: the scene has no piece catalogue") : out;
}

// The id of `word`: a piece name, or a number that is the id of a piece; -1 when neither.
int PieceId(std::string_view word, const std::vector<std::string>& catalogue) {
    // Names are tried before numbers, so a piece whose name is all digits wins over the id of that
    // value. With duplicate names the lowest id is taken.
    for (std::size_t id = 0; id < catalogue.size(); ++id) {
        if (!catalogue[id].empty() && catalogue[id] == word) return static_cast<int>(id);
    }
    int id = -1;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
    // The whole word must be a number: "3x" stops early and fails, an overflowing number sets ec,
    // and "-1" parses but fails the range check. An id whose slot is blank is refused too.
    if (ec == std::errc() && end == word.data() + word.size() && id >= 0 &&
        id < static_cast<int>(catalogue.size()) && !catalogue[static_cast<std::size_t>(id)].empty()) {
        return id;
    }
    return -1;
}

}  // namespace

TrackChoice ChooseTrack(std::string_view list, const std::vector<std::string>& catalogue, std::string_view endPiece) {
    TrackChoice choice;
    std::size_t position = 0;
    // The bound is <= so that a trailing comma still yields a last, empty word: for "End," the
    // position becomes 4, equal to the size, and the empty name is reported. An empty list is
    // reported the same way.
    while (position <= list.size()) {
        const std::size_t comma = list.find(',', position);
        const std::string_view word =
            list.substr(position, comma == std::string_view::npos ? std::string_view::npos : comma - position);
        // Without another comma the position moves past the size, which ends the loop after this
        // word.
        position = comma == std::string_view::npos ? list.size() + 1 : comma + 1;
        if (word.empty()) {
            choice.error = fmt::format("an empty piece name in '{}'", list);
            break;
        }
        // Tested before the lookup, so one word too many is reported as a length problem even if
        // its name is unknown.
        if (choice.pieces.size() == game::kMaxLevelPieces) {
            choice.error = fmt::format("more than {} pieces: a track has at most {}", game::kMaxLevelPieces,
                                       game::kMaxLevelPieces);
            break;
        }
        const int id = PieceId(word, catalogue);
        if (id < 0) {
            choice.error = fmt::format("unknown piece '{}' (known: {})", word, KnownNames(catalogue));
            break;
        }
        choice.pieces.push_back(id);
    }
    // Indexing with the last id is in range because PieceId returns only ids of named slots.
    if (choice.error.empty() &&
        (choice.pieces.empty() || catalogue[static_cast<std::size_t>(choice.pieces.back())] != endPiece)) {
        choice.error = fmt::format("a track ends with the {} piece, whose end line is the finish: add ,{}",
                                   endPiece, endPiece);
    }
    // Ids gathered before the failure are dropped, so a caller can't build half a track.
    if (!choice.error.empty()) choice.pieces.clear();
    return choice;
}

std::vector<std::string> SceneTrackCatalogue() {
    std::vector<std::string> names;
    const game::AssetPrefabsManager* assets = game::AssetPrefabsManager::inst();
    if (!assets) return names;
    // The two lists may differ in length; the longer one sets the id range, and each access below
    // checks its own list's size.
    const std::size_t ids = std::max(assets->lstAllRoad.size(), assets->lstAllRoadPath.size());
    for (std::size_t id = 0; id < ids; ++id) {
        // A piece not read yet is named by its path (the same stem as its file).
        const auto& piece = id < assets->lstAllRoad.size() ? assets->lstAllRoad[id] : nullptr;
        const std::string path = piece                                 ? piece->file()
                                 : id < assets->lstAllRoadPath.size() ? assets->lstAllRoadPath[id]
                                                                       : std::string();
        names.push_back(path.empty() ? std::string() : std::filesystem::path(path).stem().string());
    }
    return names;
}

std::vector<std::string> SceneFileTrackCatalogue(std::string_view raceScene) {
    std::vector<std::string> names;
    // The scene's document is cached by path, so loading the scene later reads no file again.
    auto scene = engine::Resources::Load<engine::JsonAsset>("scenes/" + std::string(raceScene));
    if (!scene || !scene->json.is_object()) return names;
    auto objects = scene->json.find("objects");
    if (objects == scene->json.end() || !objects->is_array()) return names;
    for (const auto& object : *objects) {
        auto components = object.is_object() ? object.find("components") : object.end();
        if (!object.is_object() || components == object.end() || !components->is_array()) continue;
        for (const auto& component : *components) {
            if (!component.is_object() || component.value("type", "") != "AssetPrefabsManager") continue;
            auto list = component.find("lstAllRoad");
            if (list == component.end() || !list->is_array()) continue;
            for (const auto& path : *list) {
                // An entry that isn't a string becomes a blank name instead of being skipped,
                // which would shift every later id.
                names.push_back(path.is_string() ? std::filesystem::path(path.get<std::string>()).stem().string()
                                                 : std::string());
            }
            // The first component with a usable list decides, even if that list is empty.
            return names;
        }
    }
    return names;
}

std::vector<std::string> TrackCatalogue() {
    std::vector<std::string> names = SceneTrackCatalogue();
    if (names.empty()) names = SceneFileTrackCatalogue(kRaceScene);
    return names;
}

}  // namespace session
