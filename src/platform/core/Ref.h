#pragma once

#include <memory>

namespace hh {

// A weak handle to a game object or component: reads as gone (null) once the target is destroyed.
// Registries, joints and anything kept across frames hold these instead of raw pointers.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { *this = target; }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.get()), life_(other.lifeToken()) {}

    Ref& operator=(T* target) {
        ptr_ = target;
        life_ = target ? target->lifeToken() : std::weak_ptr<const void>{};
        return *this;
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<const void>& lifeToken() const { return life_; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

// Owned by every object and component; its expiry is what makes handles read as gone.
class LifeToken {
  public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<const void> weak() const { return token_; }
    void expire() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

}  // namespace hh
