#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;

// A routine: a C++20 coroutine owned by a component, resumed by the frame loop.
//   Routine Blink() { co_await WaitForSeconds{2}; ...; co_await NextFrame{}; }
// A routine may await another routine: `co_await Child();` runs the child in place and
// resumes when it ends.
class Routine {
public:
    enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        int waitFrame = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) {
                _handle.destroy();
            }
            _handle = other._handle;
            other._handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle _handle;
};

namespace detail {
int CurrentFrame();
}

// Resumes at the first frame at which the scaled time since the wait began reaches the value.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::ScaledSeconds;
        h.promise().remaining = seconds;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// The same on unscaled (real) time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::RealSeconds;
        h.promise().remaining = seconds;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Tested once per frame, from the next frame on.
//
// GCC 12 destroys the temporaries of a co_await expression twice. A predicate written in the
// co_await itself must therefore own nothing (capture pointers, references and plain values):
//     co_await WaitUntil{[this] { return _done; }};
// A predicate that holds a handle (a shared_ptr, a string, a function) is built first, outside
// the co_await, and awaited by name:
//     auto loaded = WaitUntil::Holding([op] { return op->isDone(); });
//     co_await loaded;
struct WaitUntil {
    template <class F>
    WaitUntil(F predicate) : predicate(std::move(predicate)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "a predicate written in a co_await must own nothing: use WaitUntil::Holding "
                      "and await it by name");
    }
    template <class F>
    static WaitUntil Holding(F predicate) {
        WaitUntil wait;
        wait.predicate = std::move(predicate);
        return wait;
    }
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().until = std::move(predicate);
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}

private:
    WaitUntil() = default;
};

// Waits while the predicate holds; the same rule on what it may own as WaitUntil.
struct WaitWhile {
    template <class F>
    WaitWhile(F predicate) : predicate(std::move(predicate)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "a predicate written in a co_await must own nothing: build the wait by name");
    }
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().until = [p = std::move(predicate)] { return !p(); };
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::NextFrame;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every update.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::EndOfFrame;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct RoutineEntry;

// Identifies one started routine; empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineRunner;
    std::weak_ptr<RoutineEntry> _entry;
};

// Runs every routine. Used by Component and the frame loop.
class RoutineRunner {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle& handle);
    static void StopAllOwnedBy(const Component* owner);
    // After the updates of a frame.
    static void ResumeFrame();
    // At the end of a frame.
    static void ResumeEndOfFrame();
    static size_t RunningCount();
    static void Reset();
};

} // namespace engine
