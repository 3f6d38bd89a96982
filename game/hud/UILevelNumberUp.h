#pragma once
// UILevelNumberUp: the race window's five-stage level strip ("LevelNumberUp" of the package
// "Lobby"): one stage per level of the current group of five, a wheel icon on the current
// stage and a chest at the end. After a won race the wheel rolls on to the next stage; a
// new group of five starts the strip again.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/Tweens.h"
#include "game/ui/generated/UILevelNumberUpBase.h"

namespace game {

class UILevelNumberUp : public UILevelNumberUpBase {
public:
    // Pages of a stage's `state` controller.
    static constexpr int STATE_AHEAD = 0;
    static constexpr int STATE_PASSED = 1;
    static constexpr int STATE_CURRENT = 2;
    static constexpr int kStages = 5;
    static constexpr float kMoveSeconds = 1.0f;

    UILevelNumberUp();
    ~UILevelNumberUp() override;

    static std::unique_ptr<UILevelNumberUp> CreateInstance();
    void ConstructFromResource() override;
    void Dispose() override;

    // Steps the strip to stage `num` (0-4) of the group and calls `arm` (which arms the
    // start gauge). Stage 0 starts a new group: every stage ahead, the first current, the
    // wheel on it. Any other stage: the one before is passed (its tick shown once the wheel
    // has rolled over in kMoveSeconds) and `num` becomes current.
    void LevelUp(int num, const std::function<void()>& arm);
    // Hides the chest picture once every skin is owned.
    void UpdateBox();

    // The stages in order, level1 first (null entries where the package lacks one).
    const std::array<UILevelNumberUpItem*, kStages>& stages() const { return stages_; }
    // The wheel icon's x on stage `num`.
    float WheelXOn(int num) const;

private:
    void SetState(int stage, int page);
    void OnMoved(int num);

    std::array<UILevelNumberUpItem*, kStages> stages_{};
    engine::Tweener<float> move_;
};

}  // namespace game
