// Ref<T>: a non-owning reference to an object or component that reads as empty once the
// target has been destroyed (removed from its scene at the end of a frame).
#pragma once

#include <memory>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: allows `ref = nullptr`
  template <class U>
  Ref(const std::shared_ptr<U>& p) : ptr_(p) {}  // NOLINT
  // From a raw pointer to a live engine object (objects and components are shared-owned).
  template <class U>
  Ref(U* p)
      : ptr_(p ? std::static_pointer_cast<T>(p->shared_from_this()) : std::shared_ptr<T>()) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.lock()) {}  // NOLINT

  T* get() const { return ptr_.lock().get(); }
  std::shared_ptr<T> lock() const { return ptr_.lock(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !ptr_.expired(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return ptr_.expired(); }
  void reset() { ptr_.reset(); }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
