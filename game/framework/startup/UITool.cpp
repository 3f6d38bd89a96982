/*
 * Reads UI packages one tick after they are asked for and calls back everyone who waited. The
 * public overloads all end in Request, which answers at once for an added package, joins a load
 * under way, or opens a new entry and hands Add to NextTick. Add takes that entry off the loading
 * list, reads the package and runs the waiting callbacks. A name thus moves from the loading list
 * to the added list, or to neither when the read fails. Nothing here locks the static lists, so
 * calls have to come from one thread.
 */
#include "game/framework/startup/UITool.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/WindowResource.h"
#include "game/framework/startup/NextTick.h"

namespace game {
namespace {

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void UITool::LoadUIPackage(std::string_view packageName, const Callback& onComplete, bool needDisposeWhenRestart,
                           std::string_view dirOffset) {
    Request(packageName, Waiting{onComplete, {}}, needDisposeWhenRestart, dirOffset);
}

void UITool::LoadUIPackage(std::string_view packageName, std::function<void()> onComplete, bool needDisposeWhenRestart,
                           std::string_view dirOffset) {
    Request(packageName, Waiting{{}, std::move(onComplete)}, needDisposeWhenRestart, dirOffset);
}

void UITool::LoadUIPackage(std::string_view packageName, bool needDisposeWhenRestart) {
    Request(packageName, Waiting{}, needDisposeWhenRestart, {});
}

// For a package already added, the callbacks run inside this call, before it returns; otherwise
// they run from Add on a later tick. Callers have to cope with both.
void UITool::Request(std::string_view packageName, Waiting waiting, bool needDisposeWhenRestart,
                     std::string_view dirOffset) {
    // Recorded ahead of the early returns, so a request for a package already added or loading can
    // still make it persistent. A later request with true does not take the mark back; only Reset
    // does.
    if (!needDisposeWhenRestart && !Contains(_lstPackPersistence, packageName)) {
        _lstPackPersistence.emplace_back(packageName);
    }
    if (Contains(_lstPackAdded, packageName)) {
        if (waiting.delegate) waiting.delegate();
        if (waiting.plain) waiting.plain();
        return;
    }
    auto loading = std::find_if(_dicLoadingCallBack.begin(), _dicLoadingCallBack.end(),
                                [&](const Loading& l) { return l.packageName == packageName; });
    if (loading != _dicLoadingCallBack.end()) {
        // Two requests with the same Callback leave one waiter. Plain functions cannot be
        // compared, so each of them is queued, even for the same package.
        const bool already = waiting.delegate && std::any_of(loading->callbacks.begin(), loading->callbacks.end(),
                                                             [&](const Waiting& w) { return w.delegate == waiting.delegate; });
        if (!already) loading->callbacks.push_back(std::move(waiting));
        return;
    }
    // The entry must exist before the tick comes: later requests join it and Add looks it up. The
    // first request also fixes the path, as the dirOffset of a joining one is not looked at.
    Loading fresh{std::string(packageName), {}};
    fresh.callbacks.push_back(std::move(waiting));
    _dicLoadingCallBack.push_back(std::move(fresh));
    std::string path = std::string(UI_DIR) + std::string(dirOffset) + std::string(packageName);
    // The lambda owns its strings because packageName is a view that may be gone by the next tick.
    // "Lobby" with dirOffset "Sub/" gives the path "UI/Sub/Lobby".
    NextTick::Run([name = std::string(packageName), path = std::move(path)] { Add(name, path); });
}

void UITool::Add(const std::string& packageName, const std::string& path) {
    auto loading = std::find_if(_dicLoadingCallBack.begin(), _dicLoadingCallBack.end(),
                                [&](const Loading& l) { return l.packageName == packageName; });
    if (loading == _dicLoadingCallBack.end()) return;  // forgotten meanwhile (a reset)
    // The callbacks are moved out and the entry erased before any of them runs: a callback may
    // call LoadUIPackage, which can grow the vector and invalidate `loading`. After a failed read,
    // such a call starts a new load instead of joining a finished one.
    std::vector<Waiting> callbacks = std::move(loading->callbacks);
    _dicLoadingCallBack.erase(loading);
    if (engine::ui::UIPackage::AddPackage(path)) {
        if (!Contains(_lstPackAdded, packageName)) _lstPackAdded.push_back(packageName);
    } else {
        engine::Log::Errorf("@UITool UI package \"{}\" could not be loaded from \"{}\"; its windows show without content",
                            packageName, path);
    }
    for (Waiting& w : callbacks) {
        if (w.delegate) w.delegate();
        if (w.plain) w.plain();
    }
}

// Walks the added list only, so loads still waiting for their tick go on. Persistent names keep
// their order.
void UITool::RemoveAllPackage() {
    std::vector<std::string> kept;
    for (std::string& name : _lstPackAdded) {
        if (Contains(_lstPackPersistence, name)) {
            kept.push_back(std::move(name));
        } else {
            engine::ui::UIPackage::RemovePackage(name);
        }
    }
    _lstPackAdded = std::move(kept);
}

bool UITool::IsLoaded(std::string_view packageName) { return Contains(_lstPackAdded, packageName); }

bool UITool::IsLoading(std::string_view packageName) {
    return std::any_of(_dicLoadingCallBack.begin(), _dicLoadingCallBack.end(),
                       [&](const Loading& l) { return l.packageName == packageName; });
}

void UITool::InstallWindowLoader() {
    WindowResource::SetPackageLoader([](const std::string& packageName, const BinderType& binder,
                                        std::function<void()> done) {
        // As the default loader does: the package's typed classes are bound as it arrives.
        LoadUIPackage(
            packageName,
            [binder, done = std::move(done)] {
                // Binding comes first, so that whatever done builds finds the typed classes bound.
                // Both captures are copies, since this may run a tick after the loader returned.
                if (binder.bindAll) binder.bindAll();
                if (done) done();
            },
            true);
    });
}

void UITool::Reset() {
    _lstPackAdded.clear();
    _lstPackPersistence.clear();
    _dicLoadingCallBack.clear();
}

}  // namespace game
