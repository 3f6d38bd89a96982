/*
 * Translates between a fetch's outcome and the SDK event that carries it. MakeFetchEvent writes
 * the form that ReadFetchAnswer reads, so both use the same marker constants and have to change
 * together.
 */
#include "game/services/RemoteFetchAnswer.h"

namespace game {
namespace {

constexpr std::string_view kPending = "pending";
constexpr std::string_view kThrottledPrefix = "throttled:";

}  // namespace

RemoteFetchAnswer ReadFetchAnswer(const SdkEvent& event) {
    RemoteFetchAnswer answer;
    // On success the event's text is ignored; on failure its data is.
    if (event.ok) {
        answer.values = event.data;
        return answer;
    }
    const std::string_view text = event.text;
    if (text == kPending) {
        answer.status = RemoteFetchStatus::Pending;
    } else if (text.starts_with(kThrottledPrefix)) {
        answer.status = RemoteFetchStatus::Throttled;
        // Only the part after the prefix is kept: "throttled:1700003600" gives "1700003600".
        answer.detail = text.substr(kThrottledPrefix.size());
    } else {
        answer.status = RemoteFetchStatus::Failed;
        // A text without a known marker is taken as the problem itself, even when empty.
        answer.detail = text;
    }
    return answer;
}

SdkEvent MakeFetchEvent(const RemoteFetchAnswer& answer) {
    SdkEvent event;
    event.kind = SdkEventKind::RemoteConfigFetched;
    event.ok = answer.status == RemoteFetchStatus::Ok;
    switch (answer.status) {
        case RemoteFetchStatus::Ok: event.data = answer.values; break;
        case RemoteFetchStatus::Pending: event.text = kPending; break;
        case RemoteFetchStatus::Throttled: event.text = std::string(kThrottledPrefix) + answer.detail; break;
        case RemoteFetchStatus::Failed: event.text = answer.detail; break;
    }
    return event;
}

}  // namespace game
