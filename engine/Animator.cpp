/*
 * Steps through timed clips and writes their keyed values onto the object or its children. Each
 * frame's scaled time goes to Advance, which takes at most one pending trigger, fires the events
 * passed, stores the new time, applies the tracks and last moves on to the next state. The
 * controller is only read; the state name, time and pending triggers belong to the animator.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

const AnimatorController::State* AnimatorController::Find(const std::string& state) const {
    for (auto& s : states) {
        if (s.name == state) {
            return &s;
        }
    }
    return nullptr;
}

// Keys must be in time order, since the scan stops at the first key at or past the time. With keys
// (0, 0) and (0.5, 10), time 0.2 gives 0 + 10 * 0.2 / 0.5 = 4.
float AnimatorController::Track::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().first) {
        return keys.front().second;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (time <= t1) {
            const auto& [t0, v0] = keys[i - 1];
            return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
        }
    }
    return keys.back().second;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    _state.clear();
    _time = 0;
    _triggers.clear();
    OnEnable();
}

// Picks a state only while none is set, so enabling again resumes the clip where it stood;
// SetController clears the name first to force a new choice.
void Animator::OnEnable() {
    if (_state.empty() && runtimeAnimatorController && !runtimeAnimatorController->states.empty()) {
        auto& c = *runtimeAnimatorController;
        _state = c.defaultState.empty() ? c.states.front().name : c.defaultState;
        _time = 0;
    }
}

void Animator::Play(const std::string& state) {
    if (!runtimeAnimatorController || !runtimeAnimatorController->Find(state)) {
        return;
    }
    _state = state;
    _time = 0;
}

void Animator::SetTrigger(const std::string& trigger) { _triggers.insert(trigger); }
void Animator::ResetTrigger(const std::string& trigger) { _triggers.erase(trigger); }

void Animator::ApplyTriggers() {
    if (!runtimeAnimatorController || _triggers.empty()) {
        return;
    }
    // The first match in list order wins and uses up its trigger; triggers that match nothing stay
    // pending until a later state fits or they are reset.
    for (auto& t : runtimeAnimatorController->transitions) {
        if ((t.from.empty() || t.from == _state) && _triggers.count(t.trigger)) {
            _triggers.erase(t.trigger);
            Play(t.to);
            return;
        }
    }
}

void Animator::Update() { Advance((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::Advance(float delta) {
    ApplyTriggers();
    if (!runtimeAnimatorController) {
        return;
    }
    const auto* state = runtimeAnimatorController->Find(_state);
    if (!state || delta <= 0) {
        return;
    }
    // A zero length would divide by zero below and keep the event loop from moving on.
    float length = state->length > 0 ? state->length : 0.0001f;
    float before = _time;
    float after = before + delta;
    if (!state->loop) {
        after = std::min(after, length);
    }
    std::string current = _state;
    for (auto& e : state->events) {
        // Every pass of the event's time within the clip, loops included.
        float t = e.time;
        // With length 2, an event at 0.5 and a step from 2.3 to 2.6, this gives 2 + 0.5 = 2.5, so
        // the event fires.
        float first = std::floor(before / length) * length + t;
        for (float at = first; at <= after; at += length) {
            // The step's start is excluded, so an event that fell on the end of the last step does
            // not fire twice; time 0 is let in for the clip's first step.
            if (at > before || (before == 0 && at == 0)) {
                onAnimationEvent.Invoke(e.function);
                // When a handler has switched the state, returning here keeps the zero time set by
                // Play.
                if (_state != current || !isActiveAndEnabled()) {
                    return;
                }
            }
            if (!state->loop) {
                break;
            }
        }
    }
    _time = after;
    ApplyTracks();
    // The tracks were just applied at the full length, so the final pose is written before the
    // next clip starts from 0.
    if (!state->loop && _time >= length && !state->next.empty()) {
        Play(state->next);
    }
}

void Animator::ApplyTracks() {
    const auto* state = runtimeAnimatorController ? runtimeAnimatorController->Find(_state) : nullptr;
    if (!state || state->tracks.empty()) {
        return;
    }
    const float length = state->length > 0 ? state->length : 0.0001f;
    // A looping clip's time keeps growing, so it is wrapped here: 5 seconds into a clip of length
    // 2 reads the keys at 1.
    const float clipTime = state->loop ? std::fmod(_time, length) : std::min(_time, length);
    for (const auto& track : state->tracks) {
        GameObject* target = track.child.empty() ? &gameObject() : gameObject().FindChild(track.child);
        if (!target) {
            continue;
        }
        const float value = track.Evaluate(clipTime);
        auto* rect = target->GetComponent<RectTransform>();
        Transform& transform = target->transform();
        switch (track.property) {
        case AnimatorController::Track::Property::PositionX:
            if (rect) {
                rect->anchoredPosition.x = value;
            } else {
                transform.localPosition.x = value;
            }
            break;
        case AnimatorController::Track::Property::PositionY:
            if (rect) {
                rect->anchoredPosition.y = value;
            } else {
                transform.localPosition.y = value;
            }
            break;
        case AnimatorController::Track::Property::Scale:
            transform.localScale = {value, value, value};
            break;
        case AnimatorController::Track::Property::Alpha:
            if (auto* graphic = target->GetComponent<Graphic>()) {
                graphic->color.a = value;
            } else if (auto* sprite = target->GetComponent<SpriteRenderer>()) {
                sprite->color.a = value;
            }
            break;
        }
    }
}

} // namespace engine
