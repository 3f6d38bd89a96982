#pragma once
// WinTool: the one registration table of the game's windows, package by package: which
// WindowId shows which content component with which window class. RegisteWindows, run
// once at start-up, binds each package's typed classes and registers its windows with
// WindowManager.
//
// The table sits above the framework: it names the generated UI binders and the window
// classes of the race HUD and the reward screens, which the window framework itself
// (WindowManager, WindowExtend) never sees.
//
// Every row of the table is here with its package and content component. A row's
// window class (and a package's binder) is filled in by the code that builds that class:
// include its header in WinTool.cpp and put WindowClass::Of<TheWindow>() in the row.
// Until then the row is skipped, so its id is not registered and opening it logs
// "@WindowManager unregister <ID>" like any id without a window.
#include <string_view>
#include <vector>

#include "game/framework/WindowId.h"
#include "game/framework/WindowInfo.h"

namespace game {

class WinTool {
public:
    WinTool() = delete;

    // One row of the table.
    struct Window {
        WindowId windowId;
        std::string_view uiType;  // content component in the package ("FinishFrane")
        WindowClass windowType;   // empty until the window's class exists
        bool multiOpen = false;
    };
    struct Package {
        std::string_view packageName;  // "Lobby"
        BinderType binderType;
        std::vector<Window> windows;
    };

    // Once per process (later calls return at once): each package in table order.
    static void RegisteWindows();
    // One package: its binder's BindAll, then WindowManager::Register for each row that
    // has a window class.
    static void InitWindowPackage(const BinderType& binderType, std::string_view packageName,
                                  const std::vector<Window>& windowList);

    // The whole table, in registration order.
    static const std::vector<Package>& Table();
    static bool isRegiste() { return isRegiste_; }

private:
    friend void ResetGameState();
    static void Reset() { isRegiste_ = false; }
    static inline bool isRegiste_ = false;
};

}  // namespace game
