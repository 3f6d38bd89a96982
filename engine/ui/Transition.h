#pragma once
// Transition: a keyframed animation of a component's children (position, size, scale,
// alpha, rotation, colour, visibility), played once, N times or forever, after an
// optional delay. Labels name moments of the timeline: SetHook(label, callback) is
// called each time playback passes the label, and a label on a key lets SetValue
// replace that key's value. Advanced by GRoot::Update with the frame time.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/GObject.h"
#include "engine/ui/PackageItem.h"

namespace engine::ui {

class GComponent;

class Transition {
public:
    Transition(GComponent& owner, const TransitionDesc& desc);
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    std::string name;

    // times: how many cycles (-1 = forever); delay in seconds before the first cycle.
    void Play(int times = 1, float delay = 0, std::function<void()> onComplete = {});
    void Play(std::function<void()> onComplete) { Play(1, 0, std::move(onComplete)); }
    // Stops; setToComplete puts every track at its end value, processCallback then calls
    // the completion callback.
    void Stop(bool setToComplete = true, bool processCallback = false);
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    bool playing() const { return playing_; }

    void SetHook(std::string_view label, std::function<void()> callback);
    void ClearHooks() { hooks_.clear(); }
    // Replaces the value of the key labelled `label` (x, y for positions; one number for
    // alpha and rotation; r, g, b, a for colours). Warns when no key has that label.
    void SetValue(std::string_view label, std::initializer_list<float> values);
    template <class... F>
    void SetValue(std::string_view label, F... values) { SetValue(label, {static_cast<float>(values)...}); }

    float totalDuration() const { return duration_; }
    float timeScale = 1;  // multiplies the frame time

    // One frame (seconds); called by the ticker.
    void Advance(float dt);

private:
    struct Track {
        UIRef<GObject> target;
        TransitionProp prop;
        std::vector<TrackKeyDesc> keys;
    };
    struct Hook {
        std::string label;
        std::function<void()> callback;
    };
    void StartCycle();
    void ApplyAt(float t);
    // Calls hooks of labels in (from, to]; false if playback was stopped or restarted.
    bool FireHooks(float from, float to);
    void Complete();

    GComponent& owner_;
    std::vector<Track> tracks_;
    std::vector<std::pair<std::string, float>> labels_;
    std::vector<Hook> hooks_;
    std::function<void()> onComplete_;
    float duration_ = 0;
    float time_ = 0, delayLeft_ = 0;
    int timesLeft_ = 0;
    bool playing_ = false, paused_ = false;
    int generation_ = 0;  // bumped by Play and Stop: a hook that restarts is noticed
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The transitions that are playing; GRoot::Update advances them.
namespace UITicker {
void Add(Transition* transition, std::weak_ptr<void> life);
void Advance(float dt);
void Clear();
}  // namespace UITicker

}  // namespace engine::ui
