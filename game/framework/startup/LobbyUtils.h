#pragma once
// LobbyUtils: the scene switches of start-up. GoToLobby leads from the preload window to
// the race scene; LoadScene loads a scene over frames under the UI root's modal wait pane
// (LB_SCENE_PROGRESS each frame, LB_SCENE_COMPLETE when it is switched in); RestartGame
// closes every window, drops the UI packages and runs the whole start-up again from the
// start scene (a change of language).
#include <string>
#include <string_view>

namespace game {

class LobbyUtils {
public:
    LobbyUtils() = delete;

    static constexpr std::string_view kStartScene = "Preload";
    static constexpr std::string_view kRaceScene = "Demo0";

    // From the preload window, once the UI packages are there: in the race scene the lobby;
    // anywhere else the race scene is loaded.
    static void GoToLobby();
    // Shows the modal wait pane and loads `scene` over frames in a routine on Core. A scene
    // that cannot be read is logged and remembered (failedScene); the wait pane then goes.
    static void LoadScene(std::string_view scene);
    // Closes every window, removes the UI packages that do not persist, shows the modal wait
    // pane and loads the start scene: start-up runs again (in the language chosen meanwhile).
    static void RestartGame();

    // How far the last scene load has come: 0 when asked, 0.9 once read, 1 once switched
    // in; -1 before any.
    static float sceneProgress() { return progress_; }
    // The last scene LoadScene could not read, "" when none failed.
    static const std::string& failedScene() { return failedScene_; }

    // Forgets the load under way and the failure (the process-wide reset).
    static void Reset();

private:
    static inline float progress_ = -1.0f;
    static inline std::string failedScene_;
};

}  // namespace game
