// The shipped race scene content keeps the layouts the race code relies on: wheel skins whose
// tyre matches the collider at both ends of the grow, name tags and finish slots with their
// children by index, a finish area that grown wheels in the outer lanes fit, and the scene's
// asset lists in step with each other.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/session/Session.h"
#include "game/track/EndCollider.h"
#include "game/track/EndPosCollider.h"
#include "game/wheels/WheelControl.h"

namespace {

using Json = nlohmann::json;

constexpr float kBigWheelRadius = 1.8f;  // a fully grown wheel's collider (WheelControl::colliderMax)
constexpr float kLaneSpacing = 1.4f;     // lane k at x = -1.4 k

// Takes a path under the data root without its extension. The last two arguments make the parser
// throw on bad input and skip comments in the JSON. A file that cannot be opened reads as empty
// input, so it also ends in a parse exception and the calling test fails.
Json ReadJson(const std::string& path) {
    std::ifstream in(std::string(ROLL_DATA_DIR) + "/" + path + ".json");
    return Json::parse(in, nullptr, true, true);
}

// Fixture for the tests that build templates. The session is a member, so gtest makes a new one
// for each test, and it is in place before the test body first calls Build.
class RaceSceneContent : public ::testing::Test {
protected:
    // The template at `path`, built at the origin; fails the test when it does not load.
    engine::GameObject& Build(const std::string& path) {
        auto t = engine::Template::Load(path);
        // A fatal ASSERT needs a void function, and this one returns a reference. So the failure
        // is recorded with EXPECT and the throw then ends the test before a null template is
        // instantiated.
        EXPECT_TRUE(t) << path << " does not load";
        if (!t) throw std::runtime_error(path);
        return *engine::Object::Instantiate(t);
    }

    session::Session game{session::SessionDescription::ContentOnly(ROLL_DATA_DIR)};
};

// World-space bounds of a box collider (the slot is built unrotated at the origin).
struct Bounds {
    // The bounds start inside out, so the first corner replaces both ends. The upper end needs
    // lowest(), because min() of a float is the smallest positive value and would hide bounds that
    // lie wholly below zero.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

// Works from the box's centre, size and transform alone, so it also serves colliders on inactive
// objects. The result is aligned to the world axes: for a tilted box it encloses the box and is
// larger than it.
Bounds BoxBounds(const engine::BoxCollider& box) {
    Bounds b;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the side on x, y and z. For example i = 5 (binary 101)
        // gives (0.5, -0.5, 0.5), and 0 to 7 cover each corner once.
        const glm::vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        const glm::vec3 p = box.transform().TransformPoint(box.center + corner * box.size);
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// --- wheels ------------------------------------------------------------------------------

TEST_F(RaceSceneContent, EveryWheelSkinRollsStraightAndItsTyreMatchesTheColliderWhenSmallAndBig) {
    const Json catalogue = ReadJson("bundle/toolsData");
    ASSERT_TRUE(catalogue.contains("allTools"));
    // The mesh is compared by pointer, so two skins count as sharing a tread when they hold the
    // same mesh object, not when two separate meshes have equal vertices.
    std::set<std::tuple<const engine::Mesh*, float, float, float>> looks;  // tyre mesh and colour
    for (const Json& entry : catalogue["allTools"]) {
        const int id = entry["type"].get<int>();
        SCOPED_TRACE(fmt::format("Prefabs/Wheel{}", id));
        engine::GameObject& wheel = Build(fmt::format("Prefabs/Wheel{}", id));

        auto* body = wheel.GetComponent<engine::Rigidbody>();
        auto* sphere = wheel.GetComponent<engine::SphereCollider>();
        auto* control = wheel.GetComponent<game::WheelControl>();
        ASSERT_TRUE(body && sphere && control);
        const int straight = engine::FreezePositionX | engine::FreezeRotationY | engine::FreezeRotationZ;
        // Masking first means that all three bits must be set while further constraints may be
        // present. Movement along y and z and the turn about x are not demanded free here.
        EXPECT_EQ(body->constraints & straight, straight);
        EXPECT_FALSE(sphere->isTrigger);
        EXPECT_NEAR(sphere->radius, control->colliderMin, 1e-4f);
        // the grow scales every axis alike
        EXPECT_FLOAT_EQ(control->minScale.x, control->minScale.y);
        EXPECT_FLOAT_EQ(control->minScale.z, control->minScale.y);
        EXPECT_FLOAT_EQ(control->maxScale.x, control->maxScale.y);
        EXPECT_FLOAT_EQ(control->maxScale.z, control->maxScale.y);

        ASSERT_GE(wheel.transform().childCount(), 1u);
        // The grow is checked on the first child of the first child, so the order and depth of
        // these two levels in the template matter.
        engine::Transform* holder = wheel.transform().GetChild(0);
        ASSERT_GE(holder->childCount(), 1u);
        engine::Transform* model = holder->GetChild(0);
        EXPECT_NEAR(model->localScale().y, control->minScale.y, 1e-4f) << "the model starts small";

        // Outer radius about the rolling axis (x) and half width along it, over every mesh of
        // the model as built at the small scale.
        float radius = 0.0f, halfWidth = 0.0f;
        const engine::Mesh* tyreMesh = nullptr;
        glm::vec4 tyreColor(0.0f);
        for (auto* filter : model->gameObject().GetComponentsInChildren<engine::MeshFilter>(true)) {
            ASSERT_TRUE(filter->mesh);
            for (const glm::vec3& v : filter->mesh->positions) {
                const glm::vec3 p = filter->transform().TransformPoint(v);
                // Distance from the x axis through the world origin. It equals the wheel's radius
                // only because Build places the wheel at the origin, unrotated.
                const float r = std::hypot(p.y, p.z);
                // The mesh that owns the farthest vertex is taken as the tyre, whatever its name.
                // On a tie the mesh met first stays.
                if (r > radius) {
                    radius = r;
                    tyreMesh = filter->mesh.get();
                    if (auto* renderer = filter->gameObject().GetComponent<engine::MeshRenderer>()) {
                        tyreColor = renderer->DrawColor();
                    }
                }
                halfWidth = std::max(halfWidth, std::abs(p.x));
            }
        }
        EXPECT_NEAR(radius, control->colliderMin, 0.01f) << "small tyre against the small collider";
        // Scaling by the y ratio alone is enough because the scales were checked to be uniform
        // above. For example, a small radius of 0.48 with a ratio of 3.75 grows to 1.8. The
        // tolerance is wider than for the small tyre because the ratio also magnifies any error.
        EXPECT_NEAR(radius * control->maxScale.y / control->minScale.y, control->colliderMax, 0.03f)
            << "grown tyre against the grown collider";
        // A wheel modelled about another axis would reach about as far along x as its radius, and
        // so fail this.
        EXPECT_LT(halfWidth, radius * 0.5f) << "the tyre turns about x";
        // A set drops a repeated entry, so two skins with the same mesh and the same red, green
        // and blue leave it smaller than the catalogue. Alpha is left out of the comparison.
        looks.emplace(tyreMesh, tyreColor.r, tyreColor.g, tyreColor.b);
    }
    // no two skins share both tread and tyre colour
    EXPECT_EQ(looks.size(), catalogue["allTools"].size());
}

TEST_F(RaceSceneContent, NameTagHasTheNameLaneAndRankChildrenAboveAGrownWheel) {
    engine::GameObject& tag = Build("RankingName/rankingName");
    ASSERT_GE(tag.transform().childCount(), 3u);
    auto child = [&](std::size_t i) -> engine::GameObject& { return tag.transform().GetChild(i)->gameObject(); };
    EXPECT_TRUE(child(0).GetComponent<engine::TextMesh>());
    for (std::size_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        auto* sprite = child(i).GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sprite);
        // The sprite's lower edge is its centre less half its height: a sprite 0.6 high needs its
        // centre above 2.1 to clear 1.8. The height is local, measured from the tag's own origin.
        EXPECT_GT(child(i).transform().localPosition().y - sprite->size.y / 2, kBigWheelRadius)
            << "drawn above a grown wheel, not inside it";
    }
}

// --- finish slot -------------------------------------------------------------------------

TEST_F(RaceSceneContent, FinishSlotHasLabelWallLooseCubesFloorsAndGroundWhereTheRaceLooks) {
    engine::GameObject& slot = Build("Prefabs/EndPos");
    auto* end = slot.GetComponent<game::EndCollider>();
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->SlowDown);
    auto* trigger = slot.GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger) << "the slot's own collider is the wall's trigger volume";

    // Children 1 and 2 are fetched by index below, so inserting or reordering children of the slot
    // breaks the lookups even when the parts themselves are unchanged.
    ASSERT_GE(slot.transform().childCount(), 3u);
    engine::Transform* label = slot.transform().GetChild(1);
    ASSERT_EQ(label->childCount(), 3u) << "three digit sprites";
    for (std::size_t d = 0; d < 3; ++d) EXPECT_TRUE(label->GetChild(d)->gameObject().GetComponent<engine::SpriteRenderer>());
    EXPECT_TRUE(slot.transform().GetChild(2)->gameObject().GetComponentInChildren<engine::MeshRenderer>())
        << "child 2 is the intact wall";

    ASSERT_TRUE(end->cubeParent);
    EXPECT_FALSE(end->cubeParent->activeSelf()) << "the wall stands intact until broken";
    // The parent was just found inactive, so the search has to include inactive objects or it
    // would miss the cubes.
    const auto cubes = end->cubeParent->GetComponentsInChildren<engine::Rigidbody>(true);
    EXPECT_GE(cubes.size(), 8u);
    float cubesFront = std::numeric_limits<float>::max();
    for (auto* cube : cubes) {
        auto* box = cube->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box);
        cubesFront = std::min(cubesFront, BoxBounds(*box).min.z);
    }
    // A wheel at final speed (about 1 m per physics step) enters the trigger well before it
    // reaches the cubes, so they never appear inside it.
    EXPECT_LT(BoxBounds(*trigger).min.z, cubesFront - 1.5f);

    // Without this an empty list would pass, since the loop below would check nothing.
    ASSERT_FALSE(end->lstAllFloor.empty());
    for (const auto& floor : end->lstAllFloor) {
        ASSERT_TRUE(floor);
        EXPECT_TRUE(floor->GetComponent<engine::MeshRenderer>()) << floor->name() << " can be tinted";
    }

    // The solid ground: spans the slot under every lane's grown wheel, with its top just
    // below the road height the wheels arrive at (y 0), rising along the slot.
    const float laneReachPlus = kBigWheelRadius;                       // lane 0
    // -3 * 1.4 - 1.8 = -6.0, so the four lanes together sweep x from -6.0 to 1.8.
    const float laneReachMinus = -3 * kLaneSpacing - kBigWheelRadius;  // lane 3
    int grounds = 0;
    for (auto* ground : slot.GetComponentsInChildren<game::EndPosCollider>(true)) {
        ++grounds;
        auto* box = ground->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isTrigger);
        const Bounds b = BoxBounds(*box);
        EXPECT_LE(b.min.x, laneReachMinus);
        EXPECT_GE(b.max.x, laneReachPlus);
        EXPECT_LE(b.min.z, 0.01f);
        EXPECT_GE(b.max.z, 19.99f);
        // The middle of the top edge at the front and at the back, taken through the transform so
        // that a tilt shows as a difference in height. BoxBounds would give only the highest point
        // of the whole box.
        const glm::vec3 frontTop = box->transform().TransformPoint(box->center + glm::vec3(0, 0.5f, -0.5f) * box->size);
        const glm::vec3 backTop = box->transform().TransformPoint(box->center + glm::vec3(0, 0.5f, 0.5f) * box->size);
        EXPECT_LT(frontTop.y, 0.0f) << "the front edge sits below the arriving road";
        EXPECT_GT(frontTop.y, -0.1f);
        EXPECT_LT(frontTop.y, backTop.y) << "the next slot's front edge is below this slot's end";
    }
    // Exactly one ground also proves that the checks in the loop ran.
    EXPECT_EQ(grounds, 1);

    // Nothing solid inside the space the grown wheels of the four lanes sweep, except the
    // ground under them and the loose cubes; everything is on layer 0, shared by all lanes.
    for (auto* collider : slot.GetComponentsInChildren<engine::Collider>(true)) {
        SCOPED_TRACE(collider->gameObject().name());
        EXPECT_EQ(collider->gameObject().layer(), 0);
        // The cast gives null for other collider shapes: those are checked for their layer only,
        // and just the boxes are measured.
        auto* box = dynamic_cast<engine::BoxCollider*>(collider);
        if (!box || box->isTrigger || collider->gameObject().GetComponent<game::EndPosCollider>() ||
            collider->gameObject().GetComponentInParent<engine::Rigidbody>(true)) {
            continue;
        }
        const Bounds b = BoxBounds(*box);
        // A box is clear if it lies wholly beyond either side or wholly at or below the road
        // height. One from x -6.5 to -6.1 passes at any height; one from 1.7 to 2.5 passes only if
        // its top is not above 0.
        EXPECT_TRUE(b.max.x <= laneReachMinus || b.min.x >= laneReachPlus || b.max.y <= 0.0f)
            << "a rail or block in the wheels' way: x " << b.min.x << " .. " << b.max.x;
    }

    // The slow-down volumes are EndColliders flagged SlowDown, above a grown wheel rolling on
    // the floor (so they act on wheels thrown over the wall only).
    int slowDowns = 0;
    for (auto* volume : slot.GetComponentsInChildren<game::EndCollider>(true)) {
        if (!volume->SlowDown) continue;
        ++slowDowns;
        auto* box = volume->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isTrigger);
        // A grown wheel rolling at y 0 has its top at twice its radius, 3.6.
        EXPECT_GT(BoxBounds(*box).min.y, 2 * kBigWheelRadius);
    }
    EXPECT_GE(slowDowns, 1);
}

// --- the scene ---------------------------------------------------------------------------

TEST(RaceSceneFile, CameraRigGameControlAndAssetListsAreInStep) {
    const Json scene = ReadJson("scenes/Demo0");
    // Looks through the top-level objects only, and the first match wins. On a miss it records the
    // failure and returns an empty object, which is static so that the returned reference stays
    // valid after the call.
    auto find = [&](const std::string& name) -> const Json& {
        for (const Json& o : scene["objects"]) {
            if (o.value("name", "") == name) return o;
        }
        ADD_FAILURE() << "no object " << name;
        static const Json none = Json::object();
        return none;
    };
    auto component = [](const Json& object, const std::string& type) -> const Json& {
        if (object.contains("components")) {
            for (const Json& c : object["components"]) {
                if (c.value("type", "") == type) return c;
            }
        }
        ADD_FAILURE() << "no " << type << " on " << object.value("name", "?");
        static const Json none = Json::object();
        return none;
    };

    const Json& rig = find("CameraRig");
    const Json& control = find("GameControl");
    const Json& assets = component(find("AssetPrefabsManager"), "AssetPrefabsManager");
    const Json& fields = component(control, "GameControl");
    EXPECT_EQ(rig["position"], fields["_cameraPos"]) << "the rig starts at its home position";
    EXPECT_EQ(fields["_cameraParent"], "CameraRig");
    ASSERT_EQ(rig["children"].size(), 1u);
    const Json& camera = rig["children"][0];
    EXPECT_EQ(camera["tag"], "MainCamera");
    // The animator is named by its path in the scene, parent then child, so renaming the camera
    // means changing this field too.
    EXPECT_EQ(fields["cameraAnim"], "CameraRig/" + camera["name"].get<std::string>());
    // The results are dropped on purpose: component records a failure itself when the type is
    // absent.
    component(camera, "Camera");
    component(camera, "Skybox");
    component(camera, "Animator");
    ASSERT_GE(camera["children"].size(), 2u);
    for (int i : {0, 1}) {
        SCOPED_TRACE(fmt::format("speed lines {}", i));
        component(camera["children"][i], "ParticleSystem");
        // A missing "active" key reads as true and fails, so the scene file has to state false for
        // both.
        EXPECT_EQ(camera["children"][i].value("active", true), false) << "off until the wheel is fast";
    }
    EXPECT_GE(control["children"].size(), 2u) << "start point and finish root";

    // The number of skies is the yardstick for the fog and road colour lists, so adding a sky
    // means adding an entry to each of them.
    const std::size_t skies = assets["skyBoxList"].size();
    EXPECT_GE(skies, 4u);
    EXPECT_EQ(assets["fogColorList"].size(), skies);
    EXPECT_EQ(assets["roadColorList_3"].size(), skies);
    EXPECT_EQ(assets["roadColorList_4"].size(), skies);
    // Collapsing the list into a set shows repeats: the sizes agree only if no sky is listed
    // twice.
    EXPECT_EQ(std::set<Json>(assets["skyBoxList"].begin(), assets["skyBoxList"].end()).size(), skies);
    EXPECT_EQ(assets["endPosSprite"].size(), 10u);
    EXPECT_EQ(assets["wheelList"].size(), ReadJson("bundle/toolsData")["allTools"].size());
    EXPECT_EQ(assets["lstAllRoad"].size(), assets["lstAllRoadLength"].size());
}

TEST(RaceSceneFile, SkiesLookDifferentFromEachOther) {
    const Json scene = ReadJson("scenes/Demo0");
    std::vector<std::vector<float>> gradients;
    for (const Json& o : scene["objects"]) {
        if (!o.contains("components")) continue;
        for (const Json& c : o["components"]) {
            if (c.value("type", "") != "AssetPrefabsManager") continue;
            for (const Json& path : c["skyBoxList"]) {
                const Json sky = ReadJson(path.get<std::string>());
                std::vector<float> g;
                for (const char* key : {"_TopColor", "_HorizonColor", "_BottomColor"}) {
                    // Three colours of three components give nine numbers per sky; a fourth
                    // component would be ignored.
                    for (int k = 0; k < 3; ++k) g.push_back(sky["colors"][key][k].get<float>());
                }
                gradients.push_back(g);
            }
        }
    }
    // Keeps the comparison from passing on nothing, as it would if no AssetPrefabsManager were
    // found in the scene.
    ASSERT_GE(gradients.size(), 4u);
    for (std::size_t a = 0; a < gradients.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a sky with itself; four skies make
        // six pairs.
        for (std::size_t b = a + 1; b < gradients.size(); ++b) {
            float d = 0.0f;
            // The distance is the sum of the absolute differences over the nine numbers. A
            // difference of 0.1 in each adds up to 0.9 and fails, 0.12 in each gives 1.08 and
            // passes.
            for (std::size_t k = 0; k < gradients[a].size(); ++k) d += std::abs(gradients[a][k] - gradients[b][k]);
            EXPECT_GT(d, 1.0f) << "skies " << a << " and " << b << " are nearly the same";
        }
    }
}

}  // namespace
