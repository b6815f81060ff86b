/*
 * Carries one customer at a time through a visit: walking in, ordering, losing patience, leaving
 * and having the money collected. InitializeNextCustomer starts the walk, and OnArrived opens the
 * orders and starts the StartTimer coroutine. Serving the last order or running out of patience
 * both lead to ReleaseCustomer, which raises onCustomerReleased at once when nothing was earned
 * and otherwise leaves that to Claim. The step duration, tip ratio and time bonus are shared by
 * all spots and must be set through InitializeStaticValues before the first customer walks in.
 */
#include "gameplay/customers/CustomerSpot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Material.h"
#include "gameplay/run/KitchenReports.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "engine/Runtime.h"

using namespace engine;

void CustomerSpot::InitializeStaticValues(float customerStepDuration, float customerTipRatio,
                                          float orderCompletionCustomerTimeIncrease) {
    CustomerStepDuration = customerStepDuration;
    CustomerTipRatio = customerTipRatio;
    OrderCompletionCustomerTimeIncrease = orderCompletionCustomerTimeIncrease;
}

void CustomerSpot::Start() {
    // Each spot's bar is drawn from its own material.
    if (_timerBarFillImage) {
        _timerBarFillImage->material();
    }
    // A customer may already have been assigned before Start runs, so the bar follows the flag
    // instead of simply being hidden.
    ShowPatience(_hasActiveCustomer);
}

void CustomerSpot::ShowPatience(bool shown) {
    if (_timerBarFillImage) {
        _timerBarFillImage->gameObject().SetActive(shown);
    }
    if (_remainedTimeText) {
        _remainedTimeText->gameObject().SetActive(shown);
    }
}

// False without a customer. It compares against the running count, which Claim resets, so it has
// to be read before that reset.
bool CustomerSpot::IsCustomerAllOrdersServed() const {
    return _customer && _customerServedOrdersCount == static_cast<int32_t>(_customer->Orders.size());
}

void CustomerSpot::InitializeNextCustomer(int32_t spotIndex, const Pelmora::Models::Customer& customer,
                                          CustomerSkin* customerSkin) {
    _spotIndex = spotIndex;
    _customer = customer;
    _customerSkin = customerSkin;
    _customerServedOrdersCount = 0;
    _earnedMoney = 0;
    _earnedTip = 0;
    _earnedXP = 0;
    _elapsedSeconds = 0;
    UpdateCustomerMoodAndTimerText();

    // Clamped at zero because a short walk can take less time than WalkInShortening.
    const float walkIn = std::max(0.0f, CustomerStepDuration * static_cast<float>(_customerSkinMovementData.IntroSteps) -
                                            WalkInShortening);
    if (customerSkin) {
        Ref<CustomerSpot> self(this);
        customerSkin->PlayAnimation(_customerSkinMovementData.IntroStartX, _customerSkinMovementData.SpotX, walkIn,
                                    [self] {
                                        if (self) {
                                            self->OnArrived();
                                        }
                                    });
    }
    _canMoneyBeClaimed = false;
    _hasActiveCustomer = true;
    // Without a figure there is no walk to wait for, so the customer arrives at once. This has to
    // follow setting _hasActiveCustomer, since OnArrived returns when it is false.
    if (!customerSkin) {
        OnArrived();
    }
}

// The customer may have been released while still walking, for instance by OnLevelFinished; the
// end of the walk then must not open orders or start the timer.
void CustomerSpot::OnArrived() {
    if (!_hasActiveCustomer || !_customer) {
        return;
    }
    if (_customerOrdersManager) {
        _customerOrdersManager->Initialize(this, _customer->Orders);
    }
    StopCoroutine(_patience);
    ShowPatience(true);
    _patience = StartCoroutine(StartTimer());
}

Routine CustomerSpot::StartTimer() {
    while (true) {
        // Checked before the bar is drawn, so a Time of zero releases the customer here and never
        // reaches the division below.
        if (_elapsedSeconds >= _customer->Time) {
            ReleaseCustomer();
            co_return;
        }
        // While a tutorial holds gameplay time, no patience is used up. The condition fetches
        // Instance afresh each time, so a manager that disappears during the wait ends it too.
        if (auto* tutorials = TutorialManager::Instance; tutorials && !tutorials->IsGameplayTimeAdvanceEnabled()) {
            co_await WaitUntil{[] {
                auto* t = TutorialManager::Instance;
                return !t || t->IsGameplayTimeAdvanceEnabled();
            }};
        }
        // The bar shows the share of patience left: 4 seconds elapsed of 10 gives 0.6.
        SetTimerBar(1 - _elapsedSeconds / _customer->Time);
        co_await WaitForSeconds{PatienceStepSeconds};
        _elapsedSeconds += PatienceStepSeconds;
        UpdateCustomerMoodAndTimerText();
    }
}

void CustomerSpot::SetTimerBar(float fill) {
    if (_timerBarFillImage) {
        _timerBarFillImage->material().SetFloat(Material::FillAmount, fill);
    }
}

void CustomerSpot::UpdateCustomerMoodAndTimerText() {
    if (!_customer) {
        return;
    }
    const float time = _customer->Time;
    // With a Time of 40, the mood turns Normal at 10 seconds, Sad at 20 and Angry at 30. A Time of
    // zero counts as fully used up, which also avoids dividing by zero.
    const float r = time > 0 ? _elapsedSeconds / time : 1.0f;
    const CustomerMood mood = r < 0.25f  ? CustomerMood::Happy
                              : r < 0.5f ? CustomerMood::Normal
                              : r < 0.75f ? CustomerMood::Sad
                                          : CustomerMood::Angry;
    if (_customerSkin) {
        _customerSkin->SetMood(mood);
    }
    if (_remainedTimeText) {
        // Rounded up, so 29.2 seconds left reads 30 and 0 appears only once the time has run out.
        _remainedTimeText->text = std::to_string(static_cast<int32_t>(std::ceil(time - _elapsedSeconds)));
    }
}

void CustomerSpot::OnOrderServed(int32_t money, int32_t xp) {
    ++_customerServedOrdersCount;
    _earnedMoney += money;
    _earnedXP += xp;
    if (IsCustomerAllOrdersServed()) {
        // Elapsed time has already been lowered by the bonuses for earlier orders, so quick
        // servings help to keep the tip within reach; the bonus for this last order is not counted
        // yet.
        if (_elapsedSeconds < _customer->TipMaxSeconds) {
            // In single precision, rounded half to even, as the tip has always been paid.
            const float tip = CustomerTipRatio * static_cast<float>(_earnedMoney);
            // A ratio of 0.25 on 10 earned is 2.5 and pays 2, while on 14 it is 3.5 and pays 4.
            _earnedTip = static_cast<int32_t>(std::nearbyint(tip));
        }
        ReleaseCustomer();
    }
    // The bonus never takes elapsed time below zero: with a bonus of 5, 12 seconds become 7 and 3
    // become 0.
    _elapsedSeconds = std::max(0.0f, _elapsedSeconds - OrderCompletionCustomerTimeIncrease);
    UpdateCustomerMoodAndTimerText();
}

// Reached from the timer, from the last order and from the level's end. Clearing
// _hasActiveCustomer first makes any later call for the same customer return without a second walk
// out, report or payment.
void CustomerSpot::ReleaseCustomer() {
    if (!_hasActiveCustomer) {
        return;
    }
    _hasActiveCustomer = false;
    StopCoroutine(_patience);
    ShowPatience(false);
    if (_customerOrdersManager) {
        _customerOrdersManager->Disable();
    }
    if (CustomerSkin* skin = _customerSkin.get()) {
        // The figure is held by its own reference, because _customerSkin may already point to the
        // next customer's figure when this walk ends.
        Ref<CustomerSkin> leaving(skin);
        skin->PlayAnimation(_customerSkinMovementData.SpotX, _customerSkinMovementData.OutroEndX,
                            CustomerStepDuration * static_cast<float>(_customerSkinMovementData.OutroSteps), [leaving] {
                                if (leaving) {
                                    leaving->Disable();
                                }
                            });
        if (LevelRun::ReportsStageProgress()) {
            // Must come before Claim, which zeroes the served count and would turn a fully served
            // customer into an unserved one.
            KitchenReports::AchievementActionDone().Raise(IsCustomerAllOrdersServed()
                                                              ? Pelmora::Models::AchievementAction::ServeCustomer
                                                              : Pelmora::Models::AchievementAction::NotToServeCustomer,
                                                          1, CustomerSkinTypeName(skin->customerSkinType()));
        }
    }
    // Nothing was earned, so the release carries only the spot's index and the defaults: not
    // served, no orders, no money.
    if (_earnedMoney <= 0) {
        onCustomerReleased.Raise(CustomerRelease{.SpotIndex = _spotIndex});
        return;
    }
    _canMoneyBeClaimed = true;
    if (_customerMoney) {
        Ref<CustomerSpot> self(this);
        // A customer who left after some of the orders were served still leaves the money for
        // those, but no tip, as that is set only with the last order.
        _customerMoney->Initialize(_earnedMoney >= ExtraMoneyThreshold, _earnedTip > 0, [self] {
            if (self) {
                self->Claim();
            }
        });
    } else {
        Claim();
    }
}

void CustomerSpot::Claim() {
    // The values are copied before the reset, and the reset comes before the event, so a listener
    // that seats the next customer here at once does not have the new visit's state wiped
    // afterwards.
    const CustomerRelease release{
        .SpotIndex = _spotIndex,
        .IsServed = IsCustomerAllOrdersServed(),
        .ServedOrdersCount = _customerServedOrdersCount,
        .MoneyPosition = _customerMoney ? _customerMoney->transform().position() : transform().position(),
        .Money = _earnedMoney,
        .Tip = _earnedTip,
        .XP = _earnedXP,
    };
    _canMoneyBeClaimed = false;
    _customerServedOrdersCount = 0;
    _earnedMoney = 0;
    _earnedTip = 0;
    _earnedXP = 0;
    onCustomerReleased.Raise(release);
}

// Also collects money still lying from a customer who left earlier, in which case ReleaseCustomer
// does nothing. Without a _customerMoney object, ReleaseCustomer has already claimed it.
void CustomerSpot::OnLevelFinished() {
    ReleaseCustomer();
    if (_canMoneyBeClaimed && _customerMoney) {
        _customerMoney->OnMoneyClick();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    CustomerSpot::CustomerStepDuration = 0;
    CustomerSpot::CustomerTipRatio = 0;
    CustomerSpot::OrderCompletionCustomerTimeIncrease = 0;
}};
} // namespace
