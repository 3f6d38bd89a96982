#pragma once
// Content checks of the language files, with the reader the game loads them with.
#include "tools/validate/CheckContext.h"

namespace validate {

// Every file under Langue/ is <code>_code.xml or <code>_ui.xml of a language the game
// offers and reads without a fault (root and entry elements, keys present and unique, no
// empty texts); en_US has both files; every UI-text name is a text element (or a button's
// or label's title) of a package under UI/.
void CheckLanguageFiles(CheckContext& context);

}  // namespace validate
