#include "gameplay/customers/CustomerSpotsManager.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "shell/SoundManager.h"

using namespace engine;

void CustomerSpotsManager::Initialize(NextCustomerAction toGetNextCustomerAction) {
    for (auto& skin : _customerSkins) {
        if (skin) {
            skin->Disable();
        }
    }
    std::vector<std::pair<float, Ref<CustomerSkin>>> keyed;
    for (auto& skin : _customerSkins) {
        keyed.emplace_back(Random::value(), skin);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        _customerSkins[i] = keyed[i].second;
    }
    _toGetNextCustomerAction = std::move(toGetNextCustomerAction);
    // The connections end with this row, so the spots never reach a row that is gone.
    _spotConnections.clear();
    for (auto& spot : _customerSpots) {
        if (spot) {
            _spotConnections.push_back(spot->onCustomerReleased.Connect(
                0, [this](const CustomerRelease& release) { OnCustomerReleased(release); }));
        }
    }
}

void CustomerSpotsManager::SetCustomerSpotsValues(float customerStepDuration, float customerTipRatio,
                                                  float orderCompletionCustomerTimeIncrease) {
    CustomerSpot::InitializeStaticValues(customerStepDuration, customerTipRatio, orderCompletionCustomerTimeIncrease);
}

void CustomerSpotsManager::StartLevel() {
    for (size_t i = 0; i < _customerSpots.size(); ++i) {
        if (_toGetNextCustomerAction) {
            _toGetNextCustomerAction(static_cast<int32_t>(i));
        }
    }
}

void CustomerSpotsManager::SendNextCustomerBySpot(int32_t spotIndex, const Pelmora::Models::Customer& customer) {
    // A pause takes no skin and leaves _nextSkinIndex where it is.
    if (customer.IsDelay) {
        StartCoroutine(Delay(spotIndex, customer.Time));
        return;
    }
    if (spotIndex < 0 || spotIndex >= static_cast<int32_t>(_customerSpots.size()) || !_customerSpots[spotIndex]) {
        Log::Error("A customer was sent to spot " + std::to_string(spotIndex) + ", which this level does not have");
        return;
    }
    CustomerSkin* skin = _customerSkins.empty() ? nullptr : _customerSkins[static_cast<size_t>(_nextSkinIndex)].get();
    _customerSpots[static_cast<size_t>(spotIndex)]->InitializeNextCustomer(spotIndex, customer, skin);
    if (skin) {
        PlayIntroSound(*skin);
    }
    MoveToNextFreeSkin();
}

void CustomerSpotsManager::PlayIntroSound(const CustomerSkin& skin) {
    if (_customerIntroSounds.empty()) {
        return;
    }
    int r = Random::Range(0, static_cast<int>(_customerIntroSounds.size()));
    // The third greeting is a man's voice.
    if ((skin.customerSkinType() == CustomerSkinType::Lady || skin.customerSkinType() == CustomerSkinType::OldWoman) &&
        r == 2) {
        // The woman gets the first clip in its place: with three clips, rolls 0 and 2 both give
        // clip 0, and roll 1 gives clip 1.
        r = 0;
    }
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(_customerIntroSounds[static_cast<size_t>(r)]);
    }
}

void CustomerSpotsManager::MoveToNextFreeSkin() {
    const int32_t count = static_cast<int32_t>(_customerSkins.size());
    const int32_t from = _nextSkinIndex;
    for (int32_t step = 0; step < count - 1; ++step) {
        _nextSkinIndex = (_nextSkinIndex + 1) % count;
        const auto& skin = _customerSkins[static_cast<size_t>(_nextSkinIndex)];
        if (skin && !skin->IsActive()) {
            return;
        }
    }
    // Every figure is shown: when walking figures outlast a visit (quick customers, short
    // steps), those walking away pile up. The next customer then takes one that is only
    // walking away, never the figure of a customer walking in or standing at a spot:
    // taking that one would end its walk-in, whose end is that spot's arrival, and leave the
    // spot with a customer who never orders.
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t index = (from + step) % count;
        const auto& skin = _customerSkins[static_cast<size_t>(index)];
        if (skin && !IsSkinAtASpot(skin.get())) {
            _nextSkinIndex = index;
            return;
        }
    }
}

bool CustomerSpotsManager::IsSkinAtASpot(const CustomerSkin* skin) const {
    return std::any_of(_customerSpots.begin(), _customerSpots.end(), [skin](const Ref<CustomerSpot>& spot) {
        return spot && spot->HasActiveCustomer() && spot->customerSkin() == skin;
    });
}

Routine CustomerSpotsManager::Delay(int32_t spotIndex, float delay) {
    float elapsed = 0;
    // Time is added before a frame is awaited: with a delay of 1 and frames of 0.4, the sum runs
    // 0.4, 0.8, 1.2 and the wait ends on the third pass. A delay of zero or less goes straight to
    // the request.
    while (elapsed < delay) {
        if (auto* tutorials = TutorialManager::Instance; tutorials && !tutorials->IsGameplayTimeAdvanceEnabled()) {
            co_await WaitUntil{[] {
                auto* t = TutorialManager::Instance;
                return !t || t->IsGameplayTimeAdvanceEnabled();
            }};
        }
        elapsed += Time::deltaTime();
        if (elapsed >= delay) {
            break;
        }
        co_await NextFrame{};
    }
    if (_toGetNextCustomerAction) {
        _toGetNextCustomerAction(spotIndex);
    }
}

void CustomerSpotsManager::OnCustomerReleased(const CustomerRelease& release) {
    onCustomerReleased.Raise(release);
    if (_toGetNextCustomerAction) {
        _toGetNextCustomerAction(release.SpotIndex);
    }
}

void CustomerSpotsManager::FinishLevel() {
    // The customers leaving at the end report what they did as one store step: after a kill
    // the store holds all of their reports or none.
    PlayerPrefsBatch batch;
    for (auto& spot : _customerSpots) {
        if (spot) {
            spot->OnLevelFinished();
        }
    }
}

bool CustomerSpotsManager::IsExistsAnyActiveCustomer() const {
    return std::any_of(_customerSpots.begin(), _customerSpots.end(),
                       [](const Ref<CustomerSpot>& spot) { return spot && spot->HasActiveCustomer(); });
}
