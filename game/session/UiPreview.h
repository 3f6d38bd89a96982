#pragma once
// The UI previewer behind --ui-preview Package/Component: loads data/UI/<Package>, builds
// the component and shows it over a plain full-screen background, so a PNG of it can be
// taken (--screenshot) or it can be tried with the mouse.
#include <string>

namespace session {

// Shows `packageAndComponent` ("Lobby/FinishFrame") on the UI root. False, with the reason
// in `problem`, when the package does not load or has no such component.
bool ShowUiPreview(const std::string& packageAndComponent, std::string& problem);

}  // namespace session
