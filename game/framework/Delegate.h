#pragma once
// A non-owning callable identified by (receiving object, handler): the listeners of the
// event bus and the models, and the callbacks of the timer table. Two delegates built
// separately from the same object and the same handler compare equal, which is what
// lets an owner unsubscribe by building a fresh one. Trivially copyable; never allocates.
#include <cstring>
#include <type_traits>

namespace game {

namespace detail {

// Pointer-to-member traits: the class a member function pointer belongs to.
template <class H>
struct MemberClass;
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...)> { using type = C; };
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const> { using type = const C; };
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) noexcept> { using type = C; };
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> { using type = const C; };

}  // namespace detail

// Delegate<Args...> calls a handler with Args. A handler may also ignore the arguments
// (for example a listener of an event without payload may take none).
//
// Forms:
//   Delegate::Of(obj, &Class::Method)      member function, with Args or without arguments
//   Delegate::Of(obj, [](Class* self, ...) { ... })   captureless lambda given the receiver
//   Delegate::Of(&FreeFunction)            free or static function (receiver null)
// Identity: same receiver pointer (after conversion to the handler's class), same handler.
// A lambda's identity is its type, so keep the lambda in one place (a named constant or
// a function returning the delegate) if it must be removed again.
template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // A free or static function taking Args.
    Delegate(void (*fn)(Args...)) { Init(nullptr, &kOps<void (*)(Args...), void>, fn); }  // NOLINT: implicit on purpose

    static Delegate Of(void (*fn)(Args...)) { return Delegate(fn); }

    // A free or static function that ignores the arguments.
    static Delegate Of(void (*fn)())
        requires(sizeof...(Args) > 0)
    {
        Delegate d;
        d.Init(nullptr, &kOps<void (*)(), void>, fn);
        return d;
    }

    // A member function of `receiver`'s class (or one of its bases).
    template <class T, class H>
        requires std::is_member_function_pointer_v<H>
    static Delegate Of(T* receiver, H handler) {
        using C = typename detail::MemberClass<H>::type;
        static_assert(std::is_convertible_v<T*, C*>, "the handler must belong to the receiver's class");
        C* base = receiver;  // identity uses the handler's class, whichever pointer was given
        Delegate d;
        d.Init(static_cast<const void*>(base), &kOps<H, C>, handler);
        return d;
    }

    // A captureless lambda (or other empty function object) called with the receiver.
    template <class T, class F>
        requires(std::is_class_v<F> && std::is_empty_v<F> && std::is_trivially_copyable_v<F> &&
                 (std::is_invocable_v<const F&, T*, Args...> || std::is_invocable_v<const F&, T*>))
    static Delegate Of(T* receiver, F fn) {
        Delegate d;
        d.Init(static_cast<const void*>(receiver), &kOps<F, T>, fn);
        return d;
    }

    // Calls the handler; an empty delegate does nothing.
    void operator()(Args... args) const {
        if (ops_) ops_->invoke(receiver_, storage_, args...);
    }

    explicit operator bool() const { return ops_ != nullptr; }
    const void* receiver() const { return receiver_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.ops_ == b.ops_ && a.receiver_ == b.receiver_ && (!a.ops_ || a.ops_->equal(a.storage_, b.storage_));
    }

private:
    // Room for a member function pointer (two words on the Itanium ABI).
    static constexpr std::size_t kStorage = 2 * sizeof(void*);

    struct Ops {
        void (*invoke)(const void* receiver, const unsigned char* storage, Args... args);
        bool (*equal)(const unsigned char* a, const unsigned char* b);
    };

    template <class H>
    static H Load(const unsigned char* storage) {
        H h;
        std::memcpy(static_cast<void*>(&h), storage, sizeof(H));
        return h;
    }

    // H: the stored handler type; C: the receiver's class (void for free functions).
    template <class H, class C>
    static void Invoke(const void* receiver, const unsigned char* storage, Args... args) {
        H h = Load<H>(storage);
        if constexpr (std::is_void_v<C>) {
            if constexpr (std::is_invocable_v<H, Args...>) h(args...);
            else h();
        } else {
            // The receiver was stored from a C*, so casting constness back is sound.
            auto* self = const_cast<std::remove_const_t<C>*>(static_cast<const std::remove_const_t<C>*>(receiver));
            if constexpr (std::is_member_function_pointer_v<H>) {
                if constexpr (std::is_invocable_v<H, C*, Args...>) (self->*h)(args...);
                else (self->*h)();
            } else {
                if constexpr (std::is_invocable_v<const H&, C*, Args...>) h(self, args...);
                else h(self);
            }
        }
    }

    template <class H>
    static bool Equal(const unsigned char* a, const unsigned char* b) {
        if constexpr (std::is_empty_v<H>) {
            return true;  // same lambda type: same code
        } else {
            return Load<H>(a) == Load<H>(b);
        }
    }

    template <class H, class C>
    static constexpr Ops kOps{&Invoke<H, C>, &Equal<H>};

    template <class H>
    void Init(const void* receiver, const Ops* ops, H handler) {
        static_assert(sizeof(H) <= kStorage, "handler does not fit the delegate");
        static_assert(std::is_trivially_copyable_v<H>);
        receiver_ = receiver;
        ops_ = ops;
        if constexpr (!std::is_empty_v<H>) std::memcpy(storage_, static_cast<const void*>(&handler), sizeof(H));
    }

    const void* receiver_ = nullptr;
    const Ops* ops_ = nullptr;
    alignas(void*) unsigned char storage_[kStorage] = {};
};

}  // namespace game
