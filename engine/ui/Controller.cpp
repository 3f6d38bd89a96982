/*
 * Keeps an ordered page list and the current selection. Selecting by name resolves to an index and
 * goes through SetSelectedIndex, which records the old page, lets the owner pass the change to its
 * children, then calls the listeners, so handlers run after the children were told.
 */
#include "engine/ui/Controller.h"

#include "engine/core/Log.h"
#include "engine/ui/GComponent.h"

namespace engine::ui {

// The first page becomes selected silently: no child is told, no event fires and previousIndex_
// stays -1.
void Controller::AddPage(std::string pageName) {
    pages_.push_back(std::move(pageName));
    if (selectedIndex_ < 0) selectedIndex_ = 0;
}

std::string Controller::GetPageName(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    return pages_[index];
}

int Controller::GetPageIndex(std::string_view pageName) const {
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[i] == pageName) return i;
    return -1;
}

std::string Controller::selectedPage() const { return GetPageName(selectedIndex_); }

void Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        Log::Warnf("Controller {}: no page {} (it has {})", name, index, pageCount());
        return;
    }
    if (index == selectedIndex_) return;
    previousIndex_ = selectedIndex_;
    selectedIndex_ = index;
    // Opened before the children are told, so objects released from here on stay parked until
    // onChanged.Call has returned.
    DispatchScope scope;
    if (owner_) owner_->ApplyController(this);
    EventContext ctx;
    ctx.type = EventType::Changed;
    ctx.sender = owner_;
    // Stops once the component is disposed by a handler (its token expires at once).
    onChanged.Call(ctx, owner_ ? owner_->lifeToken() : std::weak_ptr<void>(life_));
}

void Controller::SetSelectedPage(std::string_view pageName) {
    int index = GetPageIndex(pageName);
    if (index < 0) {
        Log::Warnf("Controller {}: no page named \"{}\"", name, pageName);
        return;
    }
    SetSelectedIndex(index);
}

}  // namespace engine::ui
