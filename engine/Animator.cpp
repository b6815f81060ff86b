/*
 * Plays named states from a shared controller: a clock advances through the current state's clip,
 * invoking its timed events and moving on by trigger or when the clip ends. Update scales frame
 * time by speed and hands it to Advance, which applies triggers first, then fires events, then
 * stores the new time. Every state change restarts the clock at zero.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/Time.h"

namespace engine {

const AnimatorController::State* AnimatorController::Find(const std::string& state) const {
    for (auto& s : states) {
        if (s.name == state) {
            return &s;
        }
    }
    return nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    _state.clear();
    _time = 0;
    _triggers.clear();
    OnEnable();
}

// Picks a state only when none is set, so re-enabling resumes where it stopped.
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
    // First match in list order wins, one per call; an empty from matches every state, and
    // unmatched triggers stay set.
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
    // Comes before the delta check, so triggers work even while time stands still.
    ApplyTriggers();
    if (!runtimeAnimatorController) {
        return;
    }
    const auto* state = runtimeAnimatorController->Find(_state);
    if (!state || delta <= 0) {
        return;
    }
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
        // With length 1, event at 0.25 and time going 0.9 to 1.3, 0.25 is skipped and 1.25 fires.
        float first = std::floor(before / length) * length + t;
        for (float at = first; at <= after; at += length) {
            if (at > before || (before == 0 && at == 0)) {
                onAnimationEvent.Invoke(e.function);
                // The handler changed state or disabled this; storing the old clip's time would
                // overwrite the new state's.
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
    if (!state->loop && _time >= length && !state->next.empty()) {
        Play(state->next);
    }
}

} // namespace engine
