// Lane layers and the collision matrix file.
#include <algorithm>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class LayerTest : public PhysicsFixture {
protected:
    LayerTest() {
        LayerMatrix layers;
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow. A failed load is therefore reported and the test body still runs.
        EXPECT_TRUE(layers.Load(std::string(ROLL_DATA_DIR) + "/bundle/physicsLayers.json"));
        physics->SetLayers(layers);
    }
    std::vector<std::string> lines;
    // Several objects may log into the same vector, so lines from different owners end up in one
    // list.
    void Log(GameObject* go) { go->AddComponent<ContactLog>()->lines = &lines; }
    // Matches a whole line, such as "Wheel.CollisionEnter(Wall)", not a part of it.
    bool Saw(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
};

TEST_F(LayerTest, TheShippedMatrixKeepsEachLaneToItselfAndDefault) {
    const LayerMatrix& m = physics->layers();
    // Checks the full row of each lane from 9 to 12. For lane 9, layers 0 and 9 must collide and
    // layer 10 must not.
    for (int lane = 9; lane <= 12; ++lane) {
        for (int other = 0; other < LayerMatrix::kLayers; ++other) {
            EXPECT_EQ(m.Collides(lane, other), other == 0 || other == lane) << lane << " vs " << other;
        }
    }
    EXPECT_TRUE(m.Collides(0, 5));
    EXPECT_EQ(m.NameToLayer("Lane2"), 10);
}

TEST_F(LayerTest, AWheelOnLane10IgnoresLane9FloorAndTriggerButHitsADefaultWall) {
    Box("Lane9Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 9);
    // The plate spans y from -0.5 to 1.5, so the wheel starts inside it and would log an enter
    // line if the two layers met.
    Log(Box("Lane9Plate", {0, 0.5f, 0}, {2, 2, 2}, true, 9));
    // The wall's top is at y = -5, so a wheel of radius 0.5 comes to rest with its centre at -4.5.
    Box("Wall", {0, -5.5f, 0}, {10, 1, 10}, false, 0);
    GameObject* wheel = Sphere("Wheel", {0, 0.5f, 0}, 0.5f);
    wheel->SetLayer(10);
    Log(wheel);
    // 100 steps are 2 s. The 5 m fall takes about 1 s, which leaves time to settle.
    Step(100);
    EXPECT_FALSE(Saw("Lane9Plate.TriggerEnter(Wheel)"));
    EXPECT_FALSE(Saw("Wheel.CollisionEnter(Lane9Floor)"));
    EXPECT_TRUE(Saw("Wheel.CollisionEnter(Wall)"));
    EXPECT_NEAR(wheel->transform().position().y, -4.5f, 0.02f) << "fell through the lane-9 floor onto the wall";
}

TEST_F(LayerTest, ALayerChangeAtRunTimeTakesEffectAtTheNextStep) {
    Box("Lane9Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 9);
    GameObject* wheel = Sphere("Wheel", {0, 0.5f, 0}, 0.5f);
    wheel->SetLayer(9);
    Step(20);
    EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.02f);
    // The wheel already rests on the floor as a lane-9 body here, so the new layer has to reach a
    // body that is in the world. If the old layer stayed in force, the wheel would remain at y =
    // 0.5.
    wheel->SetLayer(11);
    Step(40);
    EXPECT_LT(wheel->transform().position().y, -0.5f);
}

// One malformed document and a piece of text that the logged error must contain.
struct BadMatrix {
    const char* json;
    const char* problem;
};

class LayerFileTest : public ::testing::TestWithParam<BadMatrix> {};

TEST_P(LayerFileTest, AMalformedFileIsLoggedAndChangesNothing) {
    LayerMatrix m;
    // One pair is switched off first, so a failed Read that reset the matrix to its defaults would
    // also show up as a change.
    m.SetCollides(3, 4, false);
    const LayerMatrix before = m;
    LogCapture capture;
    EXPECT_FALSE(m.Read(nlohmann::json::parse(GetParam().json), "cfg"));
    EXPECT_EQ(m, before);
    // Has to stop the test on failure, since the lines below index entry 0.
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
    EXPECT_NE(capture.entries()[0].text.find(GetParam().problem), std::string::npos) << capture.entries()[0].text;
}

// 32 and -1 lie just outside the valid range on either side. In the second case a valid 0 comes
// before the bad value, so applying entries as they are read would break the comparison with the
// earlier copy.
INSTANTIATE_TEST_SUITE_P(Bad, LayerFileTest,
                         ::testing::Values(BadMatrix{R"({"only": {"32": [0]}})", "\"32\" is not a layer 0-31"},
                                           BadMatrix{R"({"only": {"9": [0, -1]}})", "-1 is not a layer 0-31"},
                                           BadMatrix{R"({"ignore": [[1]]})", "not a pair of layers"},
                                           BadMatrix{R"({"names": {"9": 3}})", "expects a string"},
                                           BadMatrix{R"({"colors": {}})", "unknown key \"colors\""},
                                           BadMatrix{R"([1, 2])", "expects an object"}));

TEST(LayerMatrixTest, IgnorePairsAreSymmetricAndOthersStay) {
    LayerMatrix m;
    // The pair is listed in one order, and both orders are checked below.
    ASSERT_TRUE(m.Read(nlohmann::json::parse(R"({"ignore": [[3, 7]]})"), "cfg"));
    EXPECT_FALSE(m.Collides(3, 7));
    EXPECT_FALSE(m.Collides(7, 3));
    // Ignoring 3 with 7 must leave layer 3 colliding with itself.
    EXPECT_TRUE(m.Collides(3, 3));
    EXPECT_TRUE(m.Collides(7, 8));
}

}  // namespace
}  // namespace engine::test
