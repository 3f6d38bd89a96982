#pragma once
// WindowInfo: one registered window definition (which package and component make its
// content, which class it is, whether several may be open), and the two class handles it
// names: the package binder and the window class with its factory.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowId.h"

namespace game {

class WindowExtend;

// The binder of a UI package: BindAll registers the package's typed component classes
// with the UI library, so that building an item builds its class. Empty until the typed
// classes of that package exist.
struct BinderType {
    std::string name;              // "CommonBinder"
    void (*bindAll)() = nullptr;   // null: the package has no typed classes yet
};

// A window class: its type (for lookups by class) and how to build one from the argument
// values of WindowManager::Open. Make one with WindowClass::Of<T>(); T derives from
// WindowExtend and takes either `const std::vector<Payload>&` or nothing.
struct WindowClass {
    using Factory = std::function<std::unique_ptr<WindowExtend>(const std::vector<Payload>& values)>;

    std::type_index type = typeid(void);
    Factory create;

    explicit operator bool() const { return static_cast<bool>(create); }

    template <class T>
    static WindowClass Of() {
        static_assert(std::is_base_of_v<WindowExtend, T>, "a window class derives from WindowExtend");
        WindowClass c;
        c.type = typeid(T);
        c.create = [](const std::vector<Payload>& values) -> std::unique_ptr<WindowExtend> {
            if constexpr (std::is_constructible_v<T, const std::vector<Payload>&>) {
                return std::make_unique<T>(values);
            } else {
                (void)values;
                return std::make_unique<T>();
            }
        };
        return c;
    }
};

struct WindowInfo {
    WindowId windowId = WindowId::PRELOAD;
    std::string packageName;  // UI package holding the content ("Lobby")
    BinderType binderType;    // that package's binder
    // The content component's name in the package ("FinishFrane"); its generated class is
    // "UI" + this name, which the package builds once the binder has run.
    std::string skinType;
    WindowClass windowType;
    bool multiOpen = false;   // several instances at once; false for every window of the game
};

}  // namespace game
