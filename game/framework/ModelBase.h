#pragma once
// Base of the game's data models: each model has its own small listener table, so views
// can watch one model (the coin balance, say) without hearing every global event.
// Unlike the bus, a listener is registered at most once per event: adding it again
// moves it to the end. GameModelBase adds the guide-level flag used by the level model.
#include <cstddef>
#include <type_traits>

#include "game/framework/EventKey.h"
#include "game/framework/Listener.h"
#include "game/framework/ListenerTable.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace game {

class ModelBase {
public:
    ModelBase() = default;
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;
    virtual ~ModelBase() = default;

    // Removes an equal listener already registered for `modelEvent`, then appends.
    template <class E>
        requires std::is_enum_v<E>
    void AddListener(E modelEvent, const Listener& listener) {
        _list.AppendUnique(EventKey::Of(modelEvent), listener);
    }
    // AddListener, with a handle that removes the registration when it is destroyed or reset.
    template <class E>
        requires std::is_enum_v<E>
    [[nodiscard]] Subscription Subscribe(E modelEvent, const Listener& listener) {
        AddListener(modelEvent, listener);
        return Subscription(_list, EventKey::Of(modelEvent), listener);
    }
    // Removes the last registration equal to `listener`, if any.
    template <class E>
        requires std::is_enum_v<E>
    void RemoveListener(E modelEvent, const Listener& listener) {
        _list.RemoveLast(EventKey::Of(modelEvent), listener);
    }
    // Calls the listeners of `modelEvent` in order, from a snapshot as the bus does.
    template <class E>
        requires std::is_enum_v<E>
    void SendEvent(E modelEvent, const Payload& param = {}) const {
        _list.Dispatch(EventKey::Of(modelEvent), param);
    }
    template <class E>
        requires std::is_enum_v<E>
    std::size_t ListenerCount(E modelEvent) const {
        return _list.Count(EventKey::Of(modelEvent));
    }

    // Empties the table.
    void ClearAllEventListener() { _list.Clear(); }
    virtual void Dispose() { ClearAllEventListener(); }

protected:
    ListenerTable _list;  // this model's listeners by event
};

class GameModelBase : public ModelBase {
public:
    bool isGuideLevel = false;  // true while the tutorial level is being played
};

}  // namespace game
