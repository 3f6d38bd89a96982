/*
 * Runs a game window from building through showing and hiding to disposal. OnInit makes the
 * content from the registered package, then sets up layout, modal layer and frame in that order.
 * Showing and hiding pair tweens, which only move or fade things, with a TimeManager timer, which
 * ends the phase by calling FadeInComplete or FadeOutComplete. Close goes through WindowManager,
 * and once the window is hidden OnHide leads to FinishClose, which either disposes the instance or
 * keeps it for ReShow. The fade durations, sounds, hooks and bottom band are static, so a change
 * to them reaches all windows.
 */
#include "game/framework/WindowExtend.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/Callback.h"
#include "game/framework/Guid.h"
#include "game/framework/TimeManager.h"
#include "game/framework/WindowManager.h"
#include "game/framework/WindowResource.h"

namespace game {

using engine::ui::GComponent;
using engine::ui::GGraph;
using engine::ui::GObject;
using engine::ui::GRoot;
using engine::ui::UIRef;

namespace {

// Drops the hyphens so that the id has the plain 32-digit form promised for uuid.
std::string NewUuid() {
    std::string id = NewGuid();
    std::erase(id, '-');
    return id;
}

// Does nothing when no clip is set or no sound hook is installed, so callers need not check
// either.
void PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    if (engine::ui::UIConfig::playSound) engine::ui::UIConfig::playSound(clip, 1.0f);
}

std::string_view FadeInName(FadeInType t) {
    switch (t) {
        case FadeInType::None: return "None";
        case FadeInType::ScaleIn: return "ScaleIn";
        case FadeInType::UpIn: return "UpIn";
        case FadeInType::DownIn: return "DownIn";
        case FadeInType::LeftIn: return "LeftIn";
        case FadeInType::RightIn: return "RightIn";
    }
    // Reached only by a value outside the enum, such as one cast from an int. The empty result
    // makes ValueText print the number instead.
    return {};
}

std::string_view FadeOutName(FadeOutType t) {
    switch (t) {
        case FadeOutType::None: return "None";
        case FadeOutType::ScaleOut: return "ScaleOut";
        case FadeOutType::UpOut: return "UpOut";
        case FadeOutType::DownOut: return "DownOut";
        case FadeOutType::LeftOut: return "LeftOut";
        case FadeOutType::RightOut: return "RightOut";
        case FadeOutType::AlphaOut: return "AlphaOut";
    }
    return {};
}

// An enum value as its name, or its number when it is none of the named ones.
template <class E>
std::string ValueText(std::string_view name, E value) {
    // For example, FadeInType::UpIn gives "UpIn", while static_cast<FadeInType>(9) has no name and
    // gives "9".
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

// Tween updates reach the object through a weak handle: a window disposed mid-tween is
// simply no longer moved.
engine::Tween MoveTween(GObject* target, glm::vec2 from, glm::vec2 to, float duration, engine::Ease ease) {
    // The start position is set here and not left to the first tween update, so the object is not
    // seen at its old place before the motion begins.
    target->SetXY(from.x, from.y);
    UIRef<GObject> ref(target);
    return engine::Tweens::To(from, to, duration).SetEase(ease).OnUpdate([ref](glm::vec2 p) {
        if (GObject* o = ref.get()) o->SetXY(p.x, p.y);
    });
}

// Works like MoveTween, with one factor for both axes, so the object keeps its proportions.
engine::Tween ScaleTween(GObject* target, float from, float to, float duration, engine::Ease ease) {
    target->SetScale(from, from);
    UIRef<GObject> ref(target);
    return engine::Tweens::To(from, to, duration).SetEase(ease).OnUpdate([ref](float s) {
        if (GObject* o = ref.get()) o->SetScale(s, s);
    });
}

engine::Tween AlphaTween(GObject* target, float from, float to, float duration, engine::Ease ease) {
    target->SetAlpha(from);
    UIRef<GObject> ref(target);
    return engine::Tweens::To(from, to, duration).SetEase(ease).OnUpdate([ref](float a) {
        if (GObject* o = ref.get()) o->SetAlpha(a);
    });
}

}  // namespace

std::string_view FitScreenName(FitScreen fit) {
    switch (fit) {
        case FitScreen::None: return "None";
        case FitScreen::Center: return "Center";
        case FitScreen::FullScreen: return "FullScreen";
    }
    return {};
}

// uuid is const and so has to be made in the initializer list. It is the key by which Close(bool)
// names this instance to WindowManager.
WindowExtend::WindowExtend() : uuid(NewUuid()) { bringToFontOnClick = false; }

WindowExtend::~WindowExtend() {
    // Removes timers by owner: this is the same pointer that the TimeManager::Add calls below pass
    // as their last argument. Their callbacks hold a raw this and must not fire after destruction.
    TimeManager::Remove(static_cast<const void*>(this));
    // Matters when the modal layer was not released earlier: the root's listener captured this.
    // After ReleaseModalLayer the id is 0 and nothing is removed twice.
    if (GObject* root = modalRoot_.get(); root && rootSizeListener_) root->onSizeChanged.Remove(rootSizeListener_);
}

void WindowExtend::ResetClassDefaults() {
    fadeInDuration = 0.5f;
    fadeOutDuration = 0.3f;
    openAudio.clear();
    closeAudio.clear();
    calleeWindowOpen = nullptr;
    calleeWindowClose = nullptr;
    // Written directly, not through SetBottomBand, so windows already on the root keep their
    // present height.
    bottomBand_ = 0.0f;
}

// Negative heights count as 0, and an unchanged height returns early without touching any window.
void WindowExtend::SetBottomBand(float height) {
    height = std::max(0.0f, height);
    if (height == bottomBand_) return;
    bottomBand_ = height;
    GRoot& root = GRoot::inst();
    for (int i = 0; i < root.numChildren(); ++i) {
        auto* window = dynamic_cast<WindowExtend*>(root.GetChildAt(i));
        if (window && window->fitType == FitScreen::FullScreen && window->aboveBottomBand) {
            // Computed from the root's height and not the window's current one, so successive
            // changes do not add up. With a root of 1334, a band of 100 gives 1234, and a later
            // band of 60 gives 1274.
            window->SetHeight(root.height() - bottomBand_);
        }
    }
}

// The argument values are stored even when info is null. With a definition, the package is added
// as a UI source, whose Load brings in the package and runs its binder; CreateObject in OnInit
// relies on that package.
void WindowExtend::Attach(std::shared_ptr<const WindowInfo> info, std::vector<Payload> values) {
    openValues_ = std::move(values);
    if (!info) return;
    windowInfo = std::move(info);
    AddUISource(std::make_shared<WindowResource>(windowInfo->packageName, windowInfo->binderType));
}

// PRELOAD is also the answer for a window without a definition, so it does not prove that the
// window was registered under that id.
WindowId WindowExtend::windowId() const { return windowInfo ? windowInfo->windowId : WindowId::PRELOAD; }

// --- building ---------------------------------------------------------------------------

void WindowExtend::OnInit() {
    if (windowInfo) {
        std::unique_ptr<GObject> content =
            engine::ui::UIPackage::CreateObject(windowInfo->packageName, windowInfo->skinType);
        // Ownership moves to the pane only if the object is a component. Otherwise the unique_ptr
        // destroys it and the window goes on without content.
        if (content && content->asCom()) {
            SetContentPane(std::unique_ptr<GComponent>(static_cast<GComponent*>(content.release())));
        }
    }
    // Layout comes before the modal layer because the layer is centred from the window's size,
    // which a full-screen layout changes.
    InitLayout();
    InitModalLayer();
    InitWindowBaseFrame();
}

void WindowExtend::InitLayout() {
    switch (fitType) {
        case FitScreen::FullScreen:
            MakeFullScreen();
            if (bottomBand_ > 0 && aboveBottomBand) SetHeight(height() - bottomBand_);
            return;
        case FitScreen::Center: {
            // Centres in the parent if there is one, else in the UI root. Truncation keeps whole
            // pixels: an area 750 wide and a window 601 wide give 74.5, so x becomes 74.
            GObject* area = parent() ? static_cast<GObject*>(parent()) : &GRoot::inst();
            SetXY(std::trunc((area->width() - width()) * 0.5f), std::trunc((area->height() - height()) * 0.5f));
            // The two relations keep the window centred when the area changes size later; SetXY
            // alone would hold only for the current size.
            AddRelation(area, engine::ui::RelationType::CenterCenter);
            AddRelation(area, engine::ui::RelationType::MiddleMiddle);
            return;
        }
        // None shares the warning path: position and size stay as they are and the value is logged
        // as unhandled.
        case FitScreen::None:
            break;
    }
    engine::Log::Warn("@WindowExtend unhandle fitType " + ValueText(FitScreenName(fitType), fitType));
}

void WindowExtend::InitModalLayer() {
    // ReShow calls this again, so a layer that still exists is kept, and one released by an
    // earlier close is built anew.
    if (!useModal || modalLayer_) return;
    GRoot& root = GRoot::inst();
    auto layer = std::make_unique<GGraph>();
    layer->name = "ModalLayer";
    layer->DrawRect(root.width(), root.height(), 0, {}, {0, 0, 0, modalAlpha});
    // Index 0 puts the layer beneath the window's other children. The window owns it from here on,
    // and raw stays usable as long as the layer is a child.
    GGraph* raw = static_cast<GGraph*>(AddChildAt(std::unique_ptr<GObject>(std::move(layer)), 0));
    UIRef<GObject> rootRef(&root);
    // Gives the offset in window coordinates that makes the layer cover the root around a centred
    // window. A 600x800 window in a 750x1334 root gives (-75, -267).
    auto recentre = [this, raw, rootRef] {
        if (const GObject* r = rootRef.get())
            raw->SetXY((width() - r->width()) * 0.5f, (height() - r->height()) * 0.5f);
    };
    recentre();
    raw->AddRelation(&root, engine::ui::RelationType::Size);
    raw->onSizeChanged.Add(engine::ui::EventCallback0(recentre));
    // The size relation moves the layer back after resizing it; re-centre after that.
    rootSizeListener_ = root.onSizeChanged.Add(engine::ui::EventCallback0(recentre));
    // Kept so that the root listener can be removed later; the root may outlive this window, and
    // the listener captured this.
    modalRoot_ = rootRef;
    modalLayer_ = UIRef<GGraph>(raw);
}

void WindowExtend::InitWindowBaseFrame() {
    GObject* frameObject = frame();
    GComponent* frameCom = frameObject ? frameObject->asCom() : nullptr;
    // Content without a frame is allowed; it simply gets no close button wiring. Each named child
    // is optional too.
    if (!frameCom) return;
    if (GObject* btnClose = frameCom->GetChild("btnClose")) {
        btnClose->onClick.Add([this](engine::ui::EventContext& context) { OnCloseBtnClick(context); });
    }
    if (fitType == FitScreen::FullScreen) {
        if (GObject* bangs = frameCom->GetChild("imgBangs")) bangs->SetHeight(0);
    }
}

// --- showing ----------------------------------------------------------------------------

void WindowExtend::DoShowAnimation() {
    // Handlers and the class-wide hook run before any animation, so "opened" means that showing
    // has begun. OnShown follows at once without a fade, or after fadeInDuration with one.
    onOpened.Fire();
    if (calleeWindowOpen) calleeWindowOpen();
    if (playAudio) PlayClip(openAudio);
    TraceOp("open");

    if (fadeInType == FadeInType::None) {
        OnShown();
        return;
    }
    // Fades the whole window, including the modal layer, which is its child, while the tween
    // chosen below moves or scales only the pane.
    fadeInAlpha_ = AlphaTween(this, 0.0f, 1.0f, fadeInDuration, engine::Ease::OutQuart);
    GComponent* pane = contentPane();
    if (pane) pane->SetTouchable(false);
    CancelTimer(fadeInTimer_);
    // The timer, not the end of a tween, completes the show. It therefore also completes when
    // there is no pane or the fade type is not handled below.
    fadeInTimer_ = TimeManager::Add(fadeInDuration, Callback::Of(this, &WindowExtend::FadeInComplete), false,
                                    static_cast<const void*>(this));
    if (!pane) return;
    const GRoot& root = GRoot::inst();
    const glm::vec2 rest{0, 0};
    switch (fadeInType) {
        case FadeInType::ScaleIn:
            // A pivot at the middle makes the pane grow from its centre and not from its top-left
            // corner.
            pane->SetPivot(0.5f, 0.5f);
            _fadeInTweener = ScaleTween(pane, 0.0f, 1.0f, fadeInDuration, fadeInEase);
            return;
        case FadeInType::UpIn:
            // With a root height of 1334 the pane starts at y = -1334, one full screen above, and
            // slides down to 0. The other directions differ only in axis and sign.
            _fadeInTweener = MoveTween(pane, {0, -root.height()}, rest, fadeInDuration, fadeInEase);
            return;
        case FadeInType::DownIn:
            _fadeInTweener = MoveTween(pane, {0, root.height()}, rest, fadeInDuration, fadeInEase);
            return;
        case FadeInType::LeftIn:
            _fadeInTweener = MoveTween(pane, {-root.width(), 0}, rest, fadeInDuration, fadeInEase);
            return;
        case FadeInType::RightIn:
            _fadeInTweener = MoveTween(pane, {root.width(), 0}, rest, fadeInDuration, fadeInEase);
            return;
        // None has already returned above; the label only completes the switch.
        case FadeInType::None:
            break;
    }
    engine::Log::Warn("@WindowExtend->DoShowAnimation un handele FadeInType:" +
                      ValueText(FadeInName(fadeInType), fadeInType));
}

// Ends the fade-in by giving the pane its input back, which DoShowAnimation took away for the
// length of the animation.
void WindowExtend::FadeInComplete() {
    CancelTimer(fadeInTimer_);
    if (GComponent* pane = contentPane()) pane->SetTouchable(true);
    OnShown();
}

void WindowExtend::OnShown() {
    Window::OnShown();
    if (GGraph* layer = modalLayer_.get()) {
        // Attached only now, so a click on the layer during the fade-in does not close the window.
        // Set replaces the earlier handler, so repeated showing does not stack them.
        layer->onClick.Set([this](engine::ui::EventContext& context) { OnModalLayerClick(context); });
    }
}

void WindowExtend::ReShow(const std::vector<Payload>& values) {
    (void)values;
    // Closing released the modal layer even though the instance was kept, so it has to be rebuilt
    // before the window shows again.
    InitModalLayer();
    Show();
}

// --- closing ----------------------------------------------------------------------------

void WindowExtend::OnModalLayerClick(engine::ui::EventContext& context) {
    (void)context;
    if (closeWhenClickModal) Close(onlyHideWhenClose);
}

void WindowExtend::OnCloseBtnClick(engine::ui::EventContext& context) {
    (void)context;
    Close();
}

// Passes false, so a window closed this way, as by its close button, is disposed even if
// onlyHideWhenClose was set before.
void WindowExtend::Close() { Close(false); }

void WindowExtend::Close(bool hideOnly) {
    // Stored before the manager is called, because FinishClose reads the flag only after the hide
    // animation, to choose between keeping and disposing.
    onlyHideWhenClose = hideOnly;
    WindowManager::Close(std::string_view(uuid), hideOnly);
}

void WindowExtend::OnUpdate() {
    // The top-window test makes windows lower in the stack ignore the key, and onStage excludes a
    // hidden instance.
    if (closeWhenEscape && engine::Input::GetKeyDown(engine::KeyCode::Escape) && isTopWindow() && onStage()) {
        Close(onlyHideWhenClose);
    }
}

void WindowExtend::DoHideAnimation() {
    // Without a fade there is nothing to restore, so FadeOutComplete is bypassed.
    if (fadeOutType == FadeOutType::None) {
        HideImmediately();
        return;
    }
    // Starts from the current alpha, so a window that is not fully opaque does not flash to full
    // before fading.
    fadeOutAlpha_ = AlphaTween(this, alpha(), 0.0f, fadeOutDuration, engine::Ease::InQuart);
    GComponent* pane = contentPane();
    if (pane) pane->SetTouchable(false);
    CancelTimer(fadeOutTimer_);
    fadeOutTimer_ = TimeManager::Add(fadeOutDuration, Callback::Of(this, &WindowExtend::FadeOutComplete), false,
                                     static_cast<const void*>(this));
    if (!pane) return;
    const GRoot& root = GRoot::inst();
    // The motion starts wherever the pane is now, so a displaced pane does not jump first.
    const glm::vec2 from = {pane->x(), pane->y()};
    switch (fadeOutType) {
        case FadeOutType::ScaleOut:
            pane->SetPivot(0.5f, 0.5f);
            _fadeOutTweener = ScaleTween(pane, pane->scaleX(), 0.0f, fadeOutDuration, fadeOutEase);
            return;
        case FadeOutType::UpOut:
            _fadeOutTweener = MoveTween(pane, from, {0, -root.height()}, fadeOutDuration, fadeOutEase);
            return;
        case FadeOutType::DownOut:
            _fadeOutTweener = MoveTween(pane, from, {0, root.height()}, fadeOutDuration, fadeOutEase);
            return;
        case FadeOutType::LeftOut:
            _fadeOutTweener = MoveTween(pane, from, {-root.width(), 0}, fadeOutDuration, fadeOutEase);
            return;
        case FadeOutType::RightOut:
            _fadeOutTweener = MoveTween(pane, from, {root.width(), 0}, fadeOutDuration, fadeOutEase);
            return;
        case FadeOutType::AlphaOut:
            // Runs alongside the window's own alpha tween, with fadeOutEase instead of InQuart.
            _fadeOutTweener = AlphaTween(pane, pane->alpha(), 0.0f, fadeOutDuration, fadeOutEase);
            return;
        case FadeOutType::None:
            break;
    }
    engine::Log::Warn("@WindowExtend->DoHideAnimation un handele fadeOutType:" +
                      ValueText(FadeOutName(fadeOutType), fadeOutType));
}

void WindowExtend::FadeOutComplete() {
    CancelTimer(fadeOutTimer_);
    // The timer and the tweens run on the same scaled time but in different frame phases:
    // stop the hide tweens so that a last update cannot land on the hidden window.
    fadeOutAlpha_.Kill();
    _fadeOutTweener.Kill();
    GComponent* pane = contentPane();
    // Put the window back as designed before it leaves the stage, so that showing it
    // again (a window closed with onlyHideWhenClose) does not start from the faded-out
    // look. Nothing is drawn in between. The window may be freed by HideImmediately.
    SetAlpha(1.0f);
    // Undoes what any of the hide types can have changed, whichever one ran, and gives back the
    // input taken in DoHideAnimation.
    if (pane) {
        pane->SetTouchable(true);
        pane->SetXY(0, 0);
        pane->SetScale(1, 1);
        pane->SetAlpha(1.0f);
    }
    HideImmediately();
}

void WindowExtend::OnHide() {
    Window::OnHide();
    if (playAudio) PlayClip(closeAudio);
    // Must stay last: it may dispose the window.
    FinishClose();
}

void WindowExtend::FinishClose() {
    // Keeping a hidden instance is meant for windows with a single instance. For a multiOpen one
    // the flag is overridden, so the window is disposed below.
    if (onlyHideWhenClose && windowInfo && windowInfo->multiOpen) {
        engine::Log::Error("@WindowExtend multi open window must be dispose when close!");
        onlyHideWhenClose = false;
    }
    ReleaseModalLayer();
    KillFades();
    // Has to come before Dispose, which clears the handler list. Handlers find the modal layer
    // already released.
    onClosed.Fire();
    if (calleeWindowClose) calleeWindowClose();
    TraceOp("close");
    if (!onlyHideWhenClose) Dispose();
}

// Called from FinishClose and again from Dispose. The second call does nothing, because the first
// emptied both handles and set the listener id to 0.
void WindowExtend::ReleaseModalLayer() {
    if (GGraph* layer = modalLayer_.get()) {
        layer->onClick.Clear();
        layer->onSizeChanged.Clear();
        layer->Dispose();
    }
    if (GObject* root = modalRoot_.get(); root && rootSizeListener_) root->onSizeChanged.Remove(rootSizeListener_);
    rootSizeListener_ = 0;
    modalRoot_ = {};
    modalLayer_ = {};
}

void WindowExtend::KillFades() {
    _fadeInTweener.Kill();
    _fadeOutTweener.Kill();
    CancelTimer(standFadeTimer_);
}

void WindowExtend::Dispose() {
    // Makes repeated calls harmless, for example when an onClosed handler disposes the window
    // before FinishClose does.
    if (isDisposed()) return;
    CancelTimer(fadeInTimer_);
    CancelTimer(fadeOutTimer_);
    CancelTimer(standFadeTimer_);
    // Stops all six tweens, including the stand pair, before the base class takes the window down.
    for (engine::Tween* t : {&_fadeInTweener, &_fadeOutTweener, &fadeInAlpha_, &fadeOutAlpha_, &standScale_, &standAlpha_})
        t->Kill();
    ReleaseModalLayer();
    onOpened.Clear();
    onClosed.Clear();
    Window::Dispose();
}

// Takes the id by reference and zeroes it, 0 meaning no timer, so a second cancel has no effect
// and a stale id is not reused.
void WindowExtend::CancelTimer(std::uint32_t& id) {
    if (id != 0) TimeManager::Remove(id);
    id = 0;
}

void WindowExtend::TraceOp(const char* op) const {
    // The Wants test comes before any fields are built, so the argument values are not converted
    // when nobody traces windows.
    if (!windowInfo || !engine::Trace::Wants("window")) return;
    engine::TraceFields fields = {{"op", op}, {"id", std::string(WindowIdName(windowInfo->windowId))}};
    // Only opening records the arguments. Closing FINISH emits just op "close" and id "FINISH".
    if (std::string_view(op) == "open") {
        engine::TraceFields args = engine::TraceFields::array();
        for (const Payload& v : openValues_) args.push_back(v.ToJson());
        fields["args"] = std::move(args);
    }
    engine::Trace::Emit("window", fields);
}

// --- the alternative scale-and-fade set ---------------------------------------------------

void WindowExtend::UseStandScaleFadeAnm() {
    fadeInType = FadeInType::ScaleIn;
    fadeInEase = engine::Ease::OutBack;
    fadeOutType = FadeOutType::ScaleOut;
    fadeOutEase = engine::Ease::InBack;
    // Types and eases belong to this instance, but the durations are static: every window fades in
    // 0.46 s and out in 0.36 s from now until they are set again.
    fadeInDuration = 0.46f;
    fadeOutDuration = 0.36f;
}

void WindowExtend::StandScaleFadeIn() {
    GComponent* pane = contentPane();
    if (!pane) return;
    // Grows from the pane's current scale, so a pane already at 1 only fades in. The alpha
    // finishes at 0.17 s, about halfway through the 0.33 s scaling.
    standScale_ = ScaleTween(pane, pane->scaleX(), 1.0f, 0.33f, engine::Ease::OutBack);
    standAlpha_ = AlphaTween(pane, 0.0f, 1.0f, 0.17f, engine::Ease::Linear);
}

void WindowExtend::StandScaleFadeOut() {
    GComponent* pane = contentPane();
    if (!pane) return;
    standScale_ = ScaleTween(pane, pane->scaleX(), 0.0f, 0.33f, engine::Ease::InBack);
    CancelTimer(standFadeTimer_);
    // Fires 0.07 s after the 0.33 s scaling should end. OnStandFadeOut is empty here, so hiding or
    // closing at that point is left to a derived class.
    standFadeTimer_ = TimeManager::Add(0.4f, Callback::Of(this, &WindowExtend::OnStandFadeOut), false,
                                       static_cast<const void*>(this));
}

}  // namespace game
