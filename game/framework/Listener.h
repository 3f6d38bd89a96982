#pragma once
// A listener of the bus or of a model: a handler taking the event's payload (or nothing),
// identified by (receiving object, handler). Build one with Listener::Of(this, &X::OnY).
#include "game/framework/Delegate.h"
#include "game/framework/Payload.h"

namespace game {

using Listener = Delegate<const Payload&>;

}  // namespace game
