#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/ValueTween.h"

namespace engine {

class GameObject;
class RectTransform;
class Transform;

// Starting, killing and asking about tweens. Every factory returns the new tween for its
// settings (see Tween); the default ease is OutQuad, one loop, no delay, scaled time.
//
// Transform and RectTransform tweens target the owning GameObject: Kill(go),
// Kill(&rectTransform) and Kill(transform) all stop them, and they end silently when the
// object is destroyed. Single-axis tweens (LocalMoveY, AnchorPosY, ...) touch only that
// axis, so tweens on different axes can run together.
//
// Other properties (an image's fill or colour, a canvas group's alpha, a scroll view's
// position, a sprite's colour) are animated with the generic To / ToAlpha, giving the
// component as the target, so that a destroyed component ends the tween before the getter
// or setter would run:
//
//   Tween& FillTo(Image& image, float to, float d) {
//       return Tweens::To([&image] { return image.fillAmount; },
//                         [&image](float v) { image.fillAmount = v; }, to, d, &image);
//   }
//
// The getter and setter may then safely capture the component by reference.
class Tweens {
public:
    // --- generic ---------------------------------------------------------------------
    static ValueTween<float>& To(std::function<float()> getter, std::function<void(const float&)> setter,
                                 float to, float duration, const Object* target = nullptr);
    static ValueTween<Vector2>& To(std::function<Vector2()> getter,
                                   std::function<void(const Vector2&)> setter, Vector2 to, float duration,
                                   const Object* target = nullptr);
    static ValueTween<Vector3>& To(std::function<Vector3()> getter,
                                   std::function<void(const Vector3&)> setter, Vector3 to, float duration,
                                   const Object* target = nullptr);
    static ValueTween<Color>& To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                                 Color to, float duration, const Object* target = nullptr);
    // The alpha of a colour property alone (fades); the other channels are read live.
    static ValueTween<float>& ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter,
                                      float toAlpha, float duration, const Object* target = nullptr);

    // --- transforms (target: the owning GameObject) ------------------------------------
    // World position.
    static ValueTween<Vector3>& Move(Transform& transform, Vector3 to, float duration);
    static ValueTween<Vector3>& LocalMove(Transform& transform, Vector3 to, float duration);
    static ValueTween<float>& LocalMoveX(Transform& transform, float to, float duration);
    static ValueTween<float>& LocalMoveY(Transform& transform, float to, float duration);
    static ValueTween<Vector3>& Scale(Transform& transform, Vector3 to, float duration);
    static ValueTween<Vector3>& Scale(Transform& transform, float to, float duration);
    // The local z turn in degrees, without wrapping: 0 -> 540 turns one and a half times.
    static ValueTween<float>& RotateZ(Transform& transform, float toDegrees, float duration);
    // Swings the local scale away from its value at the start by up to `punch`, `vibrato`
    // times over the duration, fading out, and ends exactly where it started. `elasticity`
    // (0..1) is how far each swing goes back past the start (0: never, 1: as far as the
    // swing before it).
    static Tween& PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
    // Moves the world position along a Catmull-Rom curve through the position at the start
    // and every waypoint, at constant speed along the curve (eased as a whole). The curve
    // length is measured with `resolution` samples per segment. Orientation is not changed.
    static Tween& Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
                       int resolution = 10);
    static Tween& LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                            int resolution = 10);

    // --- rect transforms (target: the owning GameObject) --------------------------------
    static ValueTween<Vector2>& AnchorPos(RectTransform& rect, Vector2 to, float duration);
    static ValueTween<float>& AnchorPosX(RectTransform& rect, float to, float duration);
    static ValueTween<float>& AnchorPosY(RectTransform& rect, float to, float duration);

    // --- timelines ----------------------------------------------------------------------
    static Sequence& NewSequence();
    // Calls `callback` after `seconds` (unscaled: of real time). Kill the returned tween to
    // cancel it; give it a target with SetTarget to cancel it with the target.
    static Tween& DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime = false);

    // --- by target ----------------------------------------------------------------------
    // Ends every tween whose target is `target` (not tweens inside a sequence), without
    // their callbacks unless complete = true. Returns how many it ended.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    // True while a tween with this target is active (a paused one too).
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Transform& transform);
    // Active tweens, sequences counting as one.
    static int ActiveCount();
};

} // namespace engine
