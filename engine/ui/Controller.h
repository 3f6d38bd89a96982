#pragma once
// Controller: a named set of pages of a component ("gameState": page 0 before the start,
// page 1 racing). Selecting a page applies the gears of the component's children that
// are bound to this controller, then fires onChanged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Events.h"

namespace engine::ui {

class GComponent;

class Controller {
public:
    Controller() = default;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    std::string name;
    EventListener onChanged;  // after the page changed (not when set to the same page)

    int selectedIndex() const { return selectedIndex_; }
    // Out-of-range indices are refused with a warning. -1 only when there are no pages.
    void SetSelectedIndex(int index);
    std::string selectedPage() const;  // name of the selected page
    void SetSelectedPage(std::string_view pageName);
    int previousIndex() const { return previousIndex_; }

    void AddPage(std::string pageName);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    std::string GetPageName(int index) const;
    int GetPageIndex(std::string_view pageName) const;  // -1 when there is none

    GComponent* owner() const { return owner_; }
    void set_owner(GComponent* c) { owner_ = c; }

private:
    GComponent* owner_ = nullptr;
    std::vector<std::string> pages_;
    int selectedIndex_ = -1;
    int previousIndex_ = -1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // guards onChanged dispatch
};

}  // namespace engine::ui
