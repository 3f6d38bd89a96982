/*
 * Runs the behaviours' callbacks phase by phase and removes destroyed objects in two steps.
 * Register puts a behaviour on the lists the phase loops walk, and RunStarts must have called its
 * Start before the update loops will call it. Destroy marks an object and queues it; Flush later
 * runs the destroy callbacks, purges the behaviour lists and frees the memory, in that order.
 * Queue entries share the object's life record, so its flags can still be read once the object is
 * gone.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Slack for comparing accumulated frame times with a due time given as a float (seconds).
constexpr double kTimeSlack = 1e-6;

}  // namespace

void World::Register(Behaviour& behaviour) {
    if (behaviour.registered_) return;
    behaviour.registered_ = true;
    behaviours_.push_back(&behaviour);
    if (behaviour.usesFrameCallbacks_) ticking_.push_back(&behaviour);
    starting_.push_back(&behaviour);
    startsPending_ = true;
}

void World::RunStarts() {
    // Behaviours wait here only while disabled or inactive; one can start only after it has
    // been registered or enabled since the last pass.
    if (!startsPending_) return;
    // Cleared before the loop, so that a Start which registers or enables a behaviour sets it
    // again and the next pass looks at the list.
    startsPending_ = false;
    const std::size_t n = starting_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = starting_[i];
        if (b->destroyed() || b->started_) continue;  // dropped
        if (!b->isActiveAndEnabled()) {
            starting_[kept++] = b;  // waits until it is enabled and active
            continue;
        }
        b->started_ = true;
        b->Start();  // may append to starting_ (new behaviours start in a later pass)
    }
    // Slots kept to n-1 are leftovers of the compaction; entries from n on were appended by Start
    // calls and must stay. With n = 4, kept = 1 and two appended, slots 1 to 3 go and three
    // entries remain.
    starting_.erase(starting_.begin() + static_cast<std::ptrdiff_t>(kept),
                    starting_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::RunFixedUpdate() {
    const std::size_t n = ticking_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = ticking_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    }
}

void World::RunUpdate() {
    const std::size_t n = ticking_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = ticking_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->Update();
    }
}

void World::RunLateUpdate() {
    const std::size_t n = ticking_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = ticking_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }
}

void World::DeliverPause(bool paused) {
    // Walks behaviours_ rather than ticking_ and does not ask for started_, so behaviours without
    // frame callbacks, and ones whose Start is still to come, are told too.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (behaviours_[i]->isActiveAndEnabled()) behaviours_[i]->OnApplicationPause(paused);
    }
}

void World::DeliverFocus(bool focused) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (behaviours_[i]->isActiveAndEnabled()) behaviours_[i]->OnApplicationFocus(focused);
    }
}

void World::DeliverQuit() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (behaviours_[i]->isActiveAndEnabled()) behaviours_[i]->OnApplicationQuit();
    }
}

// Queues one entry per game object, parent before children. Components are flagged but get no
// entry, since Flush reaches them through their game object.
void World::MarkTree(GameObject& object) {
    ++destroyMarks_;
    object.life()->destroyed = true;
    for (const auto& c : object.components_) c->life()->destroyed = true;
    pending_.push_back({&object, object.life()});
    for (const auto& child : object.transform_.children_) MarkTree(*child);
}

void World::Destroy(Object& object, float delaySeconds, double now) {
    if (object.destroyed()) return;
    if (dynamic_cast<Transform*>(&object)) {
        Log::Assert(false, "Destroy: a Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    // A delayed object is not marked yet, so it may be destroyed sooner or queued twice;
    // ProcessDelayed drops entries whose object is already marked. A negative delay acts like 0.
    if (delaySeconds > 0.0f) {
        delayed_.push_back({&object, object.life(), now + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkTree(*go);
    } else {
        ++destroyMarks_;
        object.life()->destroyed = true;
        pending_.push_back({&object, object.life()});
    }
}

void World::ProcessDelayed(double now) {
    if (delayed_.empty()) return;
    // Destroy may not add delayed entries (delay 0 here), so the list is stable.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        Delayed d = delayed_[i];
        if (d.life->destroyed) continue;
        // A delay of 0.1f widens to about 0.1000000015, so from now = 10.0 the due time lies just
        // past 10.1; the slack lets the frame at 10.1 count as due instead of the one after.
        if (now + kTimeSlack >= d.due) {
            Destroy(*d.object, 0.0f, now);
        } else {
            delayed_[kept++] = std::move(d);
        }
    }
    delayed_.resize(kept);
}

void World::Flush() {
    // Callbacks of one batch may destroy more; those form the next batch. The bound only
    // guards against an OnDestroy that keeps creating and destroying objects.
    for (int round = 0; round < 64 && !pending_.empty(); ++round) {
        // batch_ is empty here, so pending_ comes out empty and takes what the callbacks destroy,
        // while the batch being walked stays unchanged.
        batch_.swap(pending_);
        // 1. OnDisable / OnDestroy, while everything in the batch is still in memory.
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            const Entry& e = batch_[i];
            if (e.life->freed) continue;
            if (auto* go = dynamic_cast<GameObject*>(e.object)) {
                for (std::size_t c = 0; c < go->components_.size(); ++c) {
                    if (Behaviour* b = go->components_[c]->AsBehaviour()) b->RunDestroyCallbacks();
                }
            } else if (Behaviour* b = static_cast<Component*>(e.object)->AsBehaviour()) {
                b->RunDestroyCallbacks();
            }
        }
        // 2. Forget every destroyed behaviour before any memory goes.
        std::erase_if(behaviours_, [](const Behaviour* b) { return b->destroyed(); });
        std::erase_if(ticking_, [](const Behaviour* b) { return b->destroyed(); });
        std::erase_if(starting_, [](const Behaviour* b) { return b->destroyed(); });
        // 3. Free: detach from the owner (parent, scene or game object).
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            const Entry& e = batch_[i];
            // A child queued after its parent may have gone with it, and an object can be queued
            // twice when its parent was destroyed later; e.object must not be touched then.
            if (e.life->freed) continue;
            if (auto* go = dynamic_cast<GameObject*>(e.object)) {
                auto* list = go->transform_.OwnerList();
                if (!list) continue;  // a detached object belongs to whoever made it
                auto it = std::find_if(list->begin(), list->end(), [go](const auto& p) { return p.get() == go; });
                if (it == list->end()) continue;
                // Taken out of the list before it is deleted, so that destructors find the list
                // without it.
                std::unique_ptr<GameObject> doomed = std::move(*it);
                list->erase(it);
                doomed.reset();
            } else {
                auto* component = static_cast<Component*>(e.object);
                auto& list = component->gameObject().components_;
                auto it = std::find_if(list.begin(), list.end(),
                                       [component](const auto& p) { return p.get() == component; });
                if (it == list.end()) continue;
                std::unique_ptr<Component> doomed = std::move(*it);
                list.erase(it);
                // The count lives on the game object, which stays, so it must drop by one here.
                // The owner is reached through the component, hence before the reset.
                if (Behaviour* b = doomed->AsBehaviour(); b && b->usesContactCallbacks_) {
                    --component->gameObject().contactListeners_;
                }
                doomed.reset();
            }
        }
        batch_.clear();
    }
    if (!pending_.empty()) {
        Log::Errorf("World: OnDestroy callbacks kept destroying objects for 64 rounds; {} removals wait for the "
                    "next frame", pending_.size());
    }
}

std::vector<Behaviour*>& World::BorrowScratch() {
    // A deque, because emplace_back leaves references to its existing elements valid, and an outer
    // walk still holds its list.
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
    std::vector<Behaviour*>& list = scratch_[scratchDepth_++];
    list.clear();
    return list;
}

void World::ReleaseScratch() {
    if (scratchDepth_ > 0) scratch_[--scratchDepth_].clear();
}

ScratchList::ScratchList() {
    if (Engine* engine = Engine::Current()) {
        world_ = &engine->world();
        list_ = &world_->BorrowScratch();
    } else {
        list_ = &own_;
    }
}

ScratchList::~ScratchList() {
    if (world_) world_->ReleaseScratch();
}

}  // namespace engine
