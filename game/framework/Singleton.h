#pragma once
// Singleton<T>: the process-wide single instance that models and services reach through
// `T::inst()`. Created on first use, alive until the process ends; only ResetGameState
// drops it. Derive as `class CharModel : public ModelBase, public Singleton<CharModel>`
// and give T a public constructor taking `CreateKey`, which only Singleton can make.
#include <memory>

namespace game {

template <class T>
class Singleton {
public:
    static T& inst() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) slot = std::make_unique<T>(CreateKey{});
        return *slot;
    }

    // The instance if one exists, without making one (code that lets go of a model while
    // the process winds down).
    static T* existing() { return Slot().get(); }

    // Drops the instance so that the next inst() reads everything afresh. Only through
    // ResetGameState.
    static void ResetInstance() { Slot().reset(); }

protected:
    // Proof of creation through inst(): T's constructor takes one, nobody else can make one.
    class CreateKey {
        friend class Singleton<T>;
        explicit CreateKey() = default;
    };

    Singleton() = default;
    ~Singleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace game
