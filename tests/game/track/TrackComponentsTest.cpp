// The track elements as data: every behaviour is registered under its class name with the
// fields a track piece or effect template sets, defaults where a template says nothing,
// and the homing curve reader's checks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/track/AcceleratePlateCollider.h"
#include "game/track/AutoDes.h"
#include "game/track/CurveField.h"
#include "game/track/EndCollider.h"
#include "game/track/ParticleEndPosFixer.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using json = nlohmann::json;

using TrackComponentsTest = TrackTest;

// The lookups go through the registry that the TrackTest constructor filled, so a behaviour left
// out of RegisterGameComponents makes Find return null here. The name is streamed because one loop
// covers them all and the failure would not say which is missing.
TEST_F(TrackComponentsTest, EveryTrackBehaviourIsRegisteredByItsClassName) {
    for (const char* name : {"AcceleratePlateCollider", "AccelerateCollider", "AccelerationEffEvent", "Aerate",
                             "EndCollider", "EndPosCollider", "AutoDes", "ParticleEndPosFixer"}) {
        EXPECT_NE(engine.components().Find(name), nullptr) << name;
    }
}

TEST_F(TrackComponentsTest, PlateFieldsFromThePieceAndTheirDefaults) {
    // Two children carry the same component: child 0 sets all three fields and child 1 sets none,
    // so one instance shows both the values read and the defaults. The children are fetched by
    // index below, so their order here matters.
    auto piece = MakeTemplate(
        {{"name", "Piece"},
         {"children",
          {{{"name", "Tuned"},
            {"components", {{{"type", "AcceleratePlateCollider"}, {"accelerateTime", 1.5}, {"speedTimes", 3}, {"endForce", 800}}}}},
           {{"name", "Plain"}, {"components", {{{"type", "AcceleratePlateCollider"}}}}}}}});
    ASSERT_TRUE(piece);
    engine::GameObject* go = engine::Object::Instantiate(piece);
    auto* tuned = go->transform().GetChild(0)->gameObject().GetComponent<AcceleratePlateCollider>();
    auto* plain = go->transform().GetChild(1)->gameObject().GetComponent<AcceleratePlateCollider>();
    // Fatal, since the lines below dereference both pointers.
    ASSERT_TRUE(tuned && plain);
    EXPECT_FLOAT_EQ(tuned->accelerateTime, 1.5f);
    // The template gives the whole numbers 3 and 800, and the float fields must accept them just
    // like 1.5.
    EXPECT_FLOAT_EQ(tuned->speedTimes, 3.0f);
    EXPECT_FLOAT_EQ(tuned->endForce, 800.0f);
    EXPECT_FLOAT_EQ(plain->accelerateTime, 2.0f);
    EXPECT_FLOAT_EQ(plain->speedTimes, 2.0f);
    EXPECT_FLOAT_EQ(plain->endForce, 500.0f);
}

TEST_F(TrackComponentsTest, FinishSlotFieldsPointIntoTheSlot) {
    // The strings in lstAllFloor and cubeParent are names of child objects, which become
    // references when the template is instantiated. The Brake child has its own EndCollider, so
    // SlowDown can be checked both set and left out.
    auto slot = MakeTemplate({{"name", "EndSlot"},
                              {"components", {{{"type", "EndCollider"}, {"lstAllFloor", {"Floor0", "Floor1"}}, {"cubeParent", "Cubes"}}}},
                              {"children",
                               {{{"name", "Floor0"}},
                                {{"name", "Floor1"}},
                                {{"name", "Cubes"}},
                                {{"name", "Brake"}, {"components", {{{"type", "EndCollider"}, {"SlowDown", true}}}}}}}});
    ASSERT_TRUE(slot);
    engine::GameObject* go = engine::Object::Instantiate(slot);
    auto* end = go->GetComponent<EndCollider>();
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->lstAllFloor.size(), 2u);
    // Comparing addresses with the children of this very instance shows that the references lead
    // into the instantiated slot and not to some other object of the same name. Index 1 also shows
    // that the list keeps its order.
    EXPECT_EQ(end->lstAllFloor[1].get(), &go->transform().GetChild(1)->gameObject());
    EXPECT_EQ(end->cubeParent.get(), &go->transform().GetChild(2)->gameObject());
    EXPECT_FALSE(end->SlowDown);
    EXPECT_TRUE(go->transform().GetChild(3)->gameObject().GetComponent<EndCollider>()->SlowDown);
}

TEST_F(TrackComponentsTest, EffectFieldsOfAutoDesAndTheHomingParticles) {
    auto effect = MakeTemplate(
        {{"name", "Diamonds"},
         {"components", {{{"type", "AutoDes"}, {"existTime", 2.5}}}},
         {"children",
          {{{"name", "Sparks"},
            {"components",
             {{{"type", "ParticleSystem"}},
              {{"type", "ParticleEndPosFixer"}, {"timeDelay", 0.3}, {"target", {1, 2, 3}}, {"ani", {{0, 0}, {0.7, 0.2}, {1, 1}}}}}}}}}});
    ASSERT_TRUE(effect);
    engine::GameObject* go = engine::Object::Instantiate(effect);
    EXPECT_FLOAT_EQ(go->GetComponent<AutoDes>()->existTime, 2.5f);
    auto* fixer = go->transform().GetChild(0)->gameObject().GetComponent<ParticleEndPosFixer>();
    ASSERT_NE(fixer, nullptr);
    EXPECT_FLOAT_EQ(fixer->timeDelay, 0.3f);
    EXPECT_EQ(fixer->target, glm::vec3(1, 2, 3));
    ASSERT_EQ(fixer->ani.keys.size(), 3u);
    // Both times lie midway between two keys: 0.35 is half of 0 to 0.7, giving 0.1 between the
    // values 0 and 0.2, and 0.85 is half of 0.7 to 1, giving 0.2 + 0.8 / 2 = 0.6.
    EXPECT_FLOAT_EQ(fixer->ani.Evaluate(0.35f), 0.1f);
    EXPECT_FLOAT_EQ(fixer->ani.Evaluate(0.85f), 0.6f);

    // A live copy keeps the curve.
    engine::GameObject* copy = engine::Object::Instantiate(*go);
    // Here the source is the live object and not the template, so the keys must be carried over
    // from the component itself.
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<ParticleEndPosFixer>()->ani.keys.size(), 3u);
}

// A plain TEST is enough, as the reader works on a JSON value and a curve without an engine or a
// component registry.
TEST(CurveFieldTest, ReadsKeysAndNamesWhatIsWrong) {
    struct Case {
        json value;
        bool ok;
        const char* problem;  // part of the message when refused
    };
    // In nlohmann::json a braced list whose elements are all pairs starting with a string becomes
    // an object, not an array. The keys here start with numbers, so each list stays an array of
    // arrays.
    const std::vector<Case> cases = {
        {json::array(), true, ""},
        {{{0, 0}, {1, 1}}, true, ""},
        {{{0, 0}, {0.5, 2}, {0.5, 3}, {1, -1}}, true, ""},  // equal times and any values are fine
        {"fast", false, "expects an array of [time, value] keys, got string"},
        {{{0, 0}, {1, 1, 2}}, false, "[1] expects [time, value]"},
        {{{0, "a"}}, false, "[0] expects [time, value]"},
        {{{0.6, 0}, {0.2, 1}}, false, "[1] time 0.2 must be within 0..1 and not below the key before"},
        {{{1.5, 0}}, false, "[0] time 1.5 must be within 0..1"},
    };
    for (const Case& c : cases) {
        // The curve starts with one key so that both outcomes show. An accepted list must replace
        // it: two keys read give 2, not 3, and the empty array gives 0. A refused one must leave
        // that single key.
        engine::LifeCurve curve{{{0.0f, 7.0f}}};
        std::string problem;
        EXPECT_EQ(ReadLifeCurve(c.value, curve, problem), c.ok) << c.value.dump();
        if (c.ok) {
            EXPECT_EQ(curve.keys.size(), c.value.size()) << c.value.dump();
        } else {
            // Only a part of the message is searched for, so the reader may add text around it, as
            // with the 1.5 case, whose expected text stops after the range.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.value.dump() << ": " << problem;
            EXPECT_EQ(curve.keys.size(), 1u) << "a refused curve leaves the field as it was";
        }
    }
}

TEST_F(TrackComponentsTest, ABrokenCurveRefusesTheTemplateNamingTheField) {
    // Declared before the template is parsed, because the message looked for below is logged
    // during parsing.
    engine::LogCapture log;
    // The second key's time drops from 0.5 to 0.1, which breaks the ascending order that the curve
    // reader demands.
    auto effect = MakeTemplate(
        {{"name", "Bad"}, {"components", {{{"type", "ParticleSystem"}}, {{"type", "ParticleEndPosFixer"}, {"ani", {{0.5, 0}, {0.1, 1}}}}}}});
    EXPECT_FALSE(effect);
    bool named = false;
    for (const auto& e : log.entries()) named = named || (e.text.find("ani") != std::string::npos);
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace game::test
