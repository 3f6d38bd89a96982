#pragma once
// LangueDef: the name of each language in its own language, as the language list and
// the settings window show it.
#include <string>
#include <string_view>

namespace game {

class LangueDef {
public:
    // The display name; for a code the game does not speak, logs
    // "@LangueDefine un handle langue name: <code>" and returns "".
    static std::string GetLangueName(std::string_view code);
};

}  // namespace game
