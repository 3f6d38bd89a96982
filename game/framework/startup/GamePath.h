#pragma once
// GamePath: the game's resource folders, set once at start-up by Init; and the folder
// names of the sound and language resources.
#include <string>
#include <string_view>

namespace game {

class GamePath {
public:
    GamePath() = delete;

    static constexpr std::string_view SOUND = "Sound/";
    static constexpr std::string_view LANGUE = "Langue/";
    static constexpr std::string_view EditorGameResources = "Assets/Resources/";
    static constexpr std::string_view ReleaseGameResources = "assets/resources/";
    static constexpr std::string_view StremingAssets = "Assets/StreamingAssets/";
    static constexpr std::string_view UI = "Ui/";

    // Fills the paths below; `editor` picks the editor's resource folder, the build's otherwise.
    static void Init(bool editor);

    static inline std::string Release;   // the engine's packaged data folder
    static inline std::string Assets;
    static inline std::string Prefabs;
    static inline std::string Fx;
    static inline std::string Bundle;
    static inline std::string Xml;
    static inline std::string PathData;
};

}  // namespace game
