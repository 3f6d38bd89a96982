#include "game/session/UiPreview.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GoWrapper.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UIPackage.h"

namespace session {
namespace {

// The previewer's backdrop: a calm blue-grey that bright casual art reads well against.
constexpr engine::ui::Color kBackdrop{0.16f, 0.20f, 0.29f, 1.0f};

// An empty effect holder ("gpHolder") gets a looping golden sparkle, so what a holder draws
// can be judged in the previewer. Scaled 100 UI pixels per metre, as effect wrappers do.
void HostPreviewEffect(engine::ui::GObject& shown) {
    auto* component = dynamic_cast<engine::ui::GComponent*>(&shown);
    auto* holder = component ? dynamic_cast<engine::ui::GGraph*>(component->GetChild("gpHolder")) : nullptr;
    if (!holder || holder->nativeObject()) return;
    engine::GameObject* effect = engine::GameObject::Create("PreviewEffect");
    engine::Object::DontDestroyOnLoad(effect);  // the start scene may load after this
    effect->transform().SetLocalScale(glm::vec3(100.0f));
    auto* ps = effect->AddComponent<engine::ParticleSystem>();
    ps->startLifetime = engine::MinMax{1.5f};
    ps->startSpeed = engine::MinMax{0.8f};
    ps->startSize = engine::MinMax{0.25f};
    ps->startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    ps->rateOverTime = 40.0f;
    ps->shapeRadius = 0.1f;
    ps->randomSeed = 7;
    ps->Emit(30);
    holder->SetNativeObject(std::make_unique<engine::ui::GoWrapper>(effect));
}

}  // namespace

bool ShowUiPreview(const std::string& packageAndComponent, std::string& problem) {
    namespace ui = engine::ui;
    const auto slash = packageAndComponent.find('/');
    const std::string package = packageAndComponent.substr(0, slash);
    const std::string component = slash == std::string::npos ? "" : packageAndComponent.substr(slash + 1);
    if (!ui::UIPackage::AddPackage("UI/" + package)) {
        problem = "cannot load the UI package 'UI/" + package + "' (see the log above)";
        return false;
    }
    std::unique_ptr<ui::GObject> built = ui::UIPackage::CreateObject(package, component);
    if (!built) {
        problem = "the UI package '" + package + "' has no component '" + component + "'";
        return false;
    }

    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(static_cast<float>(engine::Device::screenWidth()), static_cast<float>(engine::Device::screenHeight()));
    auto backdrop = std::make_unique<ui::GGraph>();
    backdrop->name = "previewBackdrop";
    backdrop->SetSize(root.width(), root.height());
    backdrop->DrawRect(root.width(), root.height(), 0, {}, kBackdrop);
    ui::GGraph* back = root.AddChild(std::move(backdrop));
    back->AddRelation(&root, ui::RelationType::Size);

    ui::GObject* shown = root.AddChild(std::move(built));
    HostPreviewEffect(*shown);
    // A frame designed for the whole screen takes the whole screen; anything smaller is centred.
    if (shown->width() >= ui::GRoot::kDesignWidth && shown->height() >= ui::GRoot::kDesignHeight) {
        shown->SetSize(root.width(), root.height());
        shown->AddRelation(&root, ui::RelationType::Size);
    } else {
        shown->Center();
        shown->AddRelation(&root, ui::RelationType::CenterCenter);
        shown->AddRelation(&root, ui::RelationType::MiddleMiddle);
    }
    return true;
}

}  // namespace session
