#pragma once
// Finding a UI object for a script's tap or click: a path of names whose first name is the
// content component of a window on the UI root ("SettingWindow", "GameMain") or the name
// of an object placed on the root directly ("BtnSetting"), and whose later names are
// children found by name, one level each ("SettingWindow/frmBtn/barSound").
#include <string>
#include <vector>

namespace engine {
class ScriptedInput;
}
namespace engine::ui {
class GObject;
}

namespace session {

struct UiTargetLookup {
    engine::ui::GObject* object = nullptr;  // what the path names, or null
    std::string problem;                    // why there is none ("no open window shows ...")
};

// Checks the path against the game's UI package files (UI/Preload, UI/Common, UI/Lobby in
// the data folder) before a run: the first name must be a component of a package, each later
// name a child of the component the path has reached (following nested components). Returns
// why it cannot be found, or "" when it can, or when no package file can be read (the check
// is then left to the run).
std::string CheckUiTargetInPackages(const std::vector<std::string>& names);

// Looks the path up on the UI root, windows from the top of the stack down. Only objects
// on stage count: a window that is hidden, or a child that is not visible, is not found.
UiTargetLookup FindUiTarget(const std::vector<std::string>& names);

// A press and release at the object's centre, through the pointer as a finger would give
// it (whatever is on top there receives it), or a click dispatched on the object itself.
void TapUiObject(engine::ui::GObject& object, engine::ScriptedInput& input);
void ClickUiObject(engine::ui::GObject& object);

}  // namespace session
