#include "game/framework/startup/GamePath.h"

#include "engine/resources/Resources.h"

namespace game {

// Each path extends an earlier one, so the order matters: Init(false) makes Xml
// "assets/resources/bundle/xmls/".
void GamePath::Init(bool editor) {
    Release = engine::Resources::Root().string();
    Assets = std::string(editor ? EditorGameResources : ReleaseGameResources);
    Prefabs = Assets + "Prefabs/";
    Fx = Prefabs + "fx/";
    Bundle = Assets + "bundle/";
    Xml = Bundle + "xmls/";
    PathData = Bundle + "pathdata/";
}

}  // namespace game
