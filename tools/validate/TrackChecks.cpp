/*
 * Checks the tracks from the race scene's lists down to the level files. The lists are read from
 * the scene's raw JSON first, since the piece, whole-track and level checks all take their entries
 * from them. Each track template is then built alone at the origin in the physics world, where its
 * objects are walked and its road is probed with rays, and the engine is reset before the next
 * one. Level files are read through the game's model and compared with the same lists, and gaps in
 * the level numbers are reported last.
 */
#include "tools/validate/TrackChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/race/LevelStructure.h"
#include "game/race/RacingWheelModel.h"
#include "game/track/BoardReset.h"
#include "game/track/DontFall.h"

namespace validate {

namespace {

constexpr int kEndPiece = game::kEndPiece;
constexpr float kJoinTolerance = 0.005f;   // metres: pieces join at y = 0
constexpr float kExtentTolerance = 0.01f;  // metres: colliders end at the piece's ends

using Json = nlohmann::json;

// One track template built at the origin in the physics world; everything is removed again
// when the probe goes.
class TrackProbe {
public:
    // Builds at the origin without rotation, so world coordinates can be read as the piece's own:
    // z runs along it and x across the lane. The root may come out null, which callers test before
    // using the probe.
    TrackProbe(CheckContext& context, const engine::Template& track) : context_(context) {
        root_ = engine::Object::Instantiate(track, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
        // The physics world builds its shapes at the next step.
        if (context_.engine.physics()) context_.engine.physics()->Step(0.02f);
    }
    // Resets the whole engine and not just this track, so keep one probe alive at a time and let
    // no object or collider pointer outlive it.
    ~TrackProbe() { context_.engine.Reset(); }
    // A copy would reset the engine a second time, under a probe still in use.
    TrackProbe(const TrackProbe&) = delete;
    TrackProbe& operator=(const TrackProbe&) = delete;

    engine::GameObject* root() const { return root_; }

    // The first solid surface a ray from high above (0, z) meets going down.
    std::optional<engine::RaycastHit> RoadAt(float z) const {
        // Starting at y = 30 with a reach of 60, the ray covers heights from 30 down to -30 along
        // the middle of the lane.
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(glm::vec3(0.0f, 30.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), hit, 60.0f,
                                      engine::kAllLayers, false)) {
            return std::nullopt;
        }
        return hit;
    }

private:
    CheckContext& context_;
    engine::GameObject* root_ = nullptr;
};

// Visits the parent before its children, depth first. The child count is read again on each round,
// so a visitor must not add or remove children.
void Walk(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
    visit(object);
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        Walk(object.transform().GetChild(i)->gameObject(), visit);
    }
}

// World-space bounds of a collider (box corners, mesh vertices or the ball).
void ColliderBounds(const engine::Collider& collider, glm::vec3& lo, glm::vec3& hi) {
    // The bounds start inside out, so the first point added sets both ends.
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = -lo;
    const engine::Transform& t = collider.transform();
    auto add = [&](const glm::vec3& local) {
        const glm::vec3 w = t.TransformPoint(local);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    };
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        const glm::vec3 h = box->size * 0.5f;
        // The three low bits of i pick the sign on each axis: i = 5 (binary 101) gives +x, -y, +z.
        // All eight corners are needed because a rotated box may reach its extreme at any of them.
        for (int i = 0; i < 8; ++i) {
            add(box->center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
        }
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider)) {
        for (const glm::vec3& v : mesh->vertices) add(v);
    } else if (const auto* ball = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        // The ball stays round under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1, 2, 1) gives 1.0.
        const glm::vec3 s = t.lossyScale();
        const float r = ball->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        const glm::vec3 c = t.TransformPoint(ball->center);
        lo = c - glm::vec3(r);
        hi = c + glm::vec3(r);
    }
}

bool HasType(const std::vector<std::string>& types, std::string_view type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The rules every track object follows, whether a piece or a whole track. `length` is the
// piece's catalogue length (none for a whole track).
void CheckTrackObjects(CheckContext& context, const std::string& file, engine::GameObject& root,
                       std::optional<float> length, std::string_view lengthSource) {
    // One walk applies all the rules, and a broken rule does not stop the ones after it, so an
    // object can collect several faults.
    Walk(root, [&](engine::GameObject& object) {
        const std::string path = ObjectPath(object);
        std::vector<engine::Collider*> colliders;
        object.GetComponents(colliders);
        // Boards that tip over or that a reset puts back are the only moving parts of a piece.
        if (object.GetComponent<engine::Rigidbody>() && !object.GetComponent<game::BoardReset>() &&
            !object.GetComponent<game::DontFall>()) {
            context.faults.Add(file, path,
                               "Rigidbody: track pieces are static scenery (only boards with BoardReset or DontFall move)");
        }
        if (object.name().starts_with("Deco") && !colliders.empty()) {
            context.faults.Add(file, path, "drawn-only parts (named Deco...) carry no collider");
        }
        if (object.CompareTag("scene") && colliders.empty()) {
            context.faults.Add(file, path, "tagged \"scene\" without a collider: the grow test finds obstacles by their colliders");
        }
        // The root is told apart by address, as it is the one object allowed to carry the tag.
        if (object.CompareTag("N2") && &object != &root) {
            context.faults.Add(file, path, "tag N2 on a child: only the piece's own tag gives it a charge pickup");
        }
        // The remaining rules concern colliders. This ends the visit to this object only; its
        // children are still walked.
        if (colliders.empty()) return;
        if (object.layer() != 0) {
            context.faults.Add(file, path, fmt::format("layer {}: track colliders stay on layer 0 (the race moves each "
                                                       "lane's copy to its lane layer)", object.layer()));
        }
        for (const engine::Collider* collider : colliders) {
            glm::vec3 lo, hi;
            ColliderBounds(*collider, lo, hi);
            // The farther side counts, as the lane is symmetric about x = 0. With bounds from -0.9
            // to 0.7 this is 0.9, and the message below picks -0.9, the side that sticks out.
            const float x = std::max(std::abs(lo.x), std::abs(hi.x));
            if (x > kLaneHalfWidth + kExtentTolerance) {
                context.faults.Add(file, path, fmt::format("collider reaches x = {:.2f}, outside its lane (|x| <= {})",
                                                           lo.x < -hi.x ? lo.x : hi.x, kLaneHalfWidth));
            }
            // A 20 m piece may have colliders from z = -0.01 to 20.01. A whole track passes no
            // length and skips this test.
            if (length && (lo.z < -kExtentTolerance || hi.z > *length + kExtentTolerance)) {
                context.faults.Add(file, path, fmt::format("collider spans z {:.2f} to {:.2f}, outside the piece's "
                                                           "0 to {} m ({})", lo.z, hi.z, *length, lengthSource));
            }
        }
    });
}

// Height where the vertical line through (0, z) leaves the top of `collider`: exact for a
// box (the physics ray only finds the surface to within the shapes' collision margin).
float SurfaceHeight(const engine::RaycastHit& hit, float z) {
    // Only boxes are solved exactly; for other shapes the height of the ray's hit is good enough
    // to return as it is.
    const auto* box = dynamic_cast<const engine::BoxCollider*>(hit.collider);
    if (!box) return hit.point.y;
    // The vertical line is carried into the box's local space, where the box is aligned with the
    // axes. There it is a + t * b, with t still the world height in metres because a is the point
    // at height 0.
    const glm::mat4 toLocal = box->transform().worldToLocalMatrix();
    const glm::vec3 a = glm::vec3(toLocal * glm::vec4(0.0f, 0.0f, z, 1.0f));
    // The zero in w leaves out the translation, since this is a direction and not a point.
    const glm::vec3 b = glm::vec3(toLocal * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));  // local step per metre of height
    // The range lo to hi holds the heights at which the line is inside the box; each axis narrows
    // it.
    float lo = -std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        const float min = box->center[axis] - box->size[axis] * 0.5f;
        const float max = box->center[axis] + box->size[axis] * 0.5f;
        // The line runs parallel to this pair of faces, so dividing by b would blow up. It is
        // either between them all the way, which sets no limit, or outside, and then it misses the
        // box.
        if (std::abs(b[axis]) < 1e-9f) {
            if (a[axis] < min || a[axis] > max) return hit.point.y;
            continue;
        }
        // For an unturned, unscaled box at the origin with centre y = -0.1 and height 0.2, the y
        // faces lie at -0.2 and 0. With a.y = 0 and b.y = 1 this gives t0 = -0.2 and t1 = 0, so
        // the top is at height 0.
        float t0 = (min - a[axis]) / b[axis];
        float t1 = (max - a[axis]) / b[axis];
        // If the local axis points downwards, b is negative and the two faces are met in reverse
        // order.
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    // The upper end is the top surface. An empty range means the line misses the box, which can
    // happen when the ray hit within the collision margin of an edge; the ray's own height is used
    // then.
    return lo <= hi ? hi : hit.point.y;
}

// The road under z must be at y = 0 (where pieces join, and under a piece's charge pickup).
void CheckRoadHeight(CheckContext& context, const std::string& file, const TrackProbe& probe, float z,
                     std::string_view why) {
    const std::string where = probe.root()->name();
    auto hit = probe.RoadAt(z);
    if (!hit) {
        context.faults.Add(file, where, fmt::format("no road at z = {:g}: {}", z, why));
        return;
    }
    // The ray finds which collider is the road, and this refines its height. That matters because
    // the tolerance is only 5 mm: a road at 0.004 passes and one at 0.01 does not.
    const float y = SurfaceHeight(*hit, z);
    if (std::abs(y) > kJoinTolerance) {
        context.faults.Add(file, where, fmt::format("the road at z = {:g} is at y = {:.2f} ({}): {}", z, y,
                                                    ObjectPath(hit->collider->gameObject()), why));
    }
}

// The end group's rules: child 1 the end line, child 2 the key, an AccelerateCollider on a
// trigger past the end line and the road running on past it into the finish area.
void CheckEndGroup(CheckContext& context, const std::string& file, const TrackProbe& probe,
                   engine::GameObject& group, std::optional<float> length) {
    const std::string path = ObjectPath(group);
    // Three children are needed for index 2 to exist. The return also protects the lines below,
    // which read child 1 without a further test.
    if (group.transform().childCount() < 3) {
        context.faults.Add(file, path, "needs child 1 (the end line) and child 2 (the key position)");
        return;
    }
    const float endLine = group.transform().GetChild(1)->position().z;
    // An end line outside the piece is reported, yet the checks go on with its z, so the
    // accelerator and road faults below may follow from the same mistake.
    if (length && (endLine < 0.0f || endLine > *length)) {
        context.faults.Add(file, ObjectPath(group.transform().GetChild(1)->gameObject()),
                           fmt::format("the end line (z = {:g}) is outside the piece's 0 to {:g} m", endLine, *length));
    }
    bool accelerator = false;
    Walk(group, [&](engine::GameObject& object) {
        // The component is matched by its type name, anywhere in the group including the group
        // object itself.
        if (!HasType(ComponentTypeNames(context.engine, object), "AccelerateCollider")) return;
        const auto* collider = object.GetComponent<engine::Collider>();
        if (!collider || !collider->isTrigger) {
            context.faults.Add(file, ObjectPath(object), "AccelerateCollider without a trigger collider on its object");
            return;
        }
        glm::vec3 lo, hi;
        ColliderBounds(*collider, lo, hi);
        // The trigger must begin at or beyond the line. With the line at z = 12, a trigger from
        // 12.0 on counts, while one from 11.9 to 14 does not. One that counts is enough.
        if (lo.z >= endLine) accelerator = true;
    });
    if (!accelerator) {
        context.faults.Add(file, path, fmt::format("no AccelerateCollider trigger past the end line (z = {:g})", endLine));
    }
    // Half a metre past the line is inside the stretch where the road has to continue.
    CheckRoadHeight(context, file, probe, endLine + 0.5f, "the road runs on past the end line into the finish area");
}

// Turns the indices found by FindManager into a readable place for fault messages. An object
// without a name shows its index: path {0, 2} with component 1, a root named "Root" and an unnamed
// child gives "Root/children[2]/components[1] (AssetPrefabsManager)". The path has to come from
// the same JSON, as at() throws on an index that does not exist.
std::string ComponentPlace(const Json& scene, const std::vector<std::size_t>& path, std::size_t component) {
    std::string place;
    const Json* nodes = &scene.at("objects");
    for (std::size_t step = 0; step < path.size(); ++step) {
        const Json& node = nodes->at(path[step]);
        if (!place.empty()) place += "/";
        place += node.value("name", fmt::format("{}[{}]", step == 0 ? "objects" : "children", path[step]));
        if (step + 1 < path.size()) nodes = &node.at("children");
    }
    return fmt::format("{}/components[{}] (AssetPrefabsManager)", place, component);
}

// Finds the AssetPrefabsManager component in the scene's raw JSON.
bool FindManager(const Json& nodes, std::vector<std::size_t>& path, std::size_t& component, const Json*& out) {
    // Malformed parts are passed over without a fault, so the search can still find the manager
    // elsewhere in the scene.
    if (!nodes.is_array()) return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Json& node = nodes[i];
        if (!node.is_object()) continue;
        // The path holds the indices from the top list to the current node. It is popped again
        // when the node's subtree has no match, and left as it is on success, which is how the
        // caller learns the place.
        path.push_back(i);
        if (auto c = node.find("components"); c != node.end() && c->is_array()) {
            for (std::size_t k = 0; k < c->size(); ++k) {
                const Json& entry = (*c)[k];
                if (entry.is_object() && entry.value("type", "") == "AssetPrefabsManager") {
                    component = k;
                    // This points into the scene's JSON, so it is valid only as long as the caller
                    // keeps that document alive.
                    out = &entry;
                    return true;
                }
            }
        }
        // A node's own components are searched before its children, so the first match in
        // depth-first order wins.
        if (auto ch = node.find("children"); ch != node.end() && FindManager(*ch, path, component, out)) return true;
        path.pop_back();
    }
    return false;
}

// Appends one entry per list element, so that an index in the result is still the id used in the
// file. If the list itself is missing, the output stays empty.
void ReadPathList(CheckContext& context, const std::string& file, const std::string& place, const Json& manager,
                  const char* key, std::vector<std::optional<std::string>>& out) {
    auto it = manager.find(key);
    if (it == manager.end() || !it->is_array()) {
        context.faults.Add(file, place, fmt::format("{}: expects a list of template paths", key));
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        if (v.is_string()) {
            out.emplace_back(v.get<std::string>());
        } else if (v.is_null()) {
            out.emplace_back(std::nullopt);
        } else {
            context.faults.Add(file, place, fmt::format("{}[{}]: expects a template path", key, i));
            // A wrong entry keeps its slot as an empty one; dropping it would shift the ids of all
            // entries after it.
            out.emplace_back(std::nullopt);
        }
    }
}

std::shared_ptr<const engine::Template> LoadTrack(CheckContext& context, const std::string& path) {
    const std::string file = DataFile(path);
    std::shared_ptr<const engine::Template> track;
    // The capture files the loader's messages under this template. If it failed without any, the
    // general fault below makes sure the failure is still seen.
    const std::size_t logged = context.faults.Capture(file, [&] { track = engine::Template::Load(path); });
    if (!track && logged == 0) context.faults.Add(file, "", "does not load");
    return track;
}

}  // namespace

TrackLists ReadTrackLists(CheckContext& context, const ModelFacts& model) {
    TrackLists lists;
    const std::string file = DataFile(kRaceScene);
    // Held until the function returns, because the manager pointer below refers to data inside it.
    std::shared_ptr<const engine::JsonAsset> scene;
    context.faults.Capture(file, [&] { scene = engine::Resources::Load<engine::JsonAsset>(kRaceScene); });
    if (!scene) {
        context.faults.Add(file, "", "missing: the race scene holds the track lists");
        return lists;
    }
    std::vector<std::size_t> path;
    std::size_t component = 0;
    const Json* manager = nullptr;
    const Json& json = scene->json;
    // The tests run from left to right, so at() is reached only once "objects" is known to exist.
    if (!json.is_object() || !json.contains("objects") || !FindManager(json.at("objects"), path, component, manager)) {
        context.faults.Add(file, "", "no AssetPrefabsManager: the race scene's track lists are missing");
        return lists;
    }
    // Set once the manager is located, even if the lists in it turn out faulty. CheckLevels reads
    // it to decide whether comparing pieces makes sense.
    lists.found = true;
    const std::string place = ComponentPlace(scene->json, path, component);
    ReadPathList(context, file, place, *manager, "roadList", lists.roadList);
    ReadPathList(context, file, place, *manager, "lstAllRoad", lists.lstAllRoad);
    auto lengths = manager->find("lstAllRoadLength");
    if (lengths == manager->end() || !lengths->is_array()) {
        context.faults.Add(file, place, "lstAllRoadLength: expects a list of lengths in whole metres");
    } else {
        for (std::size_t i = 0; i < lengths->size(); ++i) {
            const Json& v = (*lengths)[i];
            // Anything but a whole number becomes 0 and so fails the next test: 3.5 and "20" in
            // quotes are both reported, with the value as written.
            const int metres = v.is_number_integer() ? v.get<int>() : 0;
            if (metres <= 0) {
                context.faults.Add(file, place, fmt::format("lstAllRoadLength[{}]: {}: a piece is at least 1 m long", i, v.dump()));
            }
            // A bad length is stored too, to keep lengths and pieces in step by id.
            // CheckTrackPieces treats a stored 0 as no known length.
            lists.lstAllRoadLength.push_back(metres);
        }
        if (lists.lstAllRoadLength.size() != lists.lstAllRoad.size()) {
            context.faults.Add(file, place, fmt::format("lstAllRoadLength has {} lengths for {} pieces in lstAllRoad",
                                                        lists.lstAllRoadLength.size(), lists.lstAllRoad.size()));
        }
    }

    // A skin change loads "Prefabs/Wheel{id}" while a build takes wheelList[id]: they must agree.
    std::vector<std::optional<std::string>> wheels;
    ReadPathList(context, file, place, *manager, "wheelList", wheels);
    for (int id : model.skinIds) {
        const std::string expected = fmt::format("Prefabs/Wheel{}", id);
        // Both bounds are tested before wheels[id] is read in the next branch. With 3 entries, the
        // ids 0 to 2 are in range and skin 3 is reported.
        if (id < 0 || static_cast<std::size_t>(id) >= wheels.size()) {
            context.faults.Add(file, place, fmt::format("wheelList: no entry {} for skin {} ({})", id, id, expected));
        } else if (wheels[id] != expected) {
            context.faults.Add(file, place, fmt::format("wheelList[{}]: \"{}\" where skin {} is {}", id,
                                                        wheels[id].value_or("null"), id, expected));
        }
    }
    return lists;
}

void CheckTrackPieces(CheckContext& context, const TrackLists& lists) {
    for (std::size_t id = 0; id < lists.lstAllRoad.size(); ++id) {
        // A null is a legal unused id, so it is skipped without a fault and not counted.
        if (!lists.lstAllRoad[id]) continue;
        const std::string& path = *lists.lstAllRoad[id];
        const std::string file = DataFile(path);
        ++context.report.pieces;
        auto piece = LoadTrack(context, path);
        if (!piece) continue;
        // The length list may be shorter than the piece list, or hold a bad value. Such a piece is
        // still probed, only without the checks that need its length.
        const bool hasLength = id < lists.lstAllRoadLength.size() && lists.lstAllRoadLength[id] > 0;
        const std::optional<float> length =
            hasLength ? std::optional<float>(static_cast<float>(lists.lstAllRoadLength[id])) : std::nullopt;
        // Lives for one round of the loop, so the track is gone before the next piece is built and
        // cannot catch that piece's rays.
        TrackProbe probe(context, *piece);
        if (!probe.root()) continue;
        CheckTrackObjects(context, file, *probe.root(), length, fmt::format("lstAllRoadLength[{}]", id));
        const char* join = "pieces join with the road at y = 0";
        // The road is probed 5 cm inside each end, because a ray exactly on the edge could miss
        // the collider. A 20 m piece is tested at z = 0.05 and z = 19.95.
        CheckRoadHeight(context, file, probe, 0.05f, join);
        if (length) CheckRoadHeight(context, file, probe, *length - 0.05f, join);
        if (probe.root()->CompareTag("N2")) {
            CheckRoadHeight(context, file, probe, kPickupOffset,
                            "a piece tagged N2 gets its charge pickup at y = 0 there, on the road");
        }
        // In the end piece the root itself is the end group, unlike in a whole track, where the
        // group is a child.
        if (static_cast<int>(id) == kEndPiece) CheckEndGroup(context, file, probe, *probe.root(), length);
    }
}

void CheckWholeTracks(CheckContext& context, const TrackLists& lists) {
    for (const std::optional<std::string>& entry : lists.roadList) {
        if (!entry) continue;
        const std::string file = DataFile(*entry);
        ++context.report.wholeTracks;
        auto track = LoadTrack(context, *entry);
        if (!track) continue;
        TrackProbe probe(context, *track);
        if (!probe.root()) continue;
        // A whole track has no catalogue length, so its colliders are held to the lane width but
        // not to a range in z.
        CheckTrackObjects(context, file, *probe.root(), std::nullopt, "");
        CheckRoadHeight(context, file, probe, 0.05f, "the track starts with the road at y = 0");
        engine::Transform& root = probe.root()->transform();
        // Checked before child 1 is fetched below; a track with too few children has no end group
        // to look at.
        if (root.childCount() < 3) {
            context.faults.Add(file, probe.root()->name(),
                               "a whole track has child 1 (the end group) and child 2 (the charge pickup markers)");
            continue;
        }
        // Without a length the end line may lie at any z, while the accelerator and the road
        // beyond the line are still required.
        CheckEndGroup(context, file, probe, root.GetChild(1)->gameObject(), std::nullopt);
    }
}

void CheckLevels(CheckContext& context, const TrackLists& lists, const ModelFacts& model) {
    game::TrackCatalogue catalogue;
    // The level check gets only whether each entry is present, in list order, so a position here
    // is the same id that the level files use.
    for (const auto& track : lists.roadList) catalogue.wholeTracks.push_back(track.has_value());
    for (const auto& piece : lists.lstAllRoad) catalogue.pieces.push_back(piece.has_value());
    catalogue.lengths = lists.lstAllRoadLength;
    std::vector<int> found;
    for (const std::string& path : ListResources(context.root, "LevelData/level")) {
        const std::string file = DataFile(path);
        const std::string name = path.substr(path.rfind('/') + 1);
        int level = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), level);
        // The whole name must be a number of at least 1. For "12a" the parser reads 12 but stops
        // at the "a", so the end test rejects it; "0" fails the last test.
        if (ec != std::errc() || end != name.data() + name.size() || level < 1) {
            context.faults.Add(file, "", "file name: level files are named by their level number (1.json, 2.json, ...)");
            continue;
        }
        ++context.report.levels;
        // Noted before the pieces are read, so a level file with bad contents is reported for
        // those and not as missing too.
        found.push_back(level);
        std::vector<int> pieces;
        const std::size_t logged =
            context.faults.Capture(file, [&] { pieces = game::RacingWheelModel::inst().GetLevelJson(level); });
        if (pieces.empty()) {
            // The model may already have logged why it returned nothing; this fault is for a list
            // that is empty without a message.
            if (logged == 0) context.faults.Add(file, "allAi", "no pieces");
            continue;
        }
        // Without the scene's lists the catalogue is empty and valid piece ids would be reported
        // as faults. The missing lists have been reported already.
        if (!lists.found) continue;
        // The race's own check of a level before it builds one.
        for (const game::LevelProblem& problem : game::CheckLevelPieces(pieces, catalogue, true)) {
            context.faults.Add(file, problem.where, problem.what);
        }
    }
    // Levels 1..levelLoopMax are read by the game. The missing ones are named a run at a
    // time ("4 to 9"), so the work and the report follow the files, not the loop's numbers.
    std::sort(found.begin(), found.end());
    // Names such as "1" and "01" both give level 1, so repeats are removed; unique needs the
    // sorted order from the line above.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    auto reportGap = [&](int first, int last) {
        // An empty run, as between two neighbouring levels, reports nothing.
        if (first > last) return;
        const std::string what = fmt::format("missing: the game reads levels 1 to {}", model.levelLoopMax);
        if (first == last) {
            context.faults.Add(DataFile(fmt::format("LevelData/level/{}", first)), "", what);
        } else {
            context.faults.Add(DataFile(fmt::format("LevelData/level/{}", first)), "",
                               fmt::format("{} (levels {} to {} are missing)", what, first, last));
        }
    };
    // The lowest level not yet accounted for. With files 1, 2, 3 and 10 and a maximum of 12, level
    // 10 reports 4 to 9 and moves this to 11, and the line after the loop reports 11 to 12.
    int next = 1;
    for (int level : found) {
        // Levels above the maximum may exist without a fault. The list is sorted, so nothing after
        // this one matters either.
        if (level > model.levelLoopMax) break;
        reportGap(next, level - 1);
        next = level + 1;
    }
    // Covers the tail after the last file, or the whole range when no level file was found.
    if (next <= model.levelLoopMax) reportGap(next, model.levelLoopMax);
}

}  // namespace validate
