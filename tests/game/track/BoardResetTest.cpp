// Loose boards: what a board records when it is built, and a reset putting a knocked board
// back (local position and scale, world rotation) at rest, with the physics following.
#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "game/framework/Message.h"
#include "game/track/BoardReset.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

const glm::vec3 kLocal{0.0f, 1.0f, 2.0f};
const glm::vec3 kScale{1.0f, 0.1f, 3.0f};
const glm::vec3 kEuler{0.0f, 30.0f, 0.0f};

class BoardResetTest : public TrackTest {
protected:
    // A floating board 1 x 1 x 1 m (scaled to 1 x 0.1 x 3) on a dynamic body, at kLocal
    // under a bridge root at (5, 0, 0) that is turned 90 degrees about y.
    BoardReset* MakeBoard() {
        GameObject* root = GameObject::Create("Bridge");
        root->transform().SetPosition({5, 0, 0});
        root->transform().SetEulerAngles({0, 90, 0});
        GameObject* go = GameObject::Create("Board", &root->transform());
        go->transform().SetLocalPosition(kLocal);
        go->transform().SetLocalScale(kScale);
        go->transform().SetEulerAngles(kEuler);
        go->AddComponent<engine::BoxCollider>();
        body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 2.0f;
        return go->AddComponent<BoardReset>();
    }
    static float AngleTo(const glm::quat& a, const glm::vec3& euler) {
        return glm::degrees(glm::angle(a * glm::inverse(engine::EulerToQuat(euler))));
    }

    engine::Rigidbody* body = nullptr;
};

TEST_F(BoardResetTest, ItRecordsItsBuiltPose) {
    BoardReset* board = MakeBoard();
    EXPECT_EQ(board->pos, kLocal);
    EXPECT_EQ(board->scale, kScale);
    EXPECT_LT(AngleTo(engine::EulerToQuat(board->rotate), kEuler), 1e-3f);
    EXPECT_EQ(board->rigidbody.get(), body);
}

TEST_F(BoardResetTest, AResetPutsAKnockedBoardBackAtRest) {
    BoardReset* board = MakeBoard();
    Step();
    const glm::vec3 world = board->transform().position();
    // A wheel runs into it and sends it spinning away.
    WheelControl* ai = MakeAi(1, world + glm::vec3(0, 0, -4));
    BodyOf(ai).SetVelocity({0, 0, 20});
    Run(1.0f);
    ASSERT_GT(glm::length(board->transform().position() - world), 1.0f) << "the board was knocked away";
    ASSERT_GT(glm::length(body->angularVelocity()), 0.1f);
    board->transform().SetLocalScale({2, 2, 2});

    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    EXPECT_EQ(board->transform().localPosition(), kLocal);
    EXPECT_EQ(board->transform().localScale(), kScale);
    EXPECT_LT(AngleTo(board->transform().rotation(), kEuler), 1e-2f);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    EXPECT_FALSE(body->IsSleeping()) << "woken again";

    Run(0.5f);
    EXPECT_LT(glm::length(board->transform().position() - world), 1e-4f) << "it stays where it was put";
    EXPECT_LT(glm::length(body->position() - world), 1e-4f) << "the physics has it there too";
    EXPECT_LT(AngleTo(body->rotation(), kEuler), 1e-2f);
}

TEST_F(BoardResetTest, ABoardWithoutABodyIsStillPutBack) {
    GameObject* go = GameObject::Create("Board");
    go->transform().SetLocalPosition(kLocal);
    auto* board = go->AddComponent<BoardReset>();
    go->transform().SetLocalPosition({9, 9, 9});
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    EXPECT_EQ(go->transform().localPosition(), kLocal);
    EXPECT_FALSE(board->rigidbody);
}

}  // namespace
}  // namespace game::test
