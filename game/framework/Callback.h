#pragma once
// A timer callback without arguments, identified by (receiving object, handler) like a
// listener: Callback::Of(this, &X::OnTick), or a free function.
#include "game/framework/Delegate.h"

namespace game {

using Callback = Delegate<>;

}  // namespace game
