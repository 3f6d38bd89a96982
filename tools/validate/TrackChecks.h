#pragma once
// Content checks of the tracks: the race scene's track lists (roadList, lstAllRoad,
// lstAllRoadLength, and wheelList against the skins), every track piece and whole-track
// template built and probed in a physics world, and every level file's piece list.
#include <optional>
#include <string>
#include <vector>

#include "tools/validate/CheckContext.h"
#include "tools/validate/ModelChecks.h"

namespace validate {

// The race scene's lists, as written in its file (an empty entry is a null in the file).
struct TrackLists {
    bool found = false;  // the race scene has an AssetPrefabsManager
    std::vector<std::optional<std::string>> roadList;    // whole tracks by level entry
    std::vector<std::optional<std::string>> lstAllRoad;  // pieces by id
    std::vector<int> lstAllRoadLength;                   // metres, by id
};

// The race scene whose AssetPrefabsManager holds the lists.
inline constexpr const char* kRaceScene = "scenes/Demo0";
// Half the distance between lanes: a piece's colliders stay within |x| <= this (metres).
inline constexpr float kLaneHalfWidth = 0.7f;
// The charge pickup of a piece tagged "N2" is put this far into the piece (metres).
inline constexpr float kPickupOffset = 10.0f;

// Reads the lists from the race scene's file and checks their shape; checks wheelList
// against the skin catalogue.
TrackLists ReadTrackLists(CheckContext& context, const ModelFacts& model);

// Every lstAllRoad entry: loads; colliders on layer 0, within the lane and within the
// piece's length; no bodies; drawn-only ("Deco...") parts without colliders; "scene" tags on
// colliders; the road at y = 0 where the piece starts and ends (and at the pickup of an "N2"
// piece). The end piece 1 has its end line (child 1) and key (child 2) and an
// AccelerateCollider past the end line.
void CheckTrackPieces(CheckContext& context, const TrackLists& lists);

// Every roadList entry: child 1 the end group (end line child 1, key child 2, accelerator
// past the line), child 2 the pickup group, the road at y = 0 at the start.
void CheckWholeTracks(CheckContext& context, const TrackLists& lists);

// Every level file names valid entries (one roadList entry, or lstAllRoad pieces with the
// end piece 1 exactly once, last) and levels 1..levelLoopMax all exist.
void CheckLevels(CheckContext& context, const TrackLists& lists, const ModelFacts& model);

}  // namespace validate
