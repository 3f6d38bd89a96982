#pragma once
// UI events: the context a handler receives and the listener list each object carries.
// Dispatch is safe against handlers that add or remove listeners, or dispose objects,
// while it runs: a listener added during a dispatch is first called by the next one, a
// removed one is not called again, and an object disposed by a handler is detached at
// once and freed when the outermost dispatch returns (see DispatchScope).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class GObject;

enum class EventType {
    Click,
    TouchBegin,
    TouchEnd,
    RollOver,
    RollOut,
    Changed,       // a controller's page, a list's selection
    ClickItem,     // a list item was clicked; data is the item
    SizeChanged,
    PositionChanged,
};

struct EventContext {
    EventType type = EventType::Click;
    GObject* sender = nullptr;     // object whose listener is being called now
    GObject* initiator = nullptr;  // object the event started on (the one hit by the pointer)
    Vec2 position{};               // pointer position in UI root coordinates
    GObject* data = nullptr;       // ClickItem: the item clicked
    bool bubbles = false;

    // Stops the event after the current object's listeners (parents are not called).
    void StopPropagation() { stopped = true; }
    bool isPropagationStopped() const { return stopped; }

    bool stopped = false;
};

using EventCallback = std::function<void(EventContext&)>;
using EventCallback0 = std::function<void()>;

// The listeners of one event of one object ("onClick"). Owned by the object.
class EventListener {
public:
    EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    // Returns an id for Remove. The no-argument form suits handlers that need no context.
    int Add(EventCallback callback);
    int Add(EventCallback0 callback);
    // Clears the list, then adds.
    int Set(EventCallback callback);
    int Set(EventCallback0 callback);
    void Remove(int id);
    void Clear();
    bool isEmpty() const;

    // Calls every listener present when the call began. `alive` is the owner's life token:
    // once it expires (the owner was disposed by a handler) nothing more is called.
    void Call(EventContext& context, const std::weak_ptr<void>& alive);

private:
    struct Entry {
        int id;
        EventCallback callback;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;         // nested Calls in progress
    bool removed_ = false;  // entries were cleared during a call; compact afterwards
};

// Marks a stretch of code that calls user handlers. While any scope is open, disposed
// objects are parked instead of freed; they are freed when the last scope closes.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    static bool active();
    // Frees `object` now, or when the outermost scope closes.
    static void Release(std::unique_ptr<GObject> object);
};

}  // namespace engine::ui
