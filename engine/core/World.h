#pragma once
// World: the engine's lists of live behaviours (in creation order) and of objects waiting
// to be removed, and the per-phase callback loops over them. Engine-internal: game code
// goes through GameObject, Behaviour and Object.
//
// Lists are walked by index up to their length at the start of a phase, so behaviours
// added during a phase are not called until a later phase; entries are only removed at
// the end of the frame (Flush), so nothing walked can be freed mid-phase.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;

class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Register(Behaviour& behaviour);

    // Start for every behaviour that is enabled and active and has not started yet.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void DeliverPause(bool paused);
    void DeliverFocus(bool focused);
    void DeliverQuit();

    // Object::Destroy: marks now (delay 0) or at `now + delay`.
    void Destroy(Object& object, float delaySeconds, double now);
    // Marks the objects whose delay has run out.
    void ProcessDelayed(double now);
    // Removes every marked object: OnDisable, OnDestroy, then frees it. Destroys done by
    // those callbacks are removed in the same call.
    void Flush();
    // Objects marked and not yet removed.
    bool pendingRemovals() const { return !pending_.empty(); }
    std::size_t behaviourCount() const { return behaviours_.size(); }

    // A cleared list to collect behaviours in while walking a hierarchy; nested walks get
    // their own. Release in reverse order of borrowing (ScratchList does).
    std::vector<Behaviour*>& BorrowScratch();
    void ReleaseScratch();

    // Teardown: delayed destroys that have not come due are dropped.
    void ForgetDelayed() { delayed_.clear(); }

private:
    struct Entry {
        Object* object;
        std::shared_ptr<ObjectLife> life;
    };
    struct Delayed {
        Object* object;
        std::shared_ptr<ObjectLife> life;
        double due;
    };

    void MarkTree(GameObject& object);

    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> starting_;
    std::vector<Entry> pending_;
    std::vector<Entry> batch_;
    std::vector<Delayed> delayed_;
    std::deque<std::vector<Behaviour*>> scratch_;
    std::size_t scratchDepth_ = 0;
};

// Borrows a scratch list from the current engine's World for one scope.
class ScratchList {
public:
    ScratchList();
    ~ScratchList();
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<Behaviour*>& list() { return *list_; }

private:
    World* world_ = nullptr;
    std::vector<Behaviour*>* list_ = nullptr;
    std::vector<Behaviour*> own_;  // when no engine is alive
};

}  // namespace engine
