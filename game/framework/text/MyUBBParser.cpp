#include "game/framework/text/MyUBBParser.h"

namespace game {

MyUBBParser::MyUBBParser() {
    // The opening tag is the rich text's line break; the closing tag ("[/br]") is nothing.
    SetTagHandler("br", [](State& state, bool closing, std::string_view) {
        if (!closing) state.LineBreak();
    });
}

}  // namespace game
