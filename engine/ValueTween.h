#pragma once
#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

namespace detail {
inline float TweenAdd(float a, float b) {
    return a + b;
}
inline float TweenSub(float a, float b) {
    return a - b;
}
inline float TweenMul(float a, float k) {
    return a * k;
}
inline Vector2 TweenAdd(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector2 TweenSub(Vector2 a, Vector2 b) {
    return a - b;
}
inline Vector2 TweenMul(Vector2 a, float k) {
    return a * k;
}
inline Vector3 TweenAdd(Vector3 a, Vector3 b) {
    return a + b;
}
inline Vector3 TweenSub(Vector3 a, Vector3 b) {
    return a - b;
}
inline Vector3 TweenMul(Vector3 a, float k) {
    return a * k;
}
inline Color TweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color TweenSub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color TweenMul(Color a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}
} // namespace detail

// A tween of one value (float, Vector2, Vector3 or Color) read and written through a
// getter and a setter. Made by Tweens::To and the property factories; the getter is called
// once, when the delay has passed, and the setter once per advance.
template <class T> class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T to, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _to(to) {}

    // Starts from `from` instead of the value the property has when the delay ends, and
    // sets the property to it at once. Call it before the other setters of the chain.
    ValueTween& From(T from) {
        _from = from;
        _hasFrom = true;
        if (!TargetLost()) {
            _setter(from);
        }
        return *this;
    }

private:
    void Begin() override {
        if (TargetLost()) {
            return;
        }
        _start = _hasFrom ? _from : _getter();
        _change = _relative ? _to : detail::TweenSub(_to, _start);
    }

    void Render(float fraction, int loop) override {
        if (TargetLost()) {
            return;
        }
        T base = _start;
        if (loopType() == LoopType::Incremental && loop > 0) {
            base = detail::TweenAdd(base, detail::TweenMul(_change, static_cast<float>(loop)));
        }
        _setter(detail::TweenAdd(base, detail::TweenMul(_change, Eased(fraction))));
    }

    Getter _getter;
    Setter _setter;
    T _to;
    T _from{};
    bool _hasFrom = false;
    T _start{};
    T _change{};
};

} // namespace engine
