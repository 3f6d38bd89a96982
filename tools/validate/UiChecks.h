#pragma once
// Content checks of the UI packages, through the loader the game uses.
#include "tools/validate/CheckContext.h"

namespace validate {

// Every file under UI/ loads as a UI package (the game's UIPackage::AddPackage), every
// component in it builds without a warning, and every window the game registers finds its
// package and its content component.
void CheckUiPackages(CheckContext& context);

}  // namespace validate
