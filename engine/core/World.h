#pragma once
// World: the engine's lists of live behaviours (in creation order) and of objects waiting
// to be removed, and the per-phase callback loops over them. Engine-internal: game code
// goes through GameObject, Behaviour and Object.
//
// Lists are walked by index up to their length at the start of a phase, so behaviours
// added during a phase are not called until a later phase; entries are only removed at
// the end of the frame (Flush), so nothing walked can be freed mid-phase. The per-frame
// phases walk only the behaviours that use frame callbacks (the engine's colliders and
// bodies do not), in the same creation order.
#include <cstddef>
#include <cstdint>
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
    // A registered behaviour that has not started became enabled and active: the next
    // RunStarts looks at the waiting list again (until then nothing on it can start).
    void NoteStartable() { startsPending_ = true; }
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
    // Goes up each time objects or components are marked destroyed, so that a system can
    // tell cheaply whether anything it holds may have been destroyed since it last looked.
    std::uint64_t destroyMarks() const { return destroyMarks_; }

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
    std::vector<Behaviour*> ticking_;   // those of behaviours_ that use frame callbacks
    std::vector<Behaviour*> starting_;
    bool startsPending_ = false;        // starting_ may hold a behaviour that can start now
    std::uint64_t destroyMarks_ = 0;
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
