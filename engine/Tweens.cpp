/*
 * Builds tweens and registers them with TweenManager, which owns and advances them. The transform
 * and rect factories supply small getters and setters, which OnTransform and OnRect wrap with a
 * handle to the target before MakeValue builds the tween; paths and punches are assembled the same
 * way around their own tween classes. Each tween is registered before its reference is returned,
 * so the caller configures one that is already in the manager's list. The kill and query functions
 * pass straight on to the manager.
 */
#include "engine/Tweens.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/PathTween.h"
#include "engine/PunchTween.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"

namespace engine {
namespace {
template <class T>
ValueTween<T>& MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T to,
                         float duration, const Object* target) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
    tween->SetTarget(target);
    // Taken before the move empties the pointer. Add returns a plain Tween, while callers need the
    // typed reference to go on configuring the value tween.
    ValueTween<T>& made = *tween;
    TweenManager::Add(std::move(tween));
    return made;
}

// A transform lives inside its object: reach it through a handle to the object, so a
// destroyed object is never touched.
template <class T, class Get, class Set>
ValueTween<T>& OnTransform(Transform& transform, T to, float duration, Get get, Set set) {
    Ref<GameObject> object(&transform.gameObject());
    return MakeValue<T>(
        [object, get]() -> T {
            GameObject* go = object.get();
            // With the object gone there is nothing to read, so a default value stands in; the
            // setter below likewise does nothing.
            return go ? get(go->transform()) : T{};
        },
        [object, set](const T& value) {
            if (GameObject* go = object.get()) {
                set(go->transform(), value);
            }
        },
        to, duration, object.get());
}

template <class T, class Get, class Set>
ValueTween<T>& OnRect(RectTransform& rect, T to, float duration, Get get, Set set) {
    // A rect transform can be held by a handle itself, so no detour through its game object is
    // needed. SetTarget still stores the game object as the target, so killing by either one finds
    // this tween.
    Ref<RectTransform> handle(&rect);
    return MakeValue<T>(
        [handle, get]() -> T {
            RectTransform* r = handle.get();
            return r ? get(*r) : T{};
        },
        [handle, set](const T& value) {
            if (RectTransform* r = handle.get()) {
                set(*r, value);
            }
        },
        to, duration, &rect);
}

// Shared by Path and LocalPath: `world` is captured by both lambdas, so reading and writing always
// use the same space.
Tween& MakePath(Transform& transform, std::vector<Vector3> waypoints, float duration, int resolution,
                bool world) {
    Ref<GameObject> object(&transform.gameObject());
    auto tween = std::make_shared<PathTween>(
        [object, world]() -> Vector3 {
            GameObject* go = object.get();
            if (!go) {
                return {};
            }
            return world ? go->transform().position() : go->transform().localPosition;
        },
        [object, world](const Vector3& p) {
            if (GameObject* go = object.get()) {
                if (world) {
                    // The world point is converted through the parents as they stand at each
                    // write, so the path stays fixed in the world even while a parent moves.
                    go->transform().SetPosition(p);
                } else {
                    go->transform().localPosition = p;
                }
            }
        },
        std::move(waypoints), duration, resolution);
    // This tween does not pass through MakeValue, so its target is set here; without it the tween
    // would neither end with the object nor be found by Kill.
    tween->SetTarget(object.get());
    return TweenManager::Add(std::move(tween));
}
} // namespace

ValueTween<float>& Tweens::To(std::function<float()> getter, std::function<void(const float&)> setter,
                              float to, float duration, const Object* target) {
    // With a null target the tween is tied to no object: Kill by target cannot find it and no
    // destruction ends it, so whatever the getter and setter capture must outlive it.
    return MakeValue<float>(std::move(getter), std::move(setter), to, duration, target);
}

ValueTween<Vector2>& Tweens::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                                Vector2 to, float duration, const Object* target) {
    return MakeValue<Vector2>(std::move(getter), std::move(setter), to, duration, target);
}

ValueTween<Vector3>& Tweens::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                                Vector3 to, float duration, const Object* target) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), to, duration, target);
}

ValueTween<Color>& Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                              Color to, float duration, const Object* target) {
    return MakeValue<Color>(std::move(getter), std::move(setter), to, duration, target);
}

ValueTween<float>& Tweens::ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter,
                                   float toAlpha, float duration, const Object* target) {
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](const float& alpha) {
        // The colour is read afresh at every write and only its alpha replaced, so a change of
        // red, green or blue during the fade is kept. A colour turned from red to green halfway
        // stays green while it fades.
        Color c = getter();
        c.a = alpha;
        setter(c);
    };
    return MakeValue<float>(get, set, toAlpha, duration, target);
}

ValueTween<Vector3>& Tweens::Move(Transform& transform, Vector3 to, float duration) {
    // Reads and writes world positions, so the object heads for the same world point even if its
    // parent moves meanwhile. LocalMove works within the parent and is carried along with it.
    return OnTransform<Vector3>(
        transform, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

ValueTween<Vector3>& Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        transform, to, duration, [](Transform& t) { return t.localPosition; },
        [](Transform& t, const Vector3& v) { t.localPosition = v; });
}

ValueTween<float>& Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    // Writes x alone, so it can run beside LocalMoveY on the same object. A LocalMove writes all
    // three axes and would overwrite both if it were created later.
    return OnTransform<float>(
        transform, to, duration, [](Transform& t) { return t.localPosition.x; },
        [](Transform& t, const float& v) { t.localPosition.x = v; });
}

ValueTween<float>& Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return OnTransform<float>(
        transform, to, duration, [](Transform& t) { return t.localPosition.y; },
        [](Transform& t, const float& v) { t.localPosition.y = v; });
}

ValueTween<Vector3>& Tweens::Scale(Transform& transform, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        transform, to, duration, [](Transform& t) { return t.localScale; },
        [](Transform& t, const Vector3& v) { t.localScale = v; });
}

ValueTween<Vector3>& Tweens::Scale(Transform& transform, float to, float duration) {
    // The one factor goes to all three axes, z included: 1.5 becomes {1.5, 1.5, 1.5}.
    return Scale(transform, Vector3{to, to, to}, duration);
}

ValueTween<float>& Tweens::RotateZ(Transform& transform, float toDegrees, float duration) {
    // The angle is treated as a plain number, with no search for the shorter way round: from 350
    // to 10 is a change of -340 degrees, not +20.
    return OnTransform<float>(
        transform, toDegrees, duration, [](Transform& t) { return t.localEulerAngles.z; },
        [](Transform& t, const float& v) { t.localEulerAngles.z = v; });
}

Tween& Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                          float elasticity) {
    Ref<GameObject> object(&transform.gameObject());
    auto tween = std::make_shared<PunchTween>(
        [object]() -> Vector3 {
            GameObject* go = object.get();
            // A lost object reads as scale one, the neutral scale, where the other transform
            // tweens fall back to a default value.
            return go ? go->transform().localScale : Vector3::One();
        },
        [object](const Vector3& v) {
            if (GameObject* go = object.get()) {
                go->transform().localScale = v;
            }
        },
        punch, duration, vibrato, elasticity);
    tween->SetTarget(object.get());
    return TweenManager::Add(std::move(tween));
}

Tween& Tweens::Path(Transform& transform, std::vector<Vector3> waypoints, float duration, int resolution) {
    // The last argument picks world space; LocalPath passes false and so follows the parent.
    return MakePath(transform, std::move(waypoints), duration, resolution, true);
}

Tween& Tweens::LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                         int resolution) {
    return MakePath(transform, std::move(waypoints), duration, resolution, false);
}

ValueTween<Vector2>& Tweens::AnchorPos(RectTransform& rect, Vector2 to, float duration) {
    return OnRect<Vector2>(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, const Vector2& v) { r.anchoredPosition = v; });
}

ValueTween<float>& Tweens::AnchorPosX(RectTransform& rect, float to, float duration) {
    // Only x is written, which leaves y free for another tween or for layout code to set.
    return OnRect<float>(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition.x; },
        [](RectTransform& r, const float& v) { r.anchoredPosition.x = v; });
}

ValueTween<float>& Tweens::AnchorPosY(RectTransform& rect, float to, float duration) {
    return OnRect<float>(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition.y; },
        [](RectTransform& r, const float& v) { r.anchoredPosition.y = v; });
}

Sequence& Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    Sequence& made = *sequence;
    // The sequence is registered while still empty, and the caller fills it through the reference.
    // It should be filled in the same frame, before an update reaches it.
    TweenManager::Add(std::move(sequence));
    return made;
}

Tween& Tweens::DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime) {
    // The delay is a sequence holding nothing but an interval, and the callback is its OnComplete.
    // Killing it plainly drops the callback, while killing it with complete = true runs the
    // callback at once. No target is set here, so keep a TweenHandle to cancel it, and do so
    // before anything the callback captures goes away.
    Sequence& wait = NewSequence();
    wait.AppendInterval(seconds);
    return wait.OnComplete(std::move(callback)).SetUpdate(unscaledTime);
}

int Tweens::Kill(const Object* target, bool complete) {
    // Returns how many tweens were killed, 0 for a null target. Only tweens in the manager's own
    // list are searched, so one that has moved into a sequence is not found by its target.
    return TweenManager::KillTarget(target, complete);
}

int Tweens::Kill(const Transform& transform, bool complete) {
    // A Transform is not an Object and cannot be a target itself, so its game object is used, the
    // same target the factories set.
    return TweenManager::KillTarget(&transform.gameObject(), complete);
}

bool Tweens::IsTweening(const Object* target) {
    return TweenManager::HasTarget(target);
}

bool Tweens::IsTweening(const Transform& transform) {
    return TweenManager::HasTarget(&transform.gameObject());
}

int Tweens::ActiveCount() {
    // Paused tweens count too, and a sequence counts as one whatever it holds.
    return TweenManager::ActiveCount();
}

} // namespace engine
