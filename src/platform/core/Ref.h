// Handles to objects and components that read as none once their target is destroyed.
#pragma once

#include <memory>

namespace platform {

/// The token a live object or component holds; handles watch it.
using AliveToken = std::shared_ptr<const bool>;

inline AliveToken MakeAliveToken() {
    return std::make_shared<const bool>(true);
}

/// A non-owning handle. `Get()` is null once the target is destroyed, so a destroyed target is never a
/// dangling pointer.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    Ref(const Ref<U>& other) : mTarget(other.Get()), mAlive(other.Token()) {}

    void Reset(T* target = nullptr) {
        mTarget = target;
        mAlive = target ? target->Token() : std::weak_ptr<const bool>{};
    }
    T* Get() const { return mAlive.expired() ? nullptr : mTarget; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    std::weak_ptr<const bool> Token() const { return mAlive; }
    /// Where the target is or was, live or not: only for a prefetch hint, which never reads it.
    const void* Address() const { return mTarget; }

  private:
    T* mTarget = nullptr;
    std::weak_ptr<const bool> mAlive;
};

}  // namespace platform
