#pragma once
#include <cassert>
#include <cstddef>
#include <memory>

namespace engine {

// Base of everything that lives in a scene (game objects and components). Objects
// are owned by the engine; game code holds them through Ref.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the moment Destroy was called; the object goes away at the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

protected:
    bool _destroyRequested = false;
};

// A non-owning handle to a scene object that reads as empty once the object has been
// destroyed (at the end of the frame in which Destroy was called).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            _life = static_cast<const Object*>(object)->weak_from_this();
            _raw = object;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (_raw && !_life.expired()) ? _raw : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        _life.reset();
        _raw = nullptr;
    }

private:
    std::weak_ptr<const Object> _life;
    T* _raw = nullptr;
};

} // namespace engine
