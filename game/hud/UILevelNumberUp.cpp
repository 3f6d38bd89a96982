/*
 * Moves the wheel along five stages by combining page switches with one horizontal tween. LevelUp
 * either resets the strip at once for stage 0, or marks the previous stage passed and starts a
 * roll whose end calls OnMoved, which makes the new stage current. ConstructFromResource must fill
 * stages_ first, since every step looks stages up there and skips null entries.
 */
#include "game/hud/UILevelNumberUp.h"

#include "engine/ui/Controller.h"
#include "engine/ui/GImage.h"
#include "engine/ui/Transition.h"
#include "game/framework/CharModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/ui/TypedComponent.h"
#include "game/ui/generated/UILevelNumberUpItem.h"
#include "game/ui/generated/UIWheel.h"

namespace game {

UILevelNumberUp::UILevelNumberUp() = default;

UILevelNumberUp::~UILevelNumberUp() { move_.Kill(); }

std::unique_ptr<UILevelNumberUp> UILevelNumberUp::CreateInstance() { return CreateTypedInstance<UILevelNumberUp>(); }

void UILevelNumberUp::ConstructFromResource() {
    UILevelNumberUpBase::ConstructFromResource();
    stages_ = {level1, level2, level3, level4, level5};
}

void UILevelNumberUp::Dispose() {
    move_.Kill();
    UILevelNumberUpBase::Dispose();
}

float UILevelNumberUp::WheelXOn(int num) const {
    // Without a usable stage the wheel's present x is returned, so a roll to it goes nowhere.
    if (num < 0 || num >= kStages || !stages_[static_cast<std::size_t>(num)]) return wheel ? wheel->x() : 0.0f;
    const UILevelNumberUpItem* stage = stages_[static_cast<std::size_t>(num)];
    const float wheelWidth = wheel ? wheel->width() : 0.0f;
    // Centres the wheel on the stage: x 100, width 80 and a wheel 40 wide give 120.
    return stage->x() + (stage->width() - wheelWidth) * 0.5f;
}

void UILevelNumberUp::SetState(int stage, int page) {
    if (stage < 0 || stage >= kStages) return;
    UILevelNumberUpItem* item = stages_[static_cast<std::size_t>(stage)];
    if (item && item->state) item->state->SetSelectedIndex(page);
}

void UILevelNumberUp::LevelUp(int num, const std::function<void()>& arm) {
    if (num < 0 || num >= kStages) return;
    // A roll still under way would keep writing the wheel's x against the new placement.
    move_.Kill();
    if (num != 0) {
        // The gauge is armed before the roll begins, so it does not wait the kMoveSeconds.
        if (arm) arm();
        if (wheel && wheel->move) wheel->move->Play();
        SetState(num - 1, STATE_PASSED);
        if (UILevelNumberUpItem* passed = stages_[static_cast<std::size_t>(num - 1)]; passed && passed->hook)
            passed->hook->SetVisible(false);
        const float from = wheel ? wheel->x() : 0.0f;
        move_ = engine::Tweens::To(from, WheelXOn(num), kMoveSeconds)
                    .SetEase(engine::Ease::Linear)
                    .OnUpdate([this](float x) {
                        if (wheel) wheel->SetX(x);
                    })
                    .OnComplete([this, num] { OnMoved(num); });
        return;
    }
    if (wheel) wheel->SetX(WheelXOn(0));
    CharModel::inst().SetScreenAssetUp(CharModel::inst().GetLevel());
    for (int i = 1; i < kStages; ++i) SetState(i, STATE_AHEAD);
    SetState(0, STATE_CURRENT);
    if (arm) arm();
    UpdateBox();
}

void UILevelNumberUp::OnMoved(int num) {
    // LevelUp starts rolls only for 1 to 4, so num - 1 is a valid index.
    if (UILevelNumberUpItem* passed = stages_[static_cast<std::size_t>(num - 1)]; passed && passed->gouIn)
        passed->gouIn->Play();
    SetState(num, STATE_CURRENT);
}

void UILevelNumberUp::UpdateBox() {
    if (boxIma && ToolsModel::inst().GetLastTools()) boxIma->SetVisible(false);
}

}  // namespace game
