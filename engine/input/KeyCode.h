#pragma once
// KeyCode: the keys the game reads. Escape doubles as the phone's back key.
#include <cstddef>

namespace engine {

enum class KeyCode {
    Escape,       // the device back key (Escape on a desktop keyboard)
    KeypadMinus,  // keypad "-" (opens the developer console window in the game)
};

inline constexpr std::size_t kKeyCodeCount = 2;

}  // namespace engine
