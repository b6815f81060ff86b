/*
 * Draws one day of the calendar and, for today's cell, plays the reward. Initialize puts the final
 * state on screen at once; ShowTodaysRewardAnimation has to follow it, because it hides the
 * claimed tag again and restarts the amounts from zero. A coroutine waits for the delay, counts
 * coins and gems up side by side, and when each count ends asks the header to fly that currency
 * from this cell.
 */
#include "menu/DailyRewardDay.h"

#include <cmath>
#include <string>

#include "engine/Tweens.h"
#include "menu/MainMenuHeaderManager.h"

using namespace engine;

void DailyRewardDay::Initialize(const Pelmora::Models::GeneralResources& reward, bool isClaimed, bool isTommorow,
                                std::optional<Color> dayLook, std::optional<Color> coinLook) {
    gameObject().SetActive(true);
    if (_dayBGImage) {
        _dayBGImage->color = dayLook.value_or(_normalDayColor);
    }
    if (_dayText) {
        _dayText->color = isClaimed ? _claimedDayColor : _notClaimedDayColor;
    }
    if (_tommorowObject) {
        _tommorowObject->SetActive(isTommorow);
    }
    if (_claimedObject) {
        _claimedObject->SetActive(isClaimed);
        // Undoes the zero scale set by ShowTodaysRewardAnimation, so a cell that is filled again
        // shows its tag at full size.
        _claimedObject->transform().localScale = Vector3::One();
    }
    if (_lockObject) {
        _lockObject->SetActive(!isClaimed);
    }
    if (_coinRewardObject) {
        _coinRewardObject->SetActive(reward.Coin > 0);
    }
    if (_coinAmountText) {
        _coinAmountText->text = std::to_string(reward.Coin);
    }
    if (_coinRewardImage) {
        _coinRewardImage->color = coinLook.value_or(_normalCoinColor);
    }
    if (_gemRewardObject) {
        _gemRewardObject->SetActive(reward.Gem > 0);
    }
    if (_gemAmountText) {
        _gemAmountText->text = std::to_string(reward.Gem);
    }
}

void DailyRewardDay::ShowTodaysRewardAnimation(Pelmora::Models::GeneralResources reward, float delay, float duration) {
    if (_claimedObject) {
        _claimedObject->transform().localScale = {0, 0, 0};
        // The tag starts to grow when the count ends: a delay of 0.1 and a duration of 2 make it
        // begin after 2.1 seconds.
        Tweens::Scale(_claimedObject->transform(), 1.0f, ClaimedTagSeconds)
            .SetEase(Ease::OutElastic)
            .SetDelay(delay + duration);
    }
    StartCoroutine(TodaysRewardRoutine(reward, delay, duration));
}

namespace {
// Counts `text` up from 0 to `amount` over `duration`, then flies the currency to the header.
void CountUp(Ref<Text> text, int32_t amount, float duration, std::function<void()> atEnd) {
    // Without a text `atEnd` is never called, so no currency flies either.
    if (!text) {
        return;
    }
    text->text = std::to_string(0);
    Tweens::To([] { return 0.0f; },
               [text, amount](const float& v) {
                   // The tween runs from 0 to 1 and is scaled here: at 0.5 an amount of 25 gives
                   // 12.5, shown as 13.
                   if (text) text->text = std::to_string(static_cast<int32_t>(std::lround(v * static_cast<float>(amount))));
               },
               1.0f, duration, text.get())
        .From(0.0f)
        .SetEase(Ease::Linear)
        .OnComplete([text, amount, atEnd = std::move(atEnd)] {
            if (text) text->text = std::to_string(amount);
            atEnd();
        });
}
} // namespace

Routine DailyRewardDay::TodaysRewardRoutine(Pelmora::Models::GeneralResources reward, float delay, float duration) {
    // The reward is taken by value because the coroutine goes on after the caller's own object may
    // be gone.
    co_await WaitForSeconds{delay};
    if (reward.Coin > 0) {
        Ref<GameObject> from(_coinRewardImage ? &_coinRewardImage->gameObject() : nullptr);
        CountUp(_coinAmountText, reward.Coin, duration, [from] {
            if (MainMenuHeaderManager::Instance && from) {
                MainMenuHeaderManager::Instance->PlayCoinParticlesAnimation(from->transform().position());
            }
        });
    }
    if (reward.Gem > 0) {
        Ref<GameObject> from(_gemRewardObject);
        CountUp(_gemAmountText, reward.Gem, duration, [from] {
            if (MainMenuHeaderManager::Instance && from) {
                MainMenuHeaderManager::Instance->PlayGemParticlesAnimation(from->transform().position());
            }
        });
    }
}
