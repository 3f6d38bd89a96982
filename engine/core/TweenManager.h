#pragma once
// Runs every tween of one Engine: the slots behind Tween handles, advanced once per frame.
// Slots live at stable addresses and are recycled only between updates, so callbacks may
// create and kill tweens (their own included) while the tweens are being advanced.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/core/Tweens.h"

namespace engine {

class TweenManager {
public:
    explicit TweenManager(std::uint64_t engineSerial) : engine_(engineSerial) {}

    Tween Create(int dims, const glm::vec4& from, const glm::vec4& to, float duration, std::int64_t frame);
    // The phase of the frame: advances every tween created before `frame`.
    void Advance(std::int64_t frame, double scaledDt, double unscaledDt);

    int Kill(const Object& target, bool complete);
    int KillAll(bool complete);
    int activeCount() const;

    // For the Tween handle.
    struct Slot {
        enum class State { Free, Active, Dead };
        State state = State::Free;
        std::uint32_t generation = 0;
        int dims = 1;
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        double duration = 0.0;
        double elapsed = 0.0;     // into the current loop, seconds
        double delayLeft = 0.0;   // seconds
        Ease ease = Ease::OutQuad;
        int loops = 1;            // total plays, -1 forever
        int loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool paused = false;
        bool unscaled = false;
        std::int64_t createdFrame = 0;
        const Object* target = nullptr;
        std::shared_ptr<ObjectLife> targetLife;
        std::function<void(const glm::vec4&)> onUpdate;
        std::function<void()> onComplete;
    };
    Slot* Get(const Tween& handle);
    void Kill(Slot& slot, bool complete);

private:
    glm::vec4 ValueAt(const Slot& slot) const;
    glm::vec4 EndValue(const Slot& slot) const;
    void Retire(Slot& slot);
    void Sweep();

    std::uint64_t engine_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::uint32_t> free_;
    bool advancing_ = false;
};

}  // namespace engine
