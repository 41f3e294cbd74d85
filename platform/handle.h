// Weak handles: references between scene objects and components that read as empty once the
// target has been destroyed. Every object that can be referred to this way derives from
// `Tracked`; a `Ref<T>` never dangles, it only becomes empty.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// Shared flag that outlives its owner; cleared when the owner is destroyed.
struct Lifetime {
    bool alive = true;
};

/// Base of everything a `Ref` may point at.
class Tracked {
public:
    Tracked() : life_(std::make_shared<Lifetime>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }

    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

private:
    std::shared_ptr<Lifetime> life_;
};

/// A weak reference to a tracked object. `get()` is null once the target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->lifetime() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(ptr_ ? other.lifetime() : nullptr) {}

    /// The target, or null when none was set or it has been destroyed.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    /// Access that treats a missing target as a programming error (a broken scene reference).
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw std::logic_error("access through an empty or destroyed reference");
        return *p;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace engine
