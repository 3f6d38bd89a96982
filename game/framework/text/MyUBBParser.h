#pragma once
// MyUBBParser: the game's text markup, the UI library's UBB tags plus [br], a line break
// ("{0}[br]is open now!" shows on two lines). Installed as the UI's parser at start-up.
#include "engine/ui/UBBParser.h"

namespace game {

class MyUBBParser : public engine::ui::UBBParser {
public:
    MyUBBParser();
};

}  // namespace game
