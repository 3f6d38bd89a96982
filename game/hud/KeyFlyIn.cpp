#include "game/hud/KeyFlyIn.h"

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GoWrapper.h"
#include "engine/ui/Transition.h"
#include "game/race/GameControl.h"
#include "game/rewards/ToolsModel.h"
#include "game/ui/generated/UIGameMain.h"
#include "game/ui/generated/UIKeyChainCltCom.h"

namespace game {

KeyFlyIn::~KeyFlyIn() { Unbind(); }

void KeyFlyIn::Unbind() {
    // A key still flying when the window goes is not counted: the level's key is not marked
    // as taken either, so the level offers it again.
    move_.Kill();
    if (engine::ui::GObject* h = holder_.get()) h->Dispose();
    holder_ = nullptr;
    main_ = nullptr;
}

engine::ui::GGraph* KeyFlyIn::holder() const {
    engine::ui::GObject* h = holder_.get();
    return h ? h->asGraph() : nullptr;
}

engine::ui::Vec2 KeyFlyIn::GetKeyMovePos() const {
    UIKeyChainCltCom* panel = main_ ? main_->keyCom : nullptr;
    if (!panel) return {0, 0};
    const int keys = ToolsModel::inst().cntKeys();
    const engine::ui::GGraph* slot = keys <= 0 ? panel->gpPosKey1 : keys == 1 ? panel->gpPosKey2 : panel->gpPosKey3;
    const engine::ui::Vec2 base = panel->position();
    return slot ? base + slot->position() : base;
}

engine::ui::Vec2 KeyFlyIn::ScreenPositionOf(const glm::vec3& world) const {
    const engine::ui::GRoot& root = engine::ui::GRoot::inst();
    const engine::Camera* camera = engine::Camera::main();
    engine::ui::Vec2 onRoot{root.width() * 0.5f, root.height() * 0.5f};
    if (camera && root.width() > 0 && root.height() > 0) {
        const glm::vec4 clip =
            camera->ProjectionMatrix(root.width() / root.height()) * camera->ViewMatrix() * glm::vec4(world, 1.0f);
        if (clip.w > 0) {
            const float nx = clip.x / clip.w, ny = clip.y / clip.w;
            // Screen y grows upwards; the UI's grows downwards.
            onRoot = {(nx * 0.5f + 0.5f) * root.width(), (1.0f - (ny * 0.5f + 0.5f)) * root.height()};
        }
    }
    return main_ ? main_->GlobalToLocal(onRoot) : onRoot;
}

void KeyFlyIn::KeyMove(engine::GameObject* key) {
    if (!main_) return;
    if (holder_) move_.Kill(true);  // one key at a time: the one before arrives now
    const GameControl* race = GameControl::inst();
    level_ = race ? race->_levelNumber : 0;

    auto graph = std::make_unique<engine::ui::GGraph>();
    graph->name = "keyHolder";
    graph->SetPivot(0.0f, 0.5f, true);
    graph->SetTouchable(false);
    const engine::ui::Vec2 from = key ? ScreenPositionOf(key->transform().position()) : GetKeyMovePos();
    graph->SetXY(from.x, from.y);
    if (key) {
        key->transform().SetParent(nullptr, false);
        key->transform().SetLocalPosition(glm::vec3(0.0f));
        key->transform().SetLocalScale(glm::vec3(kKeyScale));
        graph->SetNativeObject(std::make_unique<engine::ui::GoWrapper>(key));
    }
    engine::ui::GGraph* shown = main_->AddChild(std::move(graph));
    holder_ = shown;

    if (main_->keyCom && main_->keyCom->tlCltKey) main_->keyCom->tlCltKey->Play();
    const engine::ui::Vec2 to = GetKeyMovePos();
    move_ = engine::Tweens::To(glm::vec2(from.x, from.y), glm::vec2(to.x, to.y), kFlySeconds)
                .OnUpdate([this](glm::vec2 p) {
                    if (engine::ui::GObject* h = holder_.get()) h->SetXY(p.x, p.y);
                })
                .OnComplete([this] { Arrive(); });
}

void KeyFlyIn::Arrive() {
    {
        // Counted and marked together: a game killed in between neither loses the key
        // nor lets the level give it again.
        engine::PrefsBatch batch;
        ToolsModel& tools = ToolsModel::inst();
        tools.AddBoxKey(1);
        if (level_ > 0) tools.SaveLevelGetKey(level_);
    }
    // Disposing of the holder disposes of its wrapper, which destroys the key.
    if (engine::ui::GObject* h = holder_.get()) h->Dispose();
    holder_ = nullptr;
    if (main_ && main_->keyCom && main_->keyCom->hide) main_->keyCom->hide->Play();
}

}  // namespace game
