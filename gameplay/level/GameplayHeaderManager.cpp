/*
 * Shows the level's progress from results that the level loop hands over. Start parks the panel
 * one height up, Initialize fills it in, slides it down and starts the timer, and MoveUp takes it
 * away again. A gain waits for its coin particles before the text, bar and stars change; a loss
 * skips the particles. Both paths read the stored _result when they draw, so the latest result is
 * what appears.
 */
#include "gameplay/level/GameplayHeaderManager.h"

#include <algorithm>
#include <string>

#include "engine/Tweens.h"
#include "gameplay/level/GameplayManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;

namespace {
// The static empty list gives the returned reference something to refer to when no level is
// loaded.
const std::vector<int32_t>& CoinTargets() {
    static const std::vector<int32_t> none;
    return GameplayManager::LevelConfig ? GameplayManager::LevelConfig->CoinTargets : none;
}
} // namespace

float GameplayHeaderManager::PanelHeight() const { return _rectTransform ? _rectTransform->rect().height : 0.0f; }

void GameplayHeaderManager::Start() {
    if (_rectTransform) {
        _rectTransform->anchoredPosition = {0, PanelHeight()};
    }
    _result = LevelResult{};
}

void GameplayHeaderManager::Initialize(int32_t customerCount, int32_t time) {
    _remainingCustomersCount = customerCount;
    if (_remainingCustomersText) {
        _remainingCustomersText->text = std::to_string(customerCount);
    }
    if (_incomeCoinText) {
        _incomeCoinText->text = "0";
    }
    if (_incomeCoinBar) {
        _incomeCoinBar->fillAmount = 0;
    }
    if (_levelText) {
        _levelText->text = std::to_string(PlayerPrefsManager::GetInt(LevelUpManager::LevelKey, 1));
    }
    const int32_t next = LevelUpManager::NextLevelRequiredXP();
    const int32_t xp = PlayerPrefsManager::GetInt(LevelUpManager::XPKey, 0);
    // No XP requirement means the top level: a full bar and a localized text, and no division by
    // zero below. Otherwise 30 XP of 120 gives "30/120" and a fill of 0.25.
    if (next <= 0) {
        if (_xpText) {
            _xpText->SetKey(MaxLevelXPKey);
        }
        if (_xpBar) {
            _xpBar->fillAmount = 1;
        }
    } else {
        if (_xpText) {
            _xpText->SetText(std::to_string(xp) + "/" + std::to_string(next));
        }
        if (_xpBar) {
            _xpBar->SetFillAmount(static_cast<float>(xp) / static_cast<float>(next));
        }
    }
    if (_rectTransform) {
        // A slide still running would compete with the new one for the same position.
        Tweens::Kill(&_rectTransform->gameObject());
        Tweens::AnchorPosY(*_rectTransform, 0, SlideInSeconds).SetEase(Ease::OutSine);
    }
    if (_timer) {
        // The timer keeps this callback, so it holds a Ref and tests it when called instead of
        // relying on a plain this.
        Ref<GameplayHeaderManager> self(this);
        _timer->Initialize(time, [self] {
            if (self) {
                self->onTimeFinished.Invoke();
            }
        });
    }
}

void GameplayHeaderManager::OnResultChanged(const LevelResult& result, const LevelResultChange& change) {
    if (change.coins > 0) {
        IncreaseIncomeCoin(change.from.value_or(Vector3{}), result);
    } else if (change.coins < 0) {
        DecreaseIncomeCoin(result);
    } else {
        // Still stored, since parts of the result other than the income may have changed.
        _result = result; // no coins moved: nothing to show
    }
}

void GameplayHeaderManager::IncreaseIncomeCoin(Vector3 start, const LevelResult& result) {
    if (result.Income() <= _result.Income()) {
        _result = result;
        return;
    }
    // Stored before the coins fly, so currentLevelTotalIncome is ahead of the text meanwhile. If
    // income goes to 10 and then to 30 while the first coins are in the air, their arrival already
    // shows 30.
    _result = result;
    Ref<GameplayHeaderManager> self(this);
    auto arrived = [self] {
        if (self) {
            self->ShowIncome();
            self->TweenBarAndStars();
        }
    };
    if (_particlesManager) {
        _particlesManager->StartCoinParticleMovement(start, arrived);
    } else {
        // Without a particles manager the new income is shown at once.
        arrived();
    }
}

void GameplayHeaderManager::DecreaseIncomeCoin(const LevelResult& result) {
    _result = result;
    ShowIncome();
    TweenBarAndStars();
}

void GameplayHeaderManager::ShowIncome() {
    if (_incomeCoinText) {
        _incomeCoinText->text = std::to_string(_result.Income());
    }
}

void GameplayHeaderManager::TweenBarAndStars() {
    // A second change during a fill replaces the running tween, and the new one starts from the
    // fill reached so far.
    _fillTween.Kill();
    if (!_incomeCoinBar) {
        UpdateStars();
        return;
    }
    Image& bar = *_incomeCoinBar;
    Ref<GameplayHeaderManager> self(this);
    _fillTween = Tweens::To([&bar] { return bar.fillAmount; }, [&bar](const float& v) { bar.fillAmount = v; },
                            GetFillAmount(), FillSeconds, &bar)
                     .SetEase(Ease::InOutElastic)
                     .OnComplete([self] {
                         if (self) {
                             // Stars wait for the end of the fill, so a star does not appear
                             // before the bar has reached its mark.
                             self->UpdateStars();
                         }
                     });
}

void GameplayHeaderManager::UpdateStars() {
    const auto& targets = CoinTargets();
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (_stars[i]) {
            // Works both ways: a star whose target is no longer reached after a loss is hidden
            // again.
            _stars[i]->SetActive(_result.ReachesStar(targets, i));
        }
    }
}

// Interpolates linearly between the star marks. With targets 100, 200, 300 and marks 0.65, 0.825,
// 1, an income of 50 gives 0.325, 150 gives 0.65 + 0.5 * 0.175 = 0.7375, and anything above 300
// gives 1.
float GameplayHeaderManager::GetFillAmount() const {
    const auto& t = CoinTargets();
    const auto& p = _starPositionOnBar;
    const size_t marks = std::min(t.size(), p.size());
    // No targets, or a first target of 0 or less, counts as a full bar, which also keeps the
    // division below valid.
    if (marks == 0 || t[0] <= 0) {
        return 1;
    }
    const float income = static_cast<float>(_result.Income());
    if (income <= static_cast<float>(t[0])) {
        return Clamp01(income / static_cast<float>(t[0])) * p[0];
    }
    for (size_t i = 0; i + 1 < marks; ++i) {
        const float low = static_cast<float>(t[i]);
        const float high = static_cast<float>(t[i + 1]);
        if (low <= income && income <= high) {
            const float span = high - low;
            // Two equal targets leave no span to divide by, so the upper mark is taken.
            const float share = span > 0 ? Clamp01((income - low) / span) : 1.0f;
            return p[i] + share * (p[i + 1] - p[i]);
        }
    }
    return 1;
}

void GameplayHeaderManager::DecreaseRemainingCustomersCount() {
    --_remainingCustomersCount;
    if (_remainingCustomersText) {
        _remainingCustomersText->text = std::to_string(_remainingCustomersCount);
    }
}

void GameplayHeaderManager::MoveUp() {
    if (!_rectTransform) {
        return;
    }
    Tweens::Kill(&_rectTransform->gameObject());
    // Snaps to the shown position first, in case the slide in was cut short.
    _rectTransform->anchoredPosition = {0, 0};
    Tweens::AnchorPosY(*_rectTransform, PanelHeight(), SlideOutSeconds).SetEase(Ease::OutSine);
}
