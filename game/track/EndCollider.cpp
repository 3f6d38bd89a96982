/*
 * Runs one finish slot: it shows the slot's coin value as digit sprites and swaps the whole wall
 * for loose cubes when something enters. Init has to come first, because it collects the cubes and
 * the start positions that RestoreCubes needs. OnTriggerEnter then breaks the wall once, with
 * onCollider as the latch, and InitCubePos releases the latch and rebuilds the wall. A slot with
 * SlowDown set never breaks; it only slows the player.
 */
#include "game/track/EndCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "game/framework/Callback.h"
#include "game/framework/SettingModel.h"
#include "game/framework/TimeManager.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {
namespace {

// Label positions in the slot (metres): two digits, and three digits further left.
constexpr glm::vec3 kLabelTwoDigits{-1.36f, 1.2f, 17.22f};
constexpr glm::vec3 kLabelThreeDigits{-2.73f, 1.2f, 17.22f};
constexpr float kVibrateDelay = 0.3f;  // seconds after the wall breaks
constexpr int kVibrateMs = 10;

void VibrateWallBreak() { engine::Device::Vibrate(kVibrateMs); }

// Shows digit `d` on the label's digit child `index`.
void ShowDigit(engine::Transform& label, std::size_t index, int d) {
    if (index >= label.childCount()) return;
    engine::GameObject& slot = label.GetChild(index)->gameObject();
    auto* sprite = slot.GetComponent<engine::SpriteRenderer>();
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    // The digit is used directly as an index into endPosSprite, so a list that is too short gives
    // a warning and leaves the old sprite.
    if (!sprite || !assets || d < 0 || static_cast<std::size_t>(d) >= assets->endPosSprite.size()) {
        engine::Log::Warnf("EndCollider: cannot show digit {} on \"{}\" (no sprite renderer or no digit sprite)", d,
                           slot.name());
        return;
    }
    sprite->sprite = assets->endPosSprite[static_cast<std::size_t>(d)];
}

void SetDigitShown(engine::Transform& label, std::size_t index, bool shown) {
    if (index < label.childCount()) label.GetChild(index)->gameObject().SetActive(shown);
}

engine::Routine RestoreCubes(EndCollider* self) {
    // Both lists are filled together in Init, so index i names a cube and its start position. A
    // cube that no longer exists is skipped without shifting the rest.
    for (std::size_t i = 0; i < self->_allCube.size(); ++i) {
        engine::Rigidbody* cube = self->_allCube[i].get();
        if (!cube) continue;
        cube->gameObject().SetActive(false);
        cube->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (i < self->_lstCubeInitPos.size()) cube->transform().SetLocalPosition(self->_lstCubeInitPos[i]);
    }
    co_await engine::WaitForSeconds(1.0f);
    for (const auto& ref : self->_allCube) {
        engine::Rigidbody* cube = ref.get();
        if (!cube) continue;
        // No motion from the last burst survives into the next one.
        cube->SetVelocity(glm::vec3(0.0f));
        cube->SetAngularVelocity(glm::vec3(0.0f));
        cube->Sleep();
        cube->gameObject().SetActive(true);
    }
}

}  // namespace

void EndCollider::Init(int coins) {
    engine::Transform& root = transform();
    if (root.childCount() < 3) {
        engine::Log::Errorf("EndCollider \"{}\": a finish slot needs child 1 (coin label) and child 2 (wall), has {} children",
                            gameObject().name(), root.childCount());
    } else {
        cubes = root.GetChild(2)->gameObject();
    }
    colliders = GetComponent<engine::Collider>();
    // Clearing first lets Init run again without listing a cube twice.
    _allCube.clear();
    _lstCubeInitPos.clear();
    if (cubeParent) {
        for (engine::Rigidbody* cube : cubeParent->GetComponentsInChildren<engine::Rigidbody>(true)) {
            _allCube.emplace_back(cube);
            _lstCubeInitPos.push_back(cube->transform().localPosition());
        }
    } else {
        engine::Log::Warnf("EndCollider \"{}\": no cubeParent; the wall has no loose cubes", gameObject().name());
    }
    coin = coins;
    RandomCoin();
    // Hidden only after the start positions have been read; the cubes stay out of sight until the
    // wall breaks.
    if (cubeParent) cubeParent->SetActive(false);
}

void EndCollider::RandomCoin() {
    if (transform().childCount() < 2) return;
    engine::Transform& label = *transform().GetChild(1);
    // The three-digit branch writes a fixed leading 1, so 199 is the highest value it can show.
    // Anything outside the range leaves the label as it was.
    if (coin < 0 || coin > 199) {
        engine::Log::Warnf("EndCollider \"{}\": coin value {} does not fit the label (0-199)", gameObject().name(), coin);
        return;
    }
    // 45 shows 4 and 5, and 7 shows 0 and 7. The third digit is hidden, since an earlier value may
    // have switched it on.
    if (coin < 100) {
        label.SetLocalPosition(kLabelTwoDigits);
        ShowDigit(label, 0, coin / 10);
        ShowDigit(label, 1, coin % 10);
        SetDigitShown(label, 2, false);
    } else {
        // For 134 the digits are 1, then 34 / 10 = 3, then 34 % 10 = 4.
        label.SetLocalPosition(kLabelThreeDigits);
        ShowDigit(label, 0, 1);
        ShowDigit(label, 1, (coin - 100) / 10);
        ShowDigit(label, 2, (coin - 100) % 10);
        SetDigitShown(label, 2, true);
    }
}

void EndCollider::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    // This branch returns before the latch is touched, so such a slot reacts to every entry of the
    // player's wheel.
    if (SlowDown) {
        if (auto* player = entering.GetComponent<WheelPlayer>()) player->SlowDown();
        return;
    }
    if (onCollider) return;

    // Later entries stop at the check above until InitCubePos clears the flag.
    onCollider = true;
    if (colliders) colliders->SetEnabled(false);
    if (cubes) cubes->SetActive(false);
    if (cubeParent) cubeParent->SetActive(true);

    // Only the vibration follows, so leaving here still leaves the wall broken.
    if (!SettingModel::inst().VibrationOpen()) return;
    auto* wheel = entering.GetComponent<WheelControl>();
    if (wheel && wheel->playerState == PlayerState::PLAYER) {
        // The callback is a free function that holds nothing of this slot, so it can run even if
        // the slot is gone by then.
        TimeManager::Add(kVibrateDelay, Callback::Of(&VibrateWallBreak), false);
    }
}

void EndCollider::InitCubePos() {
    // An unbroken wall is already in its start state, so there is nothing to restore.
    if (!onCollider) return;
    onCollider = false;
    if (cubeParent) cubeParent->SetActive(false);
    if (cubes) cubes->SetActive(true);
    if (colliders) colliders->SetEnabled(true);
    // Started on the slot itself and not on cubeParent, which has just been switched off.
    StartCoroutine(RestoreCubes(this));
}

}  // namespace game
