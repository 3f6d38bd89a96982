// Cost of one physics step in a race-sized world: 4 wheels rolling down 4 lanes of 40 track
// pieces (road, two kerbs and a trigger plate each: 640 static colliders), and 10 walls of
// 12 loose cubes at the finish, measured with the cubes tumbling and with them asleep.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kLanes = 4;
constexpr int kPieces = 40;
constexpr float kPieceLength = 10.0f;  // metres
constexpr float kLaneWidth = 4.0f;

// Adds a child with a box collider, centred at position in the parent's space. The parent's layer
// is copied at this moment, so it must be set before the call.
void AddBox(Transform& parent, const glm::vec3& position, const glm::vec3& size, bool trigger) {
    GameObject* go = GameObject::Create("Part", &parent);
    go->SetLayer(parent.gameObject().layer());
    go->transform().SetLocalPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
}

// The world and its bodies, ready to step once constructed. The engine takes ownership of the
// physics world, so physics is only a borrowed pointer, as are the entries of wheels and cubes.
struct RaceWorld {
    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody*> wheels;
    std::vector<Rigidbody*> cubes;

    RaceWorld() {
        auto world = std::make_unique<PhysicsWorld>();
        LayerMatrix layers;
        // Layers 9 to 12 belong to the lanes, and each is cut off from the other layers from 1 up,
        // the other lanes included. Layer 0 is not visited, so its pairs keep the matrix's
        // defaults.
        for (int lane = 9; lane <= 12; ++lane) {
            for (int other = 1; other < LayerMatrix::kLayers; ++other) {
                if (other != lane) layers.SetCollides(lane, other, false);
            }
        }
        world->SetLayers(layers);
        // Taken before the move below, which leaves world empty.
        physics = world.get();
        engine.SetPhysics(std::move(world));
        for (int lane = 0; lane < kLanes; ++lane) {
            const float x = float(lane) * kLaneWidth;
            for (int piece = 0; piece < kPieces; ++piece) {
                GameObject* root = GameObject::Create("Piece");
                root->SetLayer(9 + lane);
                root->transform().SetPosition({x, 0, float(piece) * kPieceLength});
                // The box is 1 high and centred at -0.5, which puts the road surface at y = 0. It
                // reaches 1.8 to either side, while the kerbs begin at 1.9. Kerbs of neighbouring
                // lanes share the same place (x = 2 for lanes 0 and 1) but differ in layer.
                AddBox(root->transform(), {0, -0.5f, 0}, {kLaneWidth - 0.4f, 1, kPieceLength}, false);
                AddBox(root->transform(), {-kLaneWidth * 0.5f, 0.25f, 0}, {0.2f, 0.5f, kPieceLength}, false);
                AddBox(root->transform(), {kLaneWidth * 0.5f, 0.25f, 0}, {0.2f, 0.5f, kPieceLength}, false);
                AddBox(root->transform(), {0, 0.5f, 2}, {2, 1, 1}, true);
            }
            GameObject* wheel = GameObject::Create("Wheel");
            wheel->SetLayer(9 + lane);
            // With a radius of 0.48 the wheel starts 0.02 above the road, not overlapping it.
            wheel->transform().SetPosition({x, 0.5f, 1});
            wheel->AddComponent<SphereCollider>()->radius = 0.48f;
            wheels.push_back(wheel->AddComponent<Rigidbody>());
        }
        // The finish area: a floor and ten walls of 3 x 4 cubes on the Default layer.
        GameObject* finish = GameObject::Create("Finish");
        finish->transform().SetPosition({6, 0, kPieces * kPieceLength + 20});
        AddBox(finish->transform(), {0, -0.5f, 0}, {40, 1, 40}, false);
        for (int wall = 0; wall < 10; ++wall) {
            for (int i = 0; i < 12; ++i) {
                GameObject* cube = GameObject::Create("Cube");
                // Integer division and remainder lay out the grid: five walls 6 apart in each of
                // two rows, each wall 3 cubes wide and 4 high. Wall 7, cube 5 gives x = -12 + 12 +
                // 1 = 1, height 0.25 + 0.5 = 0.75 and z = 400 + 10 + 15 = 425.
                const float cx = -12.0f + float(wall % 5) * 6.0f + float(i % 3) * 0.5f;
                const float cz = kPieces * kPieceLength + 10.0f + float(wall / 5) * 15.0f;
                cube->transform().SetPosition({cx, 0.25f + float(i / 3) * 0.5f, cz});
                cube->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
                cubes.push_back(cube->AddComponent<Rigidbody>());
            }
        }
        // One step during construction keeps any first-step setup out of the timed loops.
        physics->Step(0.02f);
    }

    // Knocks the walls over, as a wheel breaking through them does.
    void BreakWalls() {
        for (std::size_t i = 0; i < cubes.size(); ++i) {
            cubes[i]->WakeUp();
            // The index varies the push so that a wall does not move as one block: cube 4 gets (2,
            // 3, 7), cube 5 gets (-2, 3, 8).
            cubes[i]->AddForce({float(i % 5) - 2.0f, 3.0f, 6.0f + float(i % 3)}, ForceMode::VelocityChange);
        }
    }

    void DriveWheels() {
        for (Rigidbody* w : wheels) {
            // Past z = 380 a wheel goes back to the start of its lane, so it stays on the track
            // for any number of steps and away from the cubes, which begin at z = 410.
            if (w->position().z > (kPieces - 2) * kPieceLength) {
                w->transform().SetPosition({w->position().x, 0.5f, 1});
            }
            // The push stops at 15, so the speed levels off instead of growing with the length of
            // the run.
            if (w->velocity().z < 15.0f) w->AddForce({0, 0, 30});
        }
    }
};

void BM_StepCubesAwake(benchmark::State& state) {
    RaceWorld race;
    race.BreakWalls();
    int steps = 0;
    for (auto _ : state) {
        // Every 40 steps, 0.8 simulated seconds, the cubes are knocked again to keep them
        // tumbling. The timer is paused so that the knock itself is not counted.
        if (++steps % 40 == 0) {
            state.PauseTiming();
            race.BreakWalls();
            state.ResumeTiming();
        }
        race.DriveWheels();
        race.physics->Step(0.02f);
    }
}

void BM_StepCubesAsleep(benchmark::State& state) {
    RaceWorld race;
    race.BreakWalls();
    // Gives the cubes up to 60 simulated seconds to fall asleep and ends early once all do. If
    // some still move, the benchmark runs anyway, and cubesAwake shows how far the figure can be
    // trusted as the sleeping case.
    for (int i = 0; i < 3000; ++i) {
        race.physics->Step(0.02f);
        bool allAsleep = true;
        for (Rigidbody* c : race.cubes) allAsleep = allAsleep && c->IsSleeping();
        if (allAsleep) break;
    }
    int awake = 0;
    for (Rigidbody* c : race.cubes) awake += c->IsSleeping() ? 0 : 1;
    state.counters["cubesAwake"] = awake;
    for (auto _ : state) {
        race.DriveWheels();
        race.physics->Step(0.02f);
    }
}

BENCHMARK(BM_StepCubesAwake)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepCubesAsleep)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
