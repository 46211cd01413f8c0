// Ref<T>: a non-owning reference to an object or component that reads as empty once the
// target has been destroyed (removed from its scene at the end of a frame).
//
// The one rule for reaching through a Ref: `get()` (and `if (ref)`) is for a target that may
// be gone; `->` and `*` are for a target that must be there, and throw MissingObject when it
// is not. The engine logs that error and ends the step that met it, as with any other error
// in content, so a controller that outlives a piece stops that step instead of crashing.
#pragma once

#include <memory>
#include <stdexcept>

namespace engine {

class MissingObject : public std::runtime_error {
 public:
  MissingObject()
      : std::runtime_error("reached through a reference whose object is destroyed or was never set") {}
};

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
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* target = get();
    if (!target) throw MissingObject();
    return *target;
  }
  explicit operator bool() const { return !ptr_.expired(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return ptr_.expired(); }
  void reset() { ptr_.reset(); }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
