#include "game/framework/Message.h"

#include "engine/core/Trace.h"
#include "game/framework/ListenerTable.h"

namespace game {
namespace {

ListenerTable& Table() {
    static ListenerTable table;
    return table;
}

// The ranking and progress messages go out every physics step; the trace keeps them
// apart so that a default trace stays readable.
bool IsPerStep(MsgType type) { return type == MsgType::UPDATE_RANKING || type == MsgType::UPDATE_PROGRESS_BAR; }

}  // namespace

void Message::AddListener(MsgType type, const Listener& listener) { Table().Append(EventKey::Of(type), listener); }

Subscription Message::Subscribe(MsgType type, const Listener& listener) {
    AddListener(type, listener);
    return Subscription(Table(), EventKey::Of(type), listener);
}

void Message::RemoveListener(MsgType type, const Listener& listener) {
    Table().RemoveLast(EventKey::Of(type), listener);
}

void Message::Send(MsgType type, const Payload& param) {
    const std::string_view kind = IsPerStep(type) ? "msg_all" : "msg";
    // Fields are only built when someone reads them: the usual send allocates nothing.
    if (engine::Trace::Wants(kind)) {
        engine::TraceFields fields;
        fields["type"] = MsgTypeName(type);
        fields["payload"] = param.ToJson();
        engine::Trace::Emit(kind, fields);
    }
    Table().Dispatch(EventKey::Of(type), param);
}

std::size_t Message::ListenerCount(MsgType type) { return Table().Count(EventKey::Of(type)); }

void Message::Reset() { Table().Clear(); }

}  // namespace game
