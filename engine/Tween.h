#pragma once
#include <functional>
#include <memory>

#include "engine/Ease.h"
#include "engine/Object.h"

namespace engine {

class Sequence;

// How a tween with more than one loop goes on after each loop.
enum class LoopType {
    Restart,     // jump back to the start value and play again
    Yoyo,        // play backwards, then forwards again, ...
    Incremental, // play again from where the last loop ended (each loop adds end - start)
};

// One running animation. Tweens are created by the `Tweens` factories (or `Tweens::To`),
// owned by the engine and configured through the reference the factory returns:
//
//   Tweens::Scale(rect.transform(), 1.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true)
//       .OnComplete([this] { _isTweening = false; });
//
// A tween waits for its delay, then takes its start value (the property's value at that
// moment unless `From` gave one) and plays its loops; when the last loop ends it sets the
// end value, calls OnUpdate then OnComplete, and is gone. A tween with infinite loops runs
// until it is killed. Configure a tween in the frame it is created; it first advances in
// the next tween update (the same frame, when created before the frame's tween pass).
//
// Every tween advances once per frame by the frame's scaled delta, or the unscaled one
// after SetUpdate(true) (the delay too), so unscaled tweens play on while the time scale is
// 0. Tweens update in the order they were created, so of two tweens on one property the
// later one wins. A tween keeps playing while its target object is inactive; when its
// target is destroyed it ends silently, without touching the object or calling back.
//
// The reference stays valid only while the tween is active; keep a TweenHandle to ask or
// kill later.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, const EaseParams& params);
    // Seconds to wait before the tween takes its start value and plays.
    Tween& SetDelay(float seconds);
    // `loops` plays in all (-1: forever). A tween inside a sequence must have finite loops.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: the tween and its delay run on unscaled (real) time.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The object the tween animates, for Tweens::Kill(target) and Tweens::IsTweening; the
    // tween ends silently once it is destroyed. The factories set it; a GameObject and its
    // RectTransform count as one target.
    Tween& SetTarget(const Object* target);
    // Called after every advance that changed the value (including the last).
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the last loop ends (never for a killed tween, unless killed with
    // complete = true).
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween now. complete = true first jumps to the end value and calls
    // OnComplete (for infinite loops: the end of the current loop). Safe from inside the
    // tween's own callbacks; a tween inside a sequence is killed with its sequence.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // True until the tween completes or is killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    float delay() const { return _delay; }
    // One loop, without the delay.
    float duration() const { return _duration; }
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    bool isUnscaled() const { return _unscaled; }
    // The target as set (normalised: a RectTransform reads as its GameObject); null when
    // none was set or it has been destroyed.
    const Object* target() const;
    bool HasTarget(const Object* target) const;

protected:
    explicit Tween(float duration);

    // Takes the start values; called once, when the delay has passed.
    virtual void Begin() {}
    // Shows the tween at `fraction` (0..1, not eased; already mirrored for a backward yoyo
    // loop) of loop `loop` (0-based).
    virtual void Render(float fraction, int loop) = 0;
    // The eased value of a fraction, with this tween's ease.
    float Eased(float fraction) const;
    // True when the target was set and has since been destroyed.
    bool TargetLost() const;

    bool _relative = false;

private:
    friend class Sequence;
    friend class TweenManager;

    // Moves to `position` seconds from the start of the delay, showing every loop end on
    // the way. True when this move reached the end of the last loop going forwards.
    bool Goto(double position);
    void RenderLoop(int loop, double timeInLoop);
    int EffectiveLoops() const;
    int LoopAt(double timeAfterDelay) const;
    double PlayLength() const; // every loop, without the delay; infinite for loops = -1
    double TotalLength() const { return _delay + PlayLength(); }
    // One frame of a tween the manager owns.
    void Advance(float unscaledDelta, float scaledDelta);
    void End(bool killed);
    // Called once when the tween completes or is killed.
    virtual void OnEnded(bool /*killed*/) {}

    float _duration;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    Ease _ease = DefaultEase;
    EaseParams _easeParams{};
    Ref<Object> _target;
    bool _hasTarget = false;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;

    double _position = 0;
    bool _begun = false;
    bool _atEnd = false; // the last move ended at the end of the last loop
    bool _completed = false;
    bool _killed = false;
    bool _ended = false;
    bool _paused = false;
    bool _nested = false; // owned by a sequence
};

// A handle to a tween that may have ended: every call is safe after the tween is gone.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween& tween) : _tween(tween.weak_from_this()) {}

    bool IsActive() const;
    bool IsPlaying() const;
    void Kill(bool complete = false);
    // The tween while it is active, else null.
    Tween* get() const;
    explicit operator bool() const { return IsActive(); }
    void reset() { _tween.reset(); }

private:
    std::weak_ptr<Tween> _tween;
};

} // namespace engine
