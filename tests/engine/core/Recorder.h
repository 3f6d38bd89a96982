#pragma once
// Test helpers: a behaviour that writes each callback it receives ("Name.Update") into a
// journal, with optional hooks that run right after a callback is recorded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// The journal so far, cleared.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
}

class Recorder : public Behaviour {
public:
    // Callback name -> what to do after recording it.
    std::map<std::string, std::function<void(Recorder&)>> hooks;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& what) {
        Journal().push_back(gameObject().name() + "." + what);
        auto it = hooks.find(what);
        if (it != hooks.end()) {
            auto hook = it->second;  // the hook may replace itself
            hook(*this);
        }
    }
};

// Another behaviour type, for component lookups.
class Marker : public Behaviour {
public:
    int value = 0;
};

// A fresh engine for every test; a frame of 0.02 s is exactly one fixed step.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { Journal().clear(); }
    ~EngineTest() override { Journal().clear(); }

    static constexpr double kStep = 0.02;

    void Frames(int n, double dt = kStep) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    // A root object in the active scene with a Recorder that has been created inactive,
    // so hooks can be set before its Awake; activate it with SetActive(true).
    Recorder* MakeDormant(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        return go->AddComponent<Recorder>();
    }

    Recorder* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Recorder>();
    }

    Engine engine;
};

}  // namespace engine::test
