#pragma once
// WindowExtend: the base of every game window. Builds its content from the component its
// registration names, lays itself out in the UI root (centred or full screen), can put its
// own modal layer under itself, plays the show and hide animations, wires the frame's
// close button and the back key, and disposes itself when closed (or only hides, to be
// shown again by WindowManager::Open through ReShow).
//
// Windows are built and owned through WindowManager (which hands them to the UI root);
// a derived constructor sets the fields below (fitType, fadeInType, useModal...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Tweens.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/Window.h"
#include "game/framework/Payload.h"
#include "game/framework/WindowEvent.h"
#include "game/framework/WindowId.h"
#include "game/framework/WindowInfo.h"

namespace game {

// Layout of a window in the UI root.
enum class FitScreen { None = 0, Center = 1, FullScreen = 2 };
// Show animation of the content pane.
enum class FadeInType { None, ScaleIn, UpIn, DownIn, LeftIn, RightIn };
// Hide animation of the content pane.
enum class FadeOutType { None, ScaleOut, UpOut, DownOut, LeftOut, RightOut, AlphaOut };

std::string_view FitScreenName(FitScreen fit);

class WindowExtend : public engine::ui::Window {
public:
    WindowExtend();
    ~WindowExtend() override;

    // --- set by derived constructors ---------------------------------------------------------
    bool useModal = false;             // the window puts its own modal layer under itself
    float modalAlpha = 0.4f;           // opacity of that layer, 0..1
    bool closeWhenClickModal = false;  // a click on the layer closes the window
    FitScreen fitType = FitScreen::Center;
    // A full-screen window ends above the bottom band (the banner strip). Off for a window
    // whose transitions move bottom-aligned parts to fixed places: shrinking it would move
    // those parts and not the animated ones, so they would overlap.
    bool aboveBottomBand = true;
    FadeInType fadeInType = FadeInType::None;
    engine::Ease fadeInEase = engine::Ease::OutBack;   // ease of the show motion
    FadeOutType fadeOutType = FadeOutType::None;
    engine::Ease fadeOutEase = engine::Ease::InBack;   // ease of the hide motion
    bool fadeModalLayer = true;        // carried for the content designers; nothing reads it
    bool playAudio = false;            // play openAudio / closeAudio
    // Closing hides the window and keeps the instance (the next Open shows it again).
    bool onlyHideWhenClose = false;
    bool closeWhenEscape = false;      // the back key closes the window while it is on top

    // Identity of this instance in WindowManager: 32 hexadecimal digits.
    const std::string uuid;
    // Its registered definition (set when WindowManager builds the window).
    std::shared_ptr<const WindowInfo> windowInfo;
    WindowEvent onOpened;  // the window starts showing
    WindowEvent onClosed;  // the window has been hidden

    // --- class-wide ---------------------------------------------------------------------------
    static inline float fadeInDuration = 0.5f;   // seconds
    static inline float fadeOutDuration = 0.3f;  // seconds
    static inline std::string openAudio;         // sound clip path; empty: none
    static inline std::string closeAudio;
    static inline std::function<void()> calleeWindowOpen;   // any window opened
    static inline std::function<void()> calleeWindowClose;  // any window closed

    // UI pixels kept free at the bottom of the screen (the banner strip): full-screen windows
    // end above it, so their bottom-aligned buttons move up with it. Setting it resizes the
    // full-screen windows on the UI root.
    static void SetBottomBand(float height);
    static float bottomBand() { return bottomBand_; }

    WindowId windowId() const;
    bool isTopWindow() const { return isTop(); }
    engine::ui::GGraph* modalLayer() const { return modalLayer_.get(); }
    // The argument values of the Open that built or last reshowed the window.
    const std::vector<Payload>& openValues() const { return openValues_; }

    // Shows the window again after it was closed with onlyHideWhenClose (the base ignores
    // the values; windows that take arguments read them here).
    virtual void ReShow(const std::vector<Payload>& values);
    virtual void OnModalLayerClick(engine::ui::EventContext& context);
    // Closes through WindowManager (disposing the window).
    virtual void Close();
    // Stores the flag, then closes through WindowManager (the back key and the modal
    // layer close this way).
    virtual void Close(bool hideOnly);
    virtual void OnStandFadeOut() {}
    virtual void OnCloseBtnClick(engine::ui::EventContext& context);

    void Dispose() override;
    void OnUpdate() override;

    // The alternative scale-and-fade animation set (no window of the game uses it).
    void UseStandScaleFadeAnm();
    void StandScaleFadeIn();
    void StandScaleFadeOut();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoShowAnimation() override;
    void DoHideAnimation() override;

    void InitLayout();
    void InitModalLayer();
    void InitWindowBaseFrame();

private:
    friend class WindowManager;
    friend void ResetGameState();
    static void ResetClassDefaults();  // durations, sounds and hooks back to their defaults
    // Called by WindowManager right after building: the definition and the UI source.
    void Attach(std::shared_ptr<const WindowInfo> info, std::vector<Payload> values);
    void FadeInComplete();
    void FadeOutComplete();
    // The close steps that follow hiding: modal layer, fades, onClosed, disposal.
    void FinishClose();
    void ReleaseModalLayer();
    void KillFades();
    void CancelTimer(std::uint32_t& id);
    void TraceOp(const char* op) const;

    static inline float bottomBand_ = 0.0f;

    std::vector<Payload> openValues_;
    engine::ui::UIRef<engine::ui::GGraph> modalLayer_;
    engine::ui::UIRef<engine::ui::GObject> modalRoot_;  // the root the layer follows
    int rootSizeListener_ = 0;                          // its onSizeChanged listener id
    engine::Tween _fadeInTweener, _fadeOutTweener;  // running show / hide motions
    engine::Tween fadeInAlpha_, fadeOutAlpha_, standScale_, standAlpha_;
    std::uint32_t fadeInTimer_ = 0, fadeOutTimer_ = 0, standFadeTimer_ = 0;  // TimeManager ids
};

}  // namespace game
