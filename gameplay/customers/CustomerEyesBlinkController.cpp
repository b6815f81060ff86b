/*
 * Runs an endless blink loop: eyes open for 2 to 10 seconds, half open for an instant, closed for
 * 0.15 seconds. OnDisable stops the loop, and the next OnEnable starts a new one.
 */
#include "gameplay/customers/CustomerEyesBlinkController.h"

#include "engine/Random.h"

void CustomerEyesBlinkController::OnEnable() { StartCoroutine(Blink()); }

void CustomerEyesBlinkController::OnDisable() { StopAllCoroutines(); }

void CustomerEyesBlinkController::Show(const engine::Ref<engine::GameObject>& eyes, bool shown) {
    if (eyes) {
        eyes->SetActive(shown);
    }
}

engine::Routine CustomerEyesBlinkController::Blink() {
    while (true) {
        // Hides both images first, because a blink cut off by OnDisable can leave one of them
        // shown.
        Show(_halfOpenEyes, false);
        Show(_closedEyes, false);
        co_await engine::WaitForSeconds{engine::Random::Range(MinOpenSeconds, MaxOpenSeconds)};
        Show(_halfOpenEyes, true);
        co_await engine::WaitForSeconds{HalfOpenSeconds};
        Show(_halfOpenEyes, false);
        Show(_closedEyes, true);
        co_await engine::WaitForSeconds{ClosedSeconds};
        Show(_closedEyes, false);
    }
}
