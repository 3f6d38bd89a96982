#pragma once
// DelayLine: a person's reaction delay on a yes/no decision. Decisions go in with the time
// they were made; what comes out is the latest decision at least `delay` seconds old, as
// if the hand acted on what the eyes saw a moment ago. Fixed storage, no allocation.
#include <array>
#include <cstddef>

namespace bot {

class DelayLine {
public:
    explicit DelayLine(double delay, bool initial = false) : delay_(delay), current_(initial) {}

    // Forgets every pending decision; `value` acts from now on.
    void Reset(bool value) {
        count_ = 0;
        current_ = value;
        latest_ = value;
    }

    // Records the decision made at `time` (seconds, not earlier than the last one) and
    // returns the decision that acts at that time.
    bool Push(double time, bool decision) {
        if (decision != latest_) {
            latest_ = decision;
            if (count_ == kCapacity) Pop();  // a mind changing this often: the oldest change acts now
            ring_[(head_ + count_) % kCapacity] = {time, decision};
            ++count_;
        }
        while (count_ > 0 && ring_[head_].time + delay_ <= time + 1e-9) Pop();
        return current_;
    }

    bool current() const { return current_; }

private:
    struct Entry {
        double time;
        bool decision;
    };
    static constexpr std::size_t kCapacity = 256;  // changes of mind a delay can hold

    void Pop() {
        current_ = ring_[head_].decision;
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }

    double delay_;
    bool current_;  // the decision acting now
    bool latest_ = current_;  // the last decision pushed
    std::array<Entry, kCapacity> ring_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace bot
