#pragma once
// --track: a comma list of track pieces by name ("Straight30") or catalogue id ("3") turned
// into the piece ids the race builds, checked against the race scene's piece catalogue.
#include <string>
#include <string_view>
#include <vector>

namespace session {

struct TrackChoice {
    std::vector<int> pieces;  // catalogue ids in track order; empty when `error` is set
    std::string error;        // what is wrong, naming the piece and the known names
};

// `catalogue[id]` is the name of piece `id` ("" for an id without a piece). The list must
// name at least one piece, at most game::kMaxLevelPieces, and end with the piece called
// `endPiece` (its end line is the finish).
TrackChoice ChooseTrack(std::string_view list, const std::vector<std::string>& catalogue,
                        std::string_view endPiece = "End");

// The catalogue of the loaded race scene: the names of AssetPrefabsManager::lstAllRoad's
// templates (file names without folder and extension). Empty without a race scene.
std::vector<std::string> SceneTrackCatalogue();

// The same catalogue read from the race scene's file "scenes/<raceScene>" without loading
// the scene (start-up loads it later). Empty when the file or its AssetPrefabsManager with
// a lstAllRoad list is missing.
std::vector<std::string> SceneFileTrackCatalogue(std::string_view raceScene);

// The catalogue --track is checked against: the loaded scene's, else the race scene file's.
std::vector<std::string> TrackCatalogue();

}  // namespace session
