/*
 * Stands between the game and the SdkBackend in use: calls go down to the backend, most of them
 * traced on the way, and events come back up to subscribers. AttachBackend gives the backend a
 * sink that ends in Deliver, which traces the event, updates the sign-in state and then runs the
 * matching handlers. The layer also filters analytics events against the ignore list.
 * SetDispatcher must come before Start, since it is what attaches the backend.
 */
#include "game/services/ThirdSDK.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/services/LocalSdk.h"

namespace game {
namespace {

std::unique_ptr<ThirdSDK>& Slot() {
    static std::unique_ptr<ThirdSDK> instance;
    return instance;
}

constexpr std::string_view kTraceKind = "sdk";

// Writes {"op": name, ...fields} when the trace wants it; `fill` adds the arguments.
template <class Fill>
void TraceCall(std::string_view name, Fill&& fill) {
    // Checked first, so that an unwanted trace costs no field building and `fill` is not run.
    // `fill` must therefore have no effect the caller relies on.
    if (!engine::Trace::Wants(kTraceKind)) return;
    engine::TraceFields fields;
    fields["op"] = name;
    fill(fields);
    engine::Trace::Emit(kTraceKind, fields);
}

void TraceCall(std::string_view name) {
    TraceCall(name, [](engine::TraceFields&) {});
}

}  // namespace

ThirdSDK& ThirdSDK::inst() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ThirdSDK>();
    return *slot;
}

// Null when no instance has been made; unlike inst() it never creates one, which suits teardown
// code.
ThirdSDK* ThirdSDK::existing() { return Slot().get(); }

void ThirdSDK::ResetInstance() { Slot().reset(); }

// backend_ is filled from the start, so the forwarding methods call it without a null check. self_
// holds a pointer to this object for the event sink to watch.
ThirdSDK::ThirdSDK() : backend_(std::make_unique<LocalSdk>()), self_(std::make_shared<ThirdSDK*>(this)) {}

// The backend goes first: its threads stop before anything they answer to is gone.
ThirdSDK::~ThirdSDK() { backend_.reset(); }

// Null selects the local services again. Only the attachment is repeated for the new backend;
// earlier configuration and Start calls are not, so choose the backend before ThirdInit::Init.
void ThirdSDK::SetBackend(std::unique_ptr<SdkBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<LocalSdk>();
    if (dispatcher_) AttachBackend();
}

void ThirdSDK::SetDispatcher(std::shared_ptr<engine::MainThreadDispatcher> dispatcher) {
    dispatcher_ = std::move(dispatcher);
    AttachBackend();
}

void ThirdSDK::AttachBackend() {
    // The sink holds a weak pointer because an event may still be queued in the dispatcher when
    // this object is destroyed; lock() then fails and the event is dropped.
    std::weak_ptr<ThirdSDK*> self = self_;
    backend_->Attach(dispatcher_, [self](const SdkEvent& event) {
        if (auto alive = self.lock()) (*alive)->Deliver(event);
    });
}

int ThirdSDK::Subscribe(SdkEventKind kind, Handler handler) {
    // Ids count up and are not reused, so a stale id can't remove a later subscriber.
    const int id = nextId_++;
    subscribers_.push_back({id, kind, std::move(handler)});
    return id;
}

void ThirdSDK::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void ThirdSDK::Deliver(const SdkEvent& event) {
    if (engine::Trace::Wants(kTraceKind)) engine::Trace::Emit(kTraceKind, SdkEventFields(event));
    // Updated before the handlers run, so that they already see the new sign-in state.
    if (event.kind == SdkEventKind::SignInState) {
        signedIn_ = event.ok;
        signingIn_ = false;
    }
    // By id, from a copy of the ids: a handler may subscribe or unsubscribe others.
    std::vector<int> ids;
    for (const Subscriber& s : subscribers_) {
        if (s.kind == event.kind) ids.push_back(s.id);
    }
    // Each id is looked up again just before its call. With ids 3 and 5 collected, if handler 3
    // unsubscribes 5, the search for 5 fails and it is skipped. A handler added during delivery is
    // not in `ids` and first hears the next event.
    for (const int id : ids) {
        auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [id](const Subscriber& s) { return s.id == id; });
        if (it == subscribers_.end()) continue;
        // A Subscribe inside the handler may also reallocate subscribers_ and invalidate `it`; the
        // copy does not depend on either.
        Handler handler = it->handler;  // the handler may unsubscribe itself
        handler(event);
    }
}

void ThirdSDK::ConfigureAnalytics(std::string_view appId) {
    TraceCall("ConfigureAnalytics", [&](engine::TraceFields& f) { f["app_id"] = appId; });
    backend_->ConfigureAnalytics(appId);
}

void ThirdSDK::ConfigureAttribution(std::string_view appId, bool firstStart) {
    TraceCall("ConfigureAttribution", [&](engine::TraceFields& f) {
        f["app_id"] = appId;
        f["first_start"] = firstStart;
    });
    backend_->ConfigureAttribution(appId, firstStart);
}

void ThirdSDK::InitLocalNotification() {
    TraceCall("InitLocalNotification");
    backend_->InitLocalNotification();
}

void ThirdSDK::Start(engine::GameObject* host) {
    // A null host is allowed and traced as an empty name; the backend is not given the host.
    TraceCall("Start", [&](engine::TraceFields& f) { f["host"] = host ? host->name() : std::string(); });
    backend_->Start();
}

void ThirdSDK::OnAppActive() {
    TraceCall("OnAppActive");
    backend_->SetAppActive();
}

void ThirdSDK::RequestInstallReferrer() {
    TraceCall("RequestInstallReferrer");
    backend_->RequestInstallReferrer();
}

void ThirdSDK::RecordException(std::string_view name, std::string_view message, std::string_view stackTrace) {
    backend_->RecordException(name, message, stackTrace);
}

void ThirdSDK::ScheduleLocalNotification(int id, double delaySeconds, std::string_view title, std::string_view text) {
    TraceCall("ScheduleLocalNotification", [&](engine::TraceFields& f) {
        f["id"] = id;
        f["delay"] = delaySeconds;
        f["title"] = title;
        f["text"] = text;
    });
    backend_->ScheduleLocalNotification(
        {.id = id, .delaySeconds = delaySeconds, .title = std::string(title), .text = std::string(text)});
}

void ThirdSDK::FetchRemoteConfig(double cacheExpirationSeconds) {
    TraceCall("FetchRemoteConfig", [&](engine::TraceFields& f) { f["cache_seconds"] = cacheExpirationSeconds; });
    backend_->FetchRemoteConfig(cacheExpirationSeconds);
}

std::string ThirdSDK::GetCountryCode() {
    // The backend is asked before tracing, because the record contains its answer.
    std::string code = backend_->CountryCode();
    TraceCall("GetCountryCode", [&](engine::TraceFields& f) { f["answer"] = code; });
    return code;
}

// An ignored event still appears in the trace, marked "ignored", but does not reach the backend.
void ThirdSDK::SendAnalyticsEvent(std::string_view name, const nlohmann::ordered_json& params) {
    const bool ignored = IsIgnored(name);
    TraceCall("SendAnalyticsEvent", [&](engine::TraceFields& f) {
        f["name"] = name;
        f["params"] = params;
        if (ignored) f["ignored"] = true;
    });
    if (!ignored) backend_->SendAnalyticsEvent(name, params);
}

// Adds to the names already ignored and removes none: "a" followed by a call with "b" leaves both
// ignored. Empty pieces are skipped, but spaces are kept, so "a, b" adds "a" and " b".
void ThirdSDK::SetIgnoreEvent(std::string_view commaList) {
    TraceCall("SetIgnoreEvent", [&](engine::TraceFields& f) { f["events"] = commaList; });
    while (!commaList.empty()) {
        const auto comma = commaList.find(',');
        const std::string_view name = commaList.substr(0, comma);
        if (!name.empty()) ignored_.emplace(name);
        commaList = comma == std::string_view::npos ? std::string_view{} : commaList.substr(comma + 1);
    }
}

void ThirdSDK::SignIn() {
    TraceCall("SignIn");
    // Set before the backend is called, so that the SignInState event that clears it in Deliver
    // can't be overwritten afterwards.
    signingIn_ = true;
    backend_->SignIn();
}

// signedIn_ is left alone here; it changes when the backend's SignInState event is delivered.
void ThirdSDK::SignOut() {
    TraceCall("SignOut");
    backend_->SignOut();
}

void ThirdSDK::Invite(std::string_view text) {
    TraceCall("Invite", [&](engine::TraceFields& f) { f["text"] = text; });
    backend_->Invite(text);
}

bool ThirdSDK::IsIgnored(std::string_view name) const { return ignored_.find(name) != ignored_.end(); }

}  // namespace game
