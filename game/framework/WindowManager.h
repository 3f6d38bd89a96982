#pragma once
// WindowManager: the process-wide registry of window definitions (WindowId -> WindowInfo)
// and of the living window instances (by uuid, in creation order), with open, close and
// lookup. A window that is not multiOpen moves through: not open -> opening (Open) ->
// opened (its show animation starts) -> closing (Close) -> not open (hidden and disposed),
// or back to opened when only hidden, to be reused by the next Open through ReShow.
// While opening or closing, further opens and closes of that id are refused with a warning.
//
//   WindowManager::Register<AskWindow>(WindowId::ASK, "Common", binder, "AskWindow");
//   WindowManager::Open(WindowId::FINISH, {95});                      // argument values
//   WindowManager::Open(WindowId::ASK, [] { /* shown */ }, {});
//   WindowManager::Close(WindowId::FINISH);
// Showing is asynchronous: callers that need the window open use the onOpened argument.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowId.h"
#include "game/framework/WindowInfo.h"

namespace game {

class WindowExtend;

class WindowManager {
public:
    WindowManager() = delete;

    // Adds a definition; an id registered already keeps its first one and logs
    // "@WindowManager registered <ID>". A definition needs a window class.
    static void Register(WindowId windowId, std::string packageName, BinderType binderType, std::string uiType,
                         WindowClass windowType, bool multiOpen = false);
    template <class T>
    static void Register(WindowId windowId, std::string packageName, BinderType binderType, std::string uiType,
                         bool multiOpen = false) {
        Register(windowId, std::move(packageName), std::move(binderType), std::move(uiType), WindowClass::Of<T>(),
                 multiOpen);
    }

    // The definition, or null after logging "@WindowManager unregister <ID>".
    static std::shared_ptr<const WindowInfo> GetWindowInfo(WindowId windowId);
    // The first definition (in id order) whose window class is `windowType`, or null.
    static std::shared_ptr<const WindowInfo> GetWindowInfo(std::type_index windowType);

    using OpenedCallback = std::function<void()>;
    // Opens the window of `windowId` with argument values for its constructor (or, for a
    // hidden instance, for its ReShow). Returns the window being shown, or null when
    // refused. The window may finish showing later: wait for onOpened.
    static WindowExtend* Open(WindowId windowId, std::vector<Payload> values = {});
    static WindowExtend* Open(WindowId windowId, OpenedCallback onOpened, std::vector<Payload> values = {});

    // Closes every living window of that id / that instance. With onlyHideWhenClose the
    // instance is kept (hidden) for reuse.
    static void Close(WindowId windowId, bool onlyHideWhenClose = false);
    static void Close(std::string_view uuid, bool onlyHideWhenClose = false);
    // Close(uuid, false) for every living instance.
    static void CloseAllWindow();

    // The first living instance (in creation order) of that id, or null.
    static WindowExtend* GetWindow(WindowId windowId);
    static WindowExtend* GetWindow(std::string_view uuid);
    // The uuids of all living instances of that id.
    static std::vector<std::string> GetWindows(WindowId windowId);

    static bool IsOpened(WindowId windowId);
    static bool IsOpening(WindowId windowId);
    static bool IsClosing(WindowId windowId);

private:
    friend void ResetGameState();
    // Drops every definition, instance record and list (the windows themselves belong to
    // the UI root).
    static void Reset();
};

}  // namespace game
