/*
 * Keeps a served count and shows it in two steps: IncreaseTime counts the customer at once and
 * launches a particle, and OnTimeParticleArrived later moves the bar, text and countdown. Start
 * parks the panel out of view and zeroes the count; Initialize then stores the milestone
 * thresholds, resets the display, slides the panel in and starts the timer. Callbacks hold a Ref
 * to the component and test it, since a particle, tween or timer may finish after the header is
 * gone.
 */
#include "festival/FoodFestivalGameplayHeaderManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Tweens.h"

using namespace engine;
using Pelmora::Models::FoodFestivalMilestone;

float FoodFestivalGameplayHeaderManager::PanelHeight() const {
    return _rectTransform ? _rectTransform->rect().height : 0.0f;
}

void FoodFestivalGameplayHeaderManager::Start() {
    if (_rectTransform) {
        _rectTransform->anchoredPosition = {0, PanelHeight()};
    }
    _servedCustomerCount = 0;
}

void FoodFestivalGameplayHeaderManager::Initialize(int32_t seconds,
                                                   const std::vector<FoodFestivalMilestone>& milestones) {
    _milestonesRequiredCustomer.clear();
    for (const auto& milestone : milestones) {
        _milestonesRequiredCustomer.push_back(milestone.RequiredCustomers);
    }
    // The last entry sets the full length of the bar, by position and not by size, so the
    // milestones are expected in ascending order.
    const int32_t last = _milestonesRequiredCustomer.empty() ? 0 : _milestonesRequiredCustomer.back();
    for (size_t i = 0; i < _milestones.size(); ++i) {
        if (!_milestones[i]) {
            continue;
        }
        // A marker without a milestone has nothing to stand for: it is not shown.
        const bool hasMilestone = i < milestones.size() && last > 0;
        _milestones[i]->gameObject().SetActive(hasMilestone);
        if (hasMilestone) {
            // For milestones of 10, 25 and 50 customers the markers sit at 0.2, 0.5 and 1. The
            // check on `last` above keeps this from dividing by zero.
            const float share =
                static_cast<float>(milestones[i].RequiredCustomers) / static_cast<float>(last);
            _milestones[i]->Initialize(share, milestones[i].ImageUrl.value_or(""));
        }
    }
    if (_servedCustomersText) {
        _servedCustomersText->text = std::to_string(0);
    }
    if (_servedCustomersBar) {
        _servedCustomersBar->fillAmount = 0;
    }
    if (_rectTransform) {
        // A slide still running would move the same panel as the new one.
        Tweens::Kill(&_rectTransform->gameObject());
        Tweens::AnchorPosY(*_rectTransform, 0, SlideInSeconds).SetEase(Ease::OutSine);
    }
    if (_timer) {
        Ref<FoodFestivalGameplayHeaderManager> self(this);
        _timer->Initialize(seconds, [self] {
            if (self) {
                self->onTimeOver.Invoke();
            }
        });
    }
}

void FoodFestivalGameplayHeaderManager::IncreaseTime(float seconds, bool isCustomerServed, Vector3 start) {
    // This return comes before the count, so a served customer with no bonus leaves the bar and
    // the text as they were.
    if (seconds == 0) {
        return;
    }
    // Counted at launch, not on landing: if two particles are in flight, the first to land already
    // shows both customers.
    if (isCustomerServed) {
        ++_servedCustomerCount;
    }
    Ref<FoodFestivalGameplayHeaderManager> self(this);
    auto arrived = [self, seconds] {
        if (self) {
            self->OnTimeParticleArrived(seconds);
        }
    };
    if (_particlesManager) {
        _particlesManager->StartTimeParticleMovement(start, arrived);
    } else {
        arrived();
    }
}

float FoodFestivalGameplayHeaderManager::BarShare() const {
    const int32_t last = _milestonesRequiredCustomer.empty() ? 0 : _milestonesRequiredCustomer.back();
    // Without a goal to measure against, the bar fills completely on the first arrival.
    if (last <= 0) {
        return 1;
    }
    // The casts avoid integer division, and the clamp holds the bar at full past the goal: 60
    // served of 50 gives 1, not 1.2.
    return Clamp01(static_cast<float>(_servedCustomerCount) / static_cast<float>(last));
}

void FoodFestivalGameplayHeaderManager::OnTimeParticleArrived(float seconds) {
    // Particles can land less than FillSeconds apart, and two tweens would then write the same
    // fill. Dropping the old one loses nothing, because the new target comes from the total count
    // and not from a step.
    _fillTween.Kill();
    if (_servedCustomersBar) {
        Image& bar = *_servedCustomersBar;
        Ref<FoodFestivalGameplayHeaderManager> self(this);
        _fillTween = Tweens::To([&bar] { return bar.fillAmount; },
                                [&bar](const float& v) { bar.fillAmount = v; }, BarShare(), FillSeconds, &bar)
                         .SetEase(Ease::InOutElastic)
                         .OnComplete([self] {
                             // The markers wait for the bar to finish its move; without a bar they
                             // are updated at once.
                             if (self) {
                                 self->UpdateMilestones();
                             }
                         });
    } else {
        UpdateMilestones();
    }
    if (_servedCustomersText) {
        _servedCustomersText->text = std::to_string(_servedCustomerCount);
    }
    if (_timer) {
        _timer->IncreaseTime(seconds);
    }
}

void FoodFestivalGameplayHeaderManager::UpdateMilestones() {
    // Only the markers that stand for a milestone are looked at.
    const size_t markers = std::min(_milestones.size(), _milestonesRequiredCustomer.size());
    for (size_t i = 0; i < markers; ++i) {
        if (_milestones[i]) {
            // Compares whole counts rather than the bar's fill, so rounding or the elastic easing
            // cannot light a marker early.
            _milestones[i]->SetReachedState(_servedCustomerCount >= _milestonesRequiredCustomer[i]);
        }
    }
}

void FoodFestivalGameplayHeaderManager::MoveUp() {
    if (!_rectTransform) {
        return;
    }
    Tweens::Kill(&_rectTransform->gameObject());
    // Puts the panel at its resting place first, so the slide out starts from there even if the
    // slide in was cut short.
    _rectTransform->anchoredPosition = {0, 0};
    Tweens::AnchorPosY(*_rectTransform, PanelHeight(), SlideOutSeconds).SetEase(Ease::OutSine);
}

int32_t FoodFestivalGameplayHeaderManager::TotalTime() const {
    return _timer ? _timer->TotalTime() : 0;
}
