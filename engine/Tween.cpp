/*
 * Plays one animation along a time line that starts with its delay and ends with its last loop.
 * Advance adds the frame's delta to the position, Goto moves there and calls Begin once the delay
 * has passed, and RenderLoop turns a loop and its time into the fraction given to Render.
 * Completing and killing both finish in End, which calls OnEnded once. Callbacks may kill the
 * tween while it is moving, so the state flags are set before completion callbacks run.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"

namespace engine {
namespace {
// A frame that passes more loops than this (a tiny duration after a long stall) shows
// only the last ones: each loop end would be overwritten at once anyway.
constexpr int MaxLoopEndsPerMove = 1000;

// A rect transform animates its object's transform, so both name one target.
const Object* NormalizeTarget(const Object* target) {
    if (auto* rect = dynamic_cast<const RectTransform*>(target)) {
        return &rect->gameObject();
    }
    return target;
}

float SanitizeSeconds(float seconds) {
    // NaN fails the comparison, so it becomes 0 just as negative and infinite values do.
    return (seconds > 0 && std::isfinite(seconds)) ? seconds : 0.0f;
}
} // namespace

Tween::Tween(float duration) : _duration(SanitizeSeconds(duration)) {}
Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
    _ease = ease;
    _easeParams = params;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = SanitizeSeconds(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops == 0) {
        loops = 1;
    }
    // Every negative count is stored as -1, the one value that stands for endless.
    _loops = loops < 0 ? -1 : loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    target = NormalizeTarget(target);
    // Kept apart from the reference, because a null reference alone cannot tell a destroyed target
    // from one never set.
    _hasTarget = target != nullptr;
    _target = Ref<Object>(const_cast<Object*>(target));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) {
        return;
    }
    if (complete && !TargetLost()) {
        double end = TotalLength();
        if (!std::isfinite(end)) {
            // An endless tween stops at the end of its current loop: with delay 1, duration 2 and
            // position 6, played is 5, so end is 1 + (2 + 1) * 2 = 7. The duration is above 0
            // here, since EffectiveLoops turns endless empty loops into one.
            double played = std::max(0.0, _position - _delay);
            end = _delay + (std::floor(played / _duration) + 1) * _duration;
        }
        _completed = true; // a callback that kills again must not re-enter
        // Goto runs Begin first if the tween is still in its delay, so the end value is shown even
        // then.
        Goto(end);
        if (_onComplete) {
            _onComplete();
        }
    }
    End(true);
}

void Tween::Pause() {
    _paused = true;
}
void Tween::Play() {
    _paused = false;
}

bool Tween::IsActive() const {
    return !_killed && !_completed;
}
bool Tween::IsPlaying() const {
    return IsActive() && !_paused;
}

const Object* Tween::target() const {
    return _hasTarget ? _target.get() : nullptr;
}

bool Tween::HasTarget(const Object* target) const {
    target = NormalizeTarget(target);
    return _hasTarget && target != nullptr && _target.get() == target;
}

float Tween::Eased(float fraction) const {
    return EaseValue(_ease, fraction, _easeParams);
}

bool Tween::TargetLost() const {
    return _hasTarget && !_target;
}

int Tween::EffectiveLoops() const {
    // Endless loops of nothing would never let a frame end.
    return (_loops < 0 && _duration <= 0) ? 1 : _loops;
}

double Tween::PlayLength() const {
    int loops = EffectiveLoops();
    return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(_duration) * loops;
}

int Tween::LoopAt(double timeAfterDelay) const {
    int loops = EffectiveLoops();
    if (_duration <= 0) {
        return loops - 1;
    }
    double loop = std::floor(std::max(0.0, timeAfterDelay) / _duration);
    if (loops > 0) {
        // The exact end belongs to the last loop, not to the start of one more: 3 loops of 2
        // seconds at time 6 give loop 2, not 3.
        loop = std::min(loop, static_cast<double>(loops - 1));
    }
    // Capped before the cast, as converting a double too large for int is undefined.
    return static_cast<int>(std::min(loop, static_cast<double>(std::numeric_limits<int>::max() - 1)));
}

void Tween::RenderLoop(int loop, double timeInLoop) {
    float fraction = _duration > 0 ? Clamp01(static_cast<float>(timeInLoop / _duration)) : 1.0f;
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) {
        // Odd loops run backwards: a quarter into loop 1 shows fraction 0.75.
        fraction = 1 - fraction;
    }
    Render(fraction, loop);
}

bool Tween::Goto(double position) {
    const double old = _position;
    _position = position;
    if (position < _delay) {
        _atEnd = false;
        if (_begun && position < old) {
            RenderLoop(0, 0); // rewound by a sequence to before its start
        }
        return false;
    }
    if (!_begun) {
        _begun = true;
        Begin();
    }
    const double length = PlayLength();
    // The old position may still lie in the delay, so it is clamped to the start of the first
    // loop.
    const double from = std::clamp(old - _delay, 0.0, length);
    const double to = std::min(position - _delay, length);
    const int fromLoop = LoopAt(from);
    const int toLoop = LoopAt(to);
    if (toLoop > fromLoop) {
        // Shows the end of each loop passed. With duration 1 and no delay, a move from 0.5 to 2.25
        // shows the ends of loops 0 and 1, then loop 2 at 0.25.
        for (int k = std::max(fromLoop, toLoop - MaxLoopEndsPerMove); k < toLoop; ++k) {
            RenderLoop(k, _duration);
        }
    } else if (toLoop < fromLoop) {
        // Going backwards, the starts of the loops left behind are shown, latest first.
        for (int k = fromLoop; k > toLoop && k > fromLoop - MaxLoopEndsPerMove; --k) {
            RenderLoop(k, 0);
        }
    }
    RenderLoop(toLoop, to - static_cast<double>(toLoop) * _duration);
    if (_onUpdate && !TargetLost()) {
        _onUpdate();
    }
    const bool wasAtEnd = _atEnd;
    _atEnd = to >= length;
    // True only on arrival, so a repeated move to the end does not report completion again.
    return _atEnd && !wasAtEnd;
}

void Tween::Advance(float unscaledDelta, float scaledDelta) {
    if (!IsPlaying()) {
        return;
    }
    if (TargetLost()) {
        End(true);
        return;
    }
    float delta = _unscaled ? unscaledDelta : scaledDelta;
    // Also catches NaN. A zero delta still goes on to Goto, so a tween of no length completes even
    // while the time scale is 0.
    if (!(delta > 0)) {
        delta = 0;
    }
    const double next = std::min(_position + delta, TotalLength());
    // OnUpdate may have killed the tween inside Goto; the second check keeps it from completing
    // after that.
    if (Goto(next) && IsActive()) {
        _completed = true;
        if (_onComplete && !TargetLost()) {
            _onComplete();
        }
        End(false);
    }
}

void Tween::End(bool killed) {
    if (_ended) {
        return;
    }
    _ended = true;
    if (killed) {
        _killed = true;
    } else {
        _completed = true;
    }
    OnEnded(killed);
}

} // namespace engine

namespace engine {

bool TweenHandle::IsActive() const {
    return get() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    Tween* tween = get();
    return tween && tween->IsPlaying();
}

void TweenHandle::Kill(bool complete) {
    if (Tween* tween = get()) {
        tween->Kill(complete);
    }
}

Tween* TweenHandle::get() const {
    // The lock ends with this call, so the returned pointer does not keep the tween alive.
    std::shared_ptr<Tween> tween = _tween.lock();
    return (tween && tween->IsActive()) ? tween.get() : nullptr;
}

} // namespace engine
