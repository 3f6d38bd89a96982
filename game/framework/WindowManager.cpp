/*
 * Keeps window definitions by id, builds windows from them and tracks each instance until it is
 * closed. Open and Close first record the id as opening or closing, then start the show or hide;
 * the handlers they add to the window's onOpened and onClosed move the id on when the window
 * reports back. These three lists share one state object and serve only ids that are not
 * multiOpen. The UI root owns the windows, while the records here hold references that are checked
 * for null before use.
 */
#include "game/framework/WindowManager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/GObject.h"
#include "engine/ui/GRoot.h"
#include "game/framework/WindowExtend.h"

namespace game {

namespace {

struct Instance {
    std::string uuid;
    engine::ui::UIRef<WindowExtend> window;
};

// A hidden window keeps its id in opened, and a closing one stays there too until its onClosed
// handler runs, so the lists overlap.
struct State {
    std::map<WindowId, std::shared_ptr<const WindowInfo>> infos;  // _dicWindowInfo
    std::vector<WindowId> opening;                                // _lstOpeningWindow
    std::vector<WindowId> opened;                                 // _lstOpenedWindow
    std::vector<WindowId> closing;                                // _lstClosingWindow
    std::vector<Instance> instances;                              // _dicInstancedWindow
};

State& S() {
    static State state;
    return state;
}

bool Contains(const std::vector<WindowId>& list, WindowId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Keeps each id at most once in a list.
void AddTo(std::vector<WindowId>& list, WindowId id) {
    if (!Contains(list, id)) list.push_back(id);
}

void RemoveFrom(std::vector<WindowId>& list, WindowId id) { std::erase(list, id); }

void EraseInstance(const std::string& uuid) {
    std::erase_if(S().instances, [&uuid](const Instance& i) { return i.uuid == uuid; });
}

std::string Named(std::string_view text, WindowId id) {
    std::string s(text);
    s += WindowIdName(id);
    return s;
}

}  // namespace

void WindowManager::Register(WindowId windowId, std::string packageName, BinderType binderType, std::string uiType,
                             WindowClass windowType, bool multiOpen) {
    // The first definition wins, so living windows and later opens keep sharing the same one.
    if (S().infos.count(windowId)) {
        engine::Log::Warn(Named("@WindowManager registered ", windowId));
        return;
    }
    if (!windowType) {
        engine::Log::Assert(false, Named("WindowManager::Register: no window class given for ", windowId));
        return;
    }
    auto info = std::make_shared<WindowInfo>();
    info->windowId = windowId;
    info->packageName = std::move(packageName);
    info->binderType = std::move(binderType);
    info->skinType = std::move(uiType);
    info->windowType = std::move(windowType);
    info->multiOpen = multiOpen;
    S().infos.emplace(windowId, std::move(info));
}

std::shared_ptr<const WindowInfo> WindowManager::GetWindowInfo(WindowId windowId) {
    auto it = S().infos.find(windowId);
    if (it == S().infos.end()) {
        engine::Log::Warn(Named("@WindowManager unregister ", windowId));
        return nullptr;
    }
    return it->second;
}

// The map is sorted by id, so a class registered under several ids yields the lowest one.
std::shared_ptr<const WindowInfo> WindowManager::GetWindowInfo(std::type_index windowType) {
    for (auto& [id, info] : S().infos)
        if (info->windowType.type == windowType) return info;
    return nullptr;
}

WindowExtend* WindowManager::Open(WindowId windowId, std::vector<Payload> values) {
    return Open(windowId, OpenedCallback{}, std::move(values));
}

// There are two ways through: a single window that was only hidden is shown again with the new
// values, otherwise a new instance is built. For example, after Close(FINISH, true) the id is
// still in opened and its window is off stage, so Open(FINISH) reuses that instance; after
// Close(FINISH) it builds another.
WindowExtend* WindowManager::Open(WindowId windowId, OpenedCallback onOpened, std::vector<Payload> values) {
    std::shared_ptr<const WindowInfo> info = GetWindowInfo(windowId);
    if (!info) return nullptr;
    const bool multi = info->multiOpen;
    if (!multi) {
        if (IsOpening(windowId)) {
            engine::Log::Warn(Named("@WindowManager can't open opening window ", windowId));
            return nullptr;
        }
        // Tested before IsOpened because a closing id is normally still in opened and would
        // otherwise be taken for a reusable window.
        if (IsClosing(windowId)) {
            engine::Log::Warn(Named("@WindowManager can't open closing window ", windowId));
            return nullptr;
        }
        if (IsOpened(windowId)) {
            WindowExtend* window = GetWindow(windowId);
            if (window && !window->isShowing()) {
                engine::ui::UIRef<WindowExtend> ref(window);
                window->onOpened.Add([ref, windowId, onOpened] {
                    // The handlers serve one showing only; left in place, they would run again at
                    // the next reopen.
                    if (WindowExtend* w = ref.get()) w->onOpened.Clear();
                    RemoveFrom(S().opening, windowId);
                    if (onOpened) onOpened();
                });
                // Recorded before ReShow, since onOpened may fire during that call and its handler
                // must find the id to remove.
                AddTo(S().opening, windowId);
                window->openValues_ = values;
                window->ReShow(values);
                return window;
            }
            engine::Log::Warn(Named("@WindowManager window has added into stage ", windowId));
            return nullptr;
        }
    }

    std::unique_ptr<WindowExtend> created = info->windowType.create(values);
    if (!created) return nullptr;
    WindowExtend* window = created.get();
    window->Attach(info, std::move(values));
    // Recorded before the window is shown, so code that runs during the show can already look it
    // up.
    S().instances.push_back({window->uuid, engine::ui::UIRef<WindowExtend>(window)});
    engine::ui::UIRef<WindowExtend> ref(window);
    window->onOpened.Add([ref, windowId, multi, onOpened] {
        if (WindowExtend* w = ref.get()) w->onOpened.Clear();
        // Ids that are multiOpen enter none of the lists, so IsOpened, IsOpening and IsClosing are
        // false for them even with living instances.
        if (!multi) {
            RemoveFrom(S().opening, windowId);
            AddTo(S().opened, windowId);
        }
        if (onOpened) onOpened();
    });
    if (!multi) AddTo(S().opening, windowId);
    // Ownership passes to the UI root here; from now on the window is reached only through ref.
    engine::ui::GRoot::inst().ShowWindow(std::unique_ptr<engine::ui::Window>(std::move(created)));
    // Read back through the reference, so a window destroyed during the show comes back as null,
    // not as a dangling pointer.
    return ref.get();
}

void WindowManager::Close(WindowId windowId, bool onlyHideWhenClose) {
    // GetWindows returns copies of the uuids, so the loop is unaffected when a close erases
    // instance records.
    for (const std::string& uuid : GetWindows(windowId)) Close(std::string_view(uuid), onlyHideWhenClose);
}

void WindowManager::Close(std::string_view uuid, bool onlyHideWhenClose) {
    WindowExtend* window = GetWindow(uuid);
    if (!window || !window->windowInfo) return;
    const WindowId windowId = window->windowInfo->windowId;
    const bool multi = window->windowInfo->multiOpen;
    if (!multi) {
        if (IsOpening(windowId)) {
            engine::Log::Warn(Named("@WindowManager can't close opening window ", windowId));
            return;
        }
        if (IsClosing(windowId)) {
            engine::Log::Warn(Named("@WindowManager can't close closing window ", windowId));
            return;
        }
    }
    engine::ui::UIRef<WindowExtend> ref(window);
    // The handler can run after the caller's string is gone, so it needs its own copy of the view.
    std::string id(uuid);
    window->onClosed.Add([ref, id, windowId, multi, onlyHideWhenClose] {
        if (WindowExtend* w = ref.get()) w->onClosed.Clear();
        if (!multi) RemoveFrom(S().closing, windowId);
        // Only a real close forgets the window; a hide leaves both the opened id and the instance
        // record for Open to find.
        if (!onlyHideWhenClose) {
            if (!multi) RemoveFrom(S().opened, windowId);
            EraseInstance(id);
        }
    });
    // Must come before Hide or FinishClose, because either may fire onClosed at once, and an id
    // added afterwards would stay closing and block later opens.
    if (!multi) AddTo(S().closing, windowId);
    window->onlyHideWhenClose = onlyHideWhenClose;
    if (window->isShowing()) {
        window->Hide();
    } else {
        // Already off stage (hidden earlier with onlyHideWhenClose): nothing will report
        // "closed", so finish the close now rather than leave the id closing for good.
        window->FinishClose();
    }
}

void WindowManager::CloseAllWindow() {
    std::vector<std::string> keys;
    // The keys are copied first because closing can erase entries from the instance list.
    for (const Instance& i : S().instances) keys.push_back(i.uuid);
    for (const std::string& uuid : keys) Close(std::string_view(uuid), false);
}

WindowExtend* WindowManager::GetWindow(WindowId windowId) {
    for (const Instance& i : S().instances) {
        WindowExtend* w = i.window.get();
        if (w && w->windowInfo && w->windowInfo->windowId == windowId) return w;
    }
    return nullptr;
}

WindowExtend* WindowManager::GetWindow(std::string_view uuid) {
    for (const Instance& i : S().instances)
        if (i.uuid == uuid) return i.window.get();
    return nullptr;
}

std::vector<std::string> WindowManager::GetWindows(WindowId windowId) {
    std::vector<std::string> out;
    for (const Instance& i : S().instances) {
        WindowExtend* w = i.window.get();
        if (w && w->windowInfo && w->windowInfo->windowId == windowId) out.push_back(i.uuid);
    }
    return out;
}

bool WindowManager::IsOpened(WindowId windowId) { return Contains(S().opened, windowId); }
bool WindowManager::IsOpening(WindowId windowId) { return Contains(S().opening, windowId); }
bool WindowManager::IsClosing(WindowId windowId) { return Contains(S().closing, windowId); }

void WindowManager::Reset() { S() = State{}; }

}  // namespace game
