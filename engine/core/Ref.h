#pragma once
// Ref<T>: a weak handle to a game object or component. It tests false from the moment the
// object is destroyed, and never dangles: the memory it points at is only read while the
// object is alive.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    // The object, or null once it is destroyed.
    T* get() const { return alive() ? ptr_ : nullptr; }
    bool alive() const { return life_ && !life_->destroyed; }
    explicit operator bool() const { return alive(); }

    T* operator->() const {
        Log::Assert(alive(), "Ref: used a handle whose object was destroyed; test the handle first");
        return get();
    }
    T& operator*() const { return *operator->(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two handles are equal when they name the same live object; dead handles equal null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;

    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
